// Puts the web build together as plain static files: node assemble.mjs WASM_DIR SITE_DIR
// WASM_DIR holds pourball.js, pourball.wasm and pourball.data; SITE_DIR gets those under names that carry
// a hash of their bytes (so they may be cached for good), the page that loads them, the web app manifest,
// the icons, the service worker that keeps all of them for offline play, and a brotli and a gzip copy
// beside every file that compresses. build.json lists the page's files for the tests and the benchmark.
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { paintIcon } from './icon.mjs';

const [wasmDir, siteDir] = process.argv.slice(2);
if (!wasmDir || !siteDir) {
  console.error('usage: node assemble.mjs WASM_DIR SITE_DIR');
  process.exit(2);
}
const webDir = dirname(dirname(fileURLToPath(import.meta.url)));
mkdirSync(join(siteDir, 'icons'), { recursive: true });

const digest = (bytes) => createHash('sha256').update(bytes).digest('hex');

// A rebuild leaves no earlier build's hashed files (nor their compressed copies) behind.
const HASHED = /^pourball\.[0-9a-f]{16}\.(js|wasm|data)(\.br|\.gz)?$/;
for (const name of readdirSync(siteDir)) if (HASHED.test(name)) rmSync(join(siteDir, name));

// The game's files by the names its loader asks for, and the hashed names they are served under.
const assets = {};
for (const name of ['pourball.js', 'pourball.wasm', 'pourball.data']) {
  let bytes;
  try {
    bytes = readFileSync(join(wasmDir, name));
  } catch (err) {
    console.error(`assemble: ${join(wasmDir, name)}: ${err.code === 'ENOENT' ? 'missing (build the web preset first)' : err.message}`);
    process.exit(1);
  }
  const [stem, ext] = name.split('.');
  const url = `${stem}.${digest(bytes).slice(0, 16)}.${ext}`;
  writeFileSync(join(siteDir, url), bytes);
  assets[name] = { url, bytes: bytes.length };
}

for (const size of [192, 512]) {
  writeFileSync(join(siteDir, `icons/icon-${size}.png`), paintIcon(size));
  writeFileSync(join(siteDir, `icons/maskable-${size}.png`), paintIcon(size, { maskable: true }));
}
const icons = [192, 512].flatMap((size) => [
  { src: `icons/icon-${size}.png`, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' },
  { src: `icons/maskable-${size}.png`, sizes: `${size}x${size}`, type: 'image/png', purpose: 'maskable' },
]);
// The repository's version, which the manifest names (the web build writes it beside the game).
const releaseVersion = readFileSync(join(wasmDir, 'version.txt'), 'utf8').trim();
writeFileSync(join(siteDir, 'manifest.webmanifest'), JSON.stringify({
  name: 'pourball',
  version: releaseVersion,
  short_name: 'pourball',
  description: 'Slide the balls into the glasses.',
  id: './',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  background_color: '#000000',
  theme_color: '#1d2b53',
  icons,
}, null, 2) + '\n');

// The version follows the content, so a new build replaces the old cache and an unchanged one keeps it.
const hash = createHash('sha256');
for (const { url } of Object.values(assets)) hash.update(url);
for (const name of ['index.html', 'sw.js', 'manifest.webmanifest', ...icons.map((i) => i.src)])
  hash.update(name).update(readFileSync(name.includes('/') || name.endsWith('.webmanifest') ? join(siteDir, name) : join(webDir, name)));
const version = 'pourball-' + hash.digest('hex').slice(0, 16);

// The page learns its build (version, hashed names, sizes) from one line written into it.
const page = readFileSync(join(webDir, 'index.html'), 'utf8');
if (!page.includes('__BUILD__')) {
  console.error(`assemble: ${join(webDir, 'index.html')}: no __BUILD__ to fill in`);
  process.exit(1);
}
writeFileSync(join(siteDir, 'index.html'), page.replace('__BUILD__', JSON.stringify({ version, assets })));

const files = ['./', 'index.html', ...Object.values(assets).map((a) => a.url), 'manifest.webmanifest', ...icons.map((i) => i.src)];
const worker = readFileSync(join(webDir, 'sw.js'), 'utf8')
  .replace('__VERSION__', version)
  .replace('__FILES__', JSON.stringify(files));
writeFileSync(join(siteDir, 'sw.js'), worker);

// Compressed copies beside each file that shrinks (the icons are compressed already); the server picks
// one by the browser's Accept-Encoding.
const listed = [];
for (const name of [...files.slice(1), 'sw.js']) {
  const bytes = readFileSync(join(siteDir, name));
  const entry = { name, bytes: bytes.length };
  if (!name.endsWith('.png') && bytes.length >= 1024) {
    const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
    const gz = gzipSync(bytes, { level: 9 });
    writeFileSync(join(siteDir, name + '.br'), br);
    writeFileSync(join(siteDir, name + '.gz'), gz);
    Object.assign(entry, { br: br.length, gzip: gz.length });
  } else {
    rmSync(join(siteDir, name + '.br'), { force: true });
    rmSync(join(siteDir, name + '.gz'), { force: true });
  }
  listed.push(entry);
}
writeFileSync(join(siteDir, 'build.json'), JSON.stringify({ version, files: listed }, null, 2) + '\n');
