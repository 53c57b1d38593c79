// Serves a folder of static files: node serve.mjs DIR [--host ADDR] [--port N]
// Only files inside DIR are served, with the MIME types browsers need (application/wasm above all). A
// file with a precompressed copy beside it (NAME.br, NAME.gz) is sent as that copy when the browser
// accepts its encoding. Every answer carries an ETag of the bytes sent; a request that names it in
// If-None-Match gets 304 and no body. Names that carry a hash of their bytes never change and are cached
// for good; everything else is revalidated on each use.
import { createHash } from 'node:crypto';
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.jsonl': 'application/jsonl', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
// Preferred first when the browser accepts both.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];
const HASHED_NAME = /\.[0-9a-f]{16}\.[a-z]+$/;
export const CACHE_FOREVER = 'public, max-age=31536000, immutable';
export const REVALIDATE = 'no-cache';

/** The encodings `header` (an Accept-Encoding value) allows, as a set; q=0 rules one out. */
export function acceptedEncodings(header = '') {
  const accepted = new Set();
  for (const part of String(header).split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (token && !(q && Number(q.slice(2)) === 0)) accepted.add(token);
  }
  return accepted;
}

// ETags by file, remembered while the file's size and time stay the same.
const tags = new Map();
function etagOf(file, stat) {
  const known = tags.get(file);
  if (known && known.size === stat.size && known.mtimeMs === stat.mtimeMs) return known.tag;
  const tag = `"${createHash('sha256').update(readFileSync(file)).digest('base64url').slice(0, 22)}"`;
  tags.set(file, { size: stat.size, mtimeMs: stat.mtimeMs, tag });
  return tag;
}

const matches = (ifNoneMatch, tag) => !!ifNoneMatch &&
  (ifNoneMatch.trim() === '*' || ifNoneMatch.split(',').some((t) => t.trim().replace(/^W\//, '') === tag));

/**
 * Starts serving `root`; resolves to the server once it listens. `mounts` serves other folders under
 * URL prefixes ({'/extra/': dir}). `onServed`, when given, hears of every answer once it is sent:
 * {path, status, encoding, bytes} with the body's size on the wire.
 */
export function serve(root, { host = '127.0.0.1', port = 8080, mounts = {}, onServed } = {}) {
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const urlPath = path;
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
      statSync(file);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const accepted = acceptedEncodings(req.headers['accept-encoding']);
    let sent = file, encoding = null;
    for (const [name, suffix] of ENCODINGS) {
      if (!accepted.has(name)) continue;
      try {
        if (statSync(file + suffix).isFile()) {
          sent = file + suffix;
          encoding = name;
          break;
        }
      } catch { /* no copy in this encoding */ }
    }
    const stat = statSync(sent);
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': HASHED_NAME.test(file) ? CACHE_FOREVER : REVALIDATE,
      ETag: etagOf(sent, stat),
      Vary: 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    const done = (status, bytes) => onServed?.({ path: urlPath, status, encoding, bytes });
    if (matches(req.headers['if-none-match'], headers.ETag)) {
      res.writeHead(304, headers).end();
      done(304, 0);
      return;
    }
    res.writeHead(200, { ...headers, 'Content-Length': stat.size });
    if (req.method === 'HEAD') {
      res.end();
      done(200, 0);
      return;
    }
    createReadStream(sent).on('error', () => res.destroy()).pipe(res);
    res.on('finish', () => done(200, stat.size));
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
