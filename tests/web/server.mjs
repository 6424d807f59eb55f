// A static file server on 127.0.0.1 for the web version's site (build-web/site); Node's own
// modules only, so that serving the game needs no test packages. It serves what a real web
// server must (README, "Play in a browser"): the precompressed .br or .gz copy beside a
// file when the browser takes that encoding (Content-Encoding, Vary), the code as
// application/wasm (so it compiles while it downloads), names that change with their
// content cached for good, and everything else revalidated at every visit (ETag).
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.data': 'application/octet-stream',
};
// A name with a content hash in it (velmo-pilvex.0123456789.wasm) never changes its content.
const hashed = /\.[0-9a-f]{10}\.[a-z]+$/;

// The encodings a request takes, by its Accept-Encoding (q=0 refuses one).
function accepted(header = '') {
  const out = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

async function readOrNull(file) {
  try {
    return await readFile(file);
  } catch {
    return null;
  }
}

// Serves the files under root on 127.0.0.1 (port 0: any free one); resolves to
// { url, port, close, setRoot(dir), sent(), requests }: sent() counts the bytes of the
// bodies sent so far, requests lists { path, status, type, encoding, cache, bytes } in order.
export function serve(root, port = 0) {
  let base = path.resolve(root);
  let sent = 0;
  const requests = [];
  const server = createServer(async (req, res) => {
    const answer = (status, headers, body) => {
      const bytes = body && req.method !== 'HEAD' ? body.length : 0;
      sent += bytes;
      requests.push({ path: req.url, status, type: headers['Content-Type'] || null, encoding: headers['Content-Encoding'] || null,
                      cache: headers['Cache-Control'] || null, bytes });
      res.writeHead(status, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    };
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') return answer(405, { Allow: 'GET, HEAD' });
      const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = path.join(base, rel);
      if (rel.endsWith('/')) file = path.join(file, 'index.html');
      if (!file.startsWith(base + path.sep)) return answer(403, {});
      const plain = await readOrNull(file);
      if (!plain) return answer(404, { 'Content-Type': 'text/plain; charset=utf-8' }, Buffer.from('not found\n'));
      const ext = path.extname(file);
      const headers = {
        'Content-Type': types[ext] || 'application/octet-stream',
        'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        Vary: 'Accept-Encoding',
        ETag: `"${createHash('sha1').update(plain).digest('hex').slice(0, 20)}"`,
        'X-Content-Type-Options': 'nosniff',
      };
      if (req.headers['if-none-match'] === headers.ETag) return answer(304, headers);
      const takes = accepted(req.headers['accept-encoding']);
      let body = plain;
      for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (!takes.has(encoding)) continue;
        const packed = await readOrNull(file + suffix);
        if (packed) {
          body = packed;
          headers['Content-Encoding'] = encoding;
          break;
        }
      }
      headers['Content-Length'] = body.length;
      return answer(200, headers, body);
    } catch {
      return answer(400, {}); // a malformed path
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const at = server.address().port;
      resolve({
        url: `http://127.0.0.1:${at}/`,
        port: at,
        requests,
        sent: () => sent,
        setRoot: (dir) => {
          base = path.resolve(dir);
        },
        close: () =>
          new Promise((done) => {
            server.close(done);
            server.closeAllConnections();
          }),
      });
    });
  });
}
