// Puzzles made in the page (a benchmark, not a test): the time to generate and prove the puzzle of seeds 1
// to 100 of each difficulty in the browser build, median and worst, then the day's (medium) puzzle of
// every day from 2027 to 2031 (its seed YYYYMMDD), with the 99th percentile. node bench/puzzle.mjs
import { openPhone, startBrowser, waitForUi } from '../tests/browser.mjs';

const SEEDS = 100;
const site = await startBrowser();
const phone = await openPhone(site.browser);
await phone.page.goto(site.game('fresh=1'));
await waitForUi(phone.page, 'MainMenu');
const days = [];
for (let day = Date.UTC(2027, 0, 1); day <= Date.UTC(2031, 11, 31); day += 86400000) {
  const d = new Date(day);
  days.push(d.getUTCFullYear() * 10000 + (d.getUTCMonth() + 1) * 100 + d.getUTCDate());
}
const sortedTimes = (seeds, difficulty) => phone.page.evaluate(([list, d]) => {
  const out = [];
  for (const seed of list) {
    const start = performance.now();
    window.pourball.puzzleDigest(seed, d);
    out.push(performance.now() - start);
  }
  return out.sort((a, b) => a - b);
}, [seeds, difficulty]);
const median = (sorted) => (sorted[Math.floor((sorted.length - 1) / 2)] + sorted[Math.floor(sorted.length / 2)]) / 2;
const seeds = Array.from({ length: SEEDS }, (_, k) => k + 1);
for (const difficulty of ['easy', 'medium', 'hard']) {
  const ms = await sortedTimes(seeds, difficulty);
  const budget = difficulty === 'medium' ? ' (the day\'s puzzle: budget 250 ms)' : '';
  console.log(`${difficulty} puzzles made in the page: median ${median(ms).toFixed(0)} ms, worst ` +
              `${ms[SEEDS - 1].toFixed(0)} ms over ${SEEDS} seeds${budget}`);
}
const daily = await sortedTimes(days, 'medium');
await site.close();
console.log(`every day of 2027 to 2031 (${daily.length}): median ${median(daily).toFixed(0)} ms, 99th percentile ` +
            `${daily[Math.floor(daily.length * 0.99)].toFixed(0)} ms, worst ${daily[daily.length - 1].toFixed(0)} ms`);
