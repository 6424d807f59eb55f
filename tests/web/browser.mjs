// What the browser tests share: Debian's chromium (the one on PATH, or $CHROMIUM) driven by
// playwright-core, never a browser of playwright's own, and a static file server on
// 127.0.0.1 for a built web folder.
import { chromium } from 'playwright-core';
import { accessSync, constants } from 'node:fs';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir || '.', name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium), or set CHROMIUM');
}

// A headless chromium with a fresh profile, which is removed again by close(). Requests
// that leave the test server are refused, so a test can never reach the network.
export async function launch({ origin, viewport = { width: 640, height: 400 }, ...options } = {}) {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'velmo-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    viewport,
    // Chromium refuses to start as root with its sandbox on; users keep theirs.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      '--enable-unsafe-swiftshader', // software WebGL
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
    ...options,
  });
  if (origin) {
    await context.route('**/*', (route) =>
      route.request().url().startsWith(origin) ? route.continue() : route.abort());
  }
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.css': 'text/css',
};

// Serves the files under root on 127.0.0.1 (port 0: any free one); resolves to
// { url, close }.
export function serve(root, port = 0) {
  const base = path.resolve(root);
  const server = createServer(async (req, res) => {
    try {
      const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = path.join(base, rel);
      if (rel.endsWith('/')) file = path.join(file, 'index.html');
      if (!file.startsWith(base + path.sep)) {
        res.writeHead(403).end();
        return;
      }
      const body = await readFile(file);
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(body);
    } catch {
      res.writeHead(404).end(); // no such file, or a malformed path
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}
