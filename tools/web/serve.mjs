// Serves a folder over HTTP on the loopback address, for the browser page
// (make web-serve) and its tests. Plain files only, each with its type (the
// module as application/wasm, which streaming compilation needs); nothing
// outside the folder is served. A file named by its content (names.mjs) is
// served as immutable, for browsers to keep; the others (the page, its
// worker) are asked for again each time, and answered "not modified" while
// they are.
//
//   node tools/web/serve.mjs [DIR] [PORT]     (defaults: build-web/site, 8080)

import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { HASHED, sha256 } from './names.mjs';

export const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.woff2': 'font/woff2',
  '.opus': 'audio/ogg',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.txt': 'text/plain; charset=utf-8',
};

// Starts a server of `root`; resolves to { server, url } once it listens.
// `port` 0 picks a free one.
export function serve(root, port = 0, host = '127.0.0.1') {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad address');
      return;
    }
    let file = path.join(root, path.normalize(rel));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end('outside the site');
      return;
    }
    fs.stat(file, (err, st) => {
      if (!err && st.isDirectory()) file = path.join(file, 'index.html');
      fs.readFile(file, (error, body) => {
        if (error) {
          res.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
          return;
        }
        const tag = `"${sha256(body).slice(0, 16)}"`;
        const headers = {
          'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
          'cache-control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
          etag: tag,
        };
        if (req.headers['if-none-match'] === tag) {
          res.writeHead(304, headers).end();
          return;
        }
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : body);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve({ server, url: `http://${host}:${server.address().port}/` }));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build-web/site';
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: ${root}/index.html is missing: run make web first`);
    process.exit(1);
  }
  const { url } = await serve(root, Number(process.argv[3] || 8080));
  console.log(`Serving ${root} at ${url} (Ctrl-C stops)`);
}
