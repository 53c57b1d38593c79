// Puzzles in the page: the page's own generator makes the same bytes as the native builds (the shared
// table of seeds and digests), a pack's puzzle opens by name, and the day's puzzle, won by a script on the
// simulated clock, hands its share line to the page.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { nextFrames, openPhone, repoDir, shot, startBrowser, waitForUi } from './browser.mjs';

const DIGESTS = JSON.parse(readFileSync(join(repoDir, 'tests', 'game', 'core', 'puzzle-digests.json'), 'utf8'));
// The shortest win of the puzzle of 2027-01-03 (levelcheck --daily 2027-01-03 -o FILE prints it).
const DAILY_WIN = [[[1, 0], 'Up'], [[6, 0], 'Left'], [[5, 0], 'Up'], [[5, 2], 'Left'], [[1, 2], 'Up'], [[1, 4], 'Right'],
  [[1, 5], 'Down']];
const SCRIPT = DAILY_WIN.map(([cell, direction], k) => JSON.stringify({ t: 1 + 2.5 * k, event: 'swipe', cell, direction }))
  .join('\n') + '\n';

let site, work;
before(async () => {
  work = mkdtempSync(join(tmpdir(), 'pourball-puzzle-'));
  writeFileSync(join(work, 'daily.jsonl'), SCRIPT);
  site = await startBrowser({ mounts: { '/test-data/': work } });
});
after(async () => {
  await site.close();
  rmSync(work, { recursive: true, force: true });
});

test('the page generates the same puzzle files as the native builds', async () => {
  const phone = await openPhone(site.browser);
  await phone.page.goto(site.game('fresh=1'));
  await waitForUi(phone.page, 'MainMenu');
  for (const c of DIGESTS)
    assert.equal(await phone.page.evaluate(([s, d]) => window.pourball.puzzleDigest(s, d), [c.seed, c.difficulty]),
                 c.digest, JSON.stringify(c));
  assert.equal(await phone.page.evaluate(() => window.pourball.puzzleDigest(1, 'nightmare')), null);
  assert.deepEqual(phone.problems, []);
  await phone.context.close();
});

test('a pack\'s puzzle opens by its name', async () => {
  const phone = await openPhone(site.browser);
  await phone.page.goto(site.game('fresh=1&puzzle=hard/30'));
  await waitForUi(phone.page, 'MainMenu');
  const created = await phone.page.evaluate(() => window.pourball.trace().filter((e) => e.kind === 'object.created').map((e) => e.name));
  assert.ok(created.includes('Puzzle'), 'the puzzle\'s board is built');
  await shot(phone.page, 'puzzle-hard-30');
  assert.deepEqual(phone.problems, []);
  await phone.context.close();
});

test('the day\'s puzzle won hands its share line to the page', async () => {
  const phone = await openPhone(site.browser);
  await phone.page.goto(site.game('fresh=1&daily=2027-01-03&script=/test-data/daily.jsonl'));
  await waitForUi(phone.page, 'MainMenu');
  // On the simulated clock every animation frame is one game frame: the script's swipes and the win stage.
  await nextFrames(phone.cdp, 60 * (4 + 2.5 * DAILY_WIN.length));
  const wins = await phone.page.evaluate(() => window.pourball.trace().filter((e) => e.kind === 'puzzle.win'));
  assert.equal(wins.length, 1);
  assert.equal(wins[0].share, `pourball 2027-01-03: ${DAILY_WIN.length} moves, best ${DAILY_WIN.length}, 3 stars`);
  assert.equal(await phone.page.evaluate(() => window.pourball.shared), wins[0].share);
  await waitForUi(phone.page, 'SuccessLevel');
  await shot(phone.page, 'daily-won');
  await phone.context.close();
});
