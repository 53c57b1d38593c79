// The day's puzzle made in the page (a benchmark, not a test): the time to generate and prove the medium
// puzzle of seeds 1 to 100 in the browser build, median and worst. node bench/puzzle.mjs
import { openPhone, startBrowser, waitForUi } from '../tests/browser.mjs';

const SEEDS = 100;
const site = await startBrowser();
const phone = await openPhone(site.browser);
await phone.page.goto(site.game('fresh=1'));
await waitForUi(phone.page, 'MainMenu');
const ms = await phone.page.evaluate((n) => {
  const out = [];
  for (let seed = 1; seed <= n; ++seed) {
    const start = performance.now();
    window.pourball.puzzleDigest(seed, 'medium');
    out.push(performance.now() - start);
  }
  return out;
}, SEEDS);
await site.close();
ms.sort((a, b) => a - b);
const median = (ms[SEEDS / 2 - 1] + ms[SEEDS / 2]) / 2;
console.log(`the day's puzzle made in the page: median ${median.toFixed(0)} ms, worst ${ms[SEEDS - 1].toFixed(0)} ms over ${SEEDS} seeds (budget 250 ms)`);
