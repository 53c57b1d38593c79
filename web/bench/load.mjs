// The web build's figures (a benchmark, not a test): what a phone downloads, compressed; what a first
// visit transfers, the service worker's copies included; page load to the first paint of the loading bar
// and to the first interactive main-menu frame; and the frame time under the software renderer, at 60
// frames per second and unlimited. node bench/load.mjs [runs]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { nextFrames, openPhone, siteDir, startBrowser, waitForUi } from '../tests/browser.mjs';

const runs = Number(process.argv[2] || 5);
const build = JSON.parse(readFileSync(join(siteDir, 'build.json'), 'utf8'));
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const sum = (key) => build.files.reduce((total, f) => total + (f[key] ?? f.bytes), 0);
const compressed = sum('br');
console.log(`download: ${kb(sum('bytes'))} raw, ${kb(sum('gzip'))} gzip -9, ${kb(compressed)} brotli, as served ` +
            '(budget 6 MiB compressed)');
for (const f of build.files) console.log(`  ${f.name}: ${kb(f.bytes)} raw, ${f.br ? kb(f.br) + ' brotli' : 'sent as it is'}`);

async function measure(limitFrames) {
  let sent = 0;
  const site = await startBrowser({ unlimitedFrames: !limitFrames, onServed: (e) => { sent += e.bytes; } });
  const loads = [], paints = [], frames = [], visits = [];
  for (let run = 0; run < runs; ++run) {
    const phone = await openPhone(site.browser);  // a new profile: a first visit
    sent = 0;
    await phone.page.goto(site.url, { waitUntil: 'commit' });
    await waitForUi(phone.page, 'MainMenu');
    // From the start of navigation to the frame that published the main menu.
    loads.push(await phone.page.evaluate(() => performance.now()));
    // The loading bar is the page's first content.
    paints.push(await phone.page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime));
    await phone.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { polling: 100 });
    visits.push(sent);
    const stamps = await nextFrames(phone.cdp, 241, { timestamps: true });
    frames.push(median(stamps.slice(1).map((s, k) => s - stamps[k])));
    await phone.context.close();
  }
  await site.close();
  return { load: median(loads), paint: median(paints), frame: median(frames), visit: median(visits) };
}

const limited = await measure(true), unlimited = await measure(false);
console.log(`first visit: ${kb(limited.visit)} sent, ${(limited.visit / compressed).toFixed(2)} times the compressed files ` +
            `(median of ${runs}; budget 1.1)`);
console.log(`first paint of the loading bar: ${limited.paint.toFixed(0)} ms after navigation (budget 200 ms)`);
console.log(`first interactive main-menu frame: ${limited.load.toFixed(0)} ms after navigation (median of ${runs}; budget 1500 ms)`);
console.log(`frame interval at the browser's 60 per second: ${limited.frame.toFixed(1)} ms; unlimited (the frame's own cost): ${unlimited.frame.toFixed(1)} ms`);
