// Serves a folder of static files: node serve.mjs DIR [--host ADDR] [--port N]
// Only files inside DIR are served, with the MIME types browsers need (application/wasm above all).
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.jsonl': 'application/jsonl', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

/**
 * Starts serving `root`; resolves to the server once it listens. `mounts` serves other folders under
 * URL prefixes ({'/extra/': dir}).
 */
export function serve(root, { host = '127.0.0.1', port = 8080, mounts = {} } = {}) {
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    let base = resolve(root);
    for (const [prefix, dir] of Object.entries(mounts)) {
      if (path.startsWith(prefix)) {
        base = resolve(dir);
        path = path.slice(prefix.length - 1);
        break;
      }
    }
    let file = resolve(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const size = statSync(file).size;
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                           'Content-Length': size, 'Cache-Control': 'no-cache' });
      if (req.method === 'HEAD') res.end();
      else createReadStream(file).pipe(res);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && args[at + 1] ? args[at + 1] : fallback;
  };
  const dir = args[0];
  if (!dir || dir.startsWith('--')) {
    console.error('usage: node serve.mjs DIR [--host ADDR] [--port N]');
    process.exit(2);
  }
  const host = option('--host', '127.0.0.1'), port = Number(option('--port', '8080'));
  serve(dir, { host, port }).then(() => console.log(`pourball: serving ${dir} on http://${host}:${port}/`),
    (err) => { console.error(`pourball: cannot serve on ${host}:${port}: ${err.message}`); process.exit(1); });
}
