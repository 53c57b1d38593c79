// The web build's figures (a benchmark, not a test): what a phone downloads, compressed; page load to
// the first interactive main-menu frame; and the frame time under the software renderer, at 60 frames
// per second and unlimited. node bench/load.mjs [runs]
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { nextFrames, openPhone, siteDir, startBrowser, waitForUi } from '../tests/browser.mjs';

const runs = Number(process.argv[2] || 5);
const FILES = ['index.html', 'pourball.js', 'pourball.wasm', 'pourball.data', 'manifest.webmanifest', 'sw.js'];
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

let raw = 0, gzip = 0, brotli = 0;
for (const name of FILES) {
  const bytes = readFileSync(join(siteDir, name));
  raw += statSync(join(siteDir, name)).size;
  gzip += gzipSync(bytes, { level: 9 }).length;
  brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}
console.log(`download: ${kb(raw)} raw, ${kb(gzip)} gzip -9, ${kb(brotli)} brotli (budget 6 MiB compressed)`);

async function measure(limitFrames) {
  const site = await startBrowser({ unlimitedFrames: !limitFrames });
  const loads = [], frames = [];
  for (let run = 0; run < runs; ++run) {
    const phone = await openPhone(site.browser);
    await phone.page.goto(site.url, { waitUntil: 'commit' });
    await waitForUi(phone.page, 'MainMenu');
    // From the start of navigation to the frame that published the main menu.
    loads.push(await phone.page.evaluate(() => performance.now()));
    const stamps = await nextFrames(phone.cdp, 241, { timestamps: true });
    frames.push(median(stamps.slice(1).map((s, k) => s - stamps[k])));
    await phone.context.close();
  }
  await site.close();
  return { load: median(loads), frame: median(frames) };
}

const limited = await measure(true), unlimited = await measure(false);
console.log(`first interactive main-menu frame: ${limited.load.toFixed(0)} ms after navigation (median of ${runs}; budget 1500 ms)`);
console.log(`frame interval at the browser's 60 per second: ${limited.frame.toFixed(1)} ms; unlimited (the frame's own cost): ${unlimited.frame.toFixed(1)} ms`);
