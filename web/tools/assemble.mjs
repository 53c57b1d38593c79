// Puts the web build together as plain static files: node assemble.mjs WASM_DIR SITE_DIR
// WASM_DIR holds pourball.js, pourball.wasm and pourball.data; SITE_DIR gets those, the page, the web app
// manifest, the icons and the service worker that keeps all of them for offline play.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { paintIcon } from './icon.mjs';

const [wasmDir, siteDir] = process.argv.slice(2);
if (!wasmDir || !siteDir) {
  console.error('usage: node assemble.mjs WASM_DIR SITE_DIR');
  process.exit(2);
}
const webDir = dirname(dirname(fileURLToPath(import.meta.url)));
mkdirSync(join(siteDir, 'icons'), { recursive: true });

const files = ['index.html', 'pourball.js', 'pourball.wasm', 'pourball.data', 'manifest.webmanifest',
               'icons/icon-192.png', 'icons/icon-512.png'];
for (const name of ['pourball.js', 'pourball.wasm', 'pourball.data']) {
  try {
    copyFileSync(join(wasmDir, name), join(siteDir, name));
  } catch (err) {
    console.error(`assemble: ${join(wasmDir, name)}: ${err.code === 'ENOENT' ? 'missing (build the web preset first)' : err.message}`);
    process.exit(1);
  }
}
copyFileSync(join(webDir, 'index.html'), join(siteDir, 'index.html'));
for (const size of [192, 512]) writeFileSync(join(siteDir, `icons/icon-${size}.png`), paintIcon(size));
const version = readFileSync(join(wasmDir, 'version.txt'), 'utf8').trim();
writeFileSync(join(siteDir, 'manifest.webmanifest'), JSON.stringify({
  name: 'pourball',
  version,
  short_name: 'pourball',
  description: 'Slide the balls into the glasses.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'portrait',
  background_color: '#000000',
  theme_color: '#1d2b53',
  icons: [192, 512].map((size) => ({ src: `icons/icon-${size}.png`, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any maskable' })),
}, null, 2) + '\n');

// The version follows the content, so a new build replaces the old cache and an unchanged one keeps it.
const hash = createHash('sha256');
for (const name of files) hash.update(name).update(readFileSync(join(siteDir, name)));
const worker = readFileSync(join(webDir, 'sw.js'), 'utf8')
  .replace('__VERSION__', 'pourball-' + hash.digest('hex').slice(0, 16))
  .replace('__FILES__', JSON.stringify(['./', ...files]));
writeFileSync(join(siteDir, 'sw.js'), worker);
