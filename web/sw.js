// Velmo Pilvex's offline copy: one cache a build, named after it. Installing keeps what the
// game needs to start (the page, its script and code, its manifest and icons); once this
// build's worker takes over, the caches of other builds go. The page itself is asked of the
// network first, so a new build is what the next visit runs; without a network, the copy
// of this build starts. Everything else comes from this build's cache, or the network.
// Script and code have names that change with their content, so a page only ever runs the
// script and the code of its own build.
'use strict';
const kBuild = '{{BUILD}}';
const kCache = 'velmo-pilvex-' + kBuild;
const kPrefix = 'velmo-pilvex-';
const kStart = {{PRECACHE}};
const kPageWaitMs = 4000;  // then the cached page, on a network that does not answer

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(kCache)
      .then((cache) => cache.addAll(kStart))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(kPrefix) && n !== kCache).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The network's page, unless it fails or keeps the player waiting.
function page(request) {
  const cached = () => caches.open(kCache).then((cache) => cache.match('./')).then((r) => r || Response.error());
  return new Promise((resolve) => {
    let done = false;
    const settle = (p) => {
      if (done) return;
      done = true;
      resolve(p);
    };
    const timer = setTimeout(() => settle(cached()), kPageWaitMs);
    fetch(request).then((r) => {
      clearTimeout(timer);
      settle(r.ok ? r : cached().then((c) => (c.type === 'error' ? r : c)));
    }, () => {
      clearTimeout(timer);
      settle(cached());
    });
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  if (request.mode === 'navigate') {
    event.respondWith(page(request));
    return;
  }
  event.respondWith(
    caches.open(kCache).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => {
        if (hit) return hit;
        return fetch(request).then((r) => {
          // This build's own files (an icon asked for later) join its cache.
          if (r.ok && kAll.includes(new URL(request.url).pathname.split('/').pop())) cache.put(request, r.clone());
          return r;
        });
      })));
});

const kAll = {{FILES}};
