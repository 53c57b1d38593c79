// The game on a phone, played by touch: the page starts at the main menu, level 1 is won by swipes and
// its success button tapped, progress survives reloads (one of them right after the win is stored), and
// the game starts offline once it has been loaded.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openPhone, PHONE, shot, startBrowser, swipeCell, tapUntilPressed, waitForUi } from './browser.mjs';

// One swipe per ball sends each into the glass beside its edge.
const LEVEL_1 = [[[1, 1], 'Left'], [[5, 1], 'Right'], [[4, 5], 'Up']];

let site, phone;
before(async () => {
  site = await startBrowser();
  phone = await openPhone(site.browser);
});
after(() => site.close());

const state = () => phone.page.evaluate(() => window.pourball.state());

/** Plays `moves` from the main menu by swipes, waits for the success panel and taps its button. */
async function winLevel(moves, name) {
  const { page, cdp } = phone;
  await swipeCell(cdp, page, ...moves[0]);
  await waitForUi(page, 'InGame');
  for (const move of moves.slice(1)) await swipeCell(cdp, page, ...move);
  await waitForUi(page, 'SuccessLevel');
  await shot(page, `${name}-success`);
  await tapUntilPressed(phone, 'ButtonNormal');
}

const storedLevels = () => phone.page.evaluate(
  () => window.pourball.trace().filter((e) => e.kind === 'store' && e.key === 'level').map((e) => e.value));

test('the page loads into the main menu, its canvas covering the phone\'s screen', async () => {
  const { page, problems } = phone;
  await page.goto(site.game());  // a new browser profile: nothing stored yet
  await waitForUi(page, 'MainMenu');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, bufferWidth: c.width, bufferHeight: c.height };
  });
  assert.deepEqual(canvas, { x: 0, y: 0, ...PHONE, bufferWidth: PHONE.width * 3, bufferHeight: PHONE.height * 3 });
  assert.deepEqual(await state(), { ui: 'MainMenu', level: 1 });
  await shot(page, 'main-menu');
  assert.deepEqual(problems, []);
});

test('level 1 is won by touch swipes and the success button is tapped', async () => {
  const { page, problems } = phone;
  await winLevel(LEVEL_1, 'level-1');
  // The next level's board is built and the menu shows it.
  await waitForUi(page, 'MainMenu');
  assert.equal((await state()).level, 2);
  assert.deepEqual(await storedLevels(), [2]);
  await shot(page, 'level-2-menu');
  assert.deepEqual(problems, []);
});

// The winning frame writes the coins, the level, the win count and a row, each asking for a save while
// the first one runs: all of them are carried out, so IndexedDB alone holds the win.
test('the saves of the winning frame all reach IndexedDB', async () => {
  const { page } = phone;
  await page.waitForFunction(() => {
    const s = window.pourball.storage();
    return s.saved === s.generation;
  }, null, { polling: 50 });
  await page.evaluate(() => localStorage.removeItem('pourball-progress'));
  await page.reload();
  await waitForUi(page, 'MainMenu');
  assert.equal((await state()).level, 2);
});

test('a reload keeps the progress', async () => {
  const { page } = phone;
  await page.reload();
  await waitForUi(page, 'MainMenu');
  assert.equal((await state()).level, 2);
  await shot(page, 'reload-level-2');
});

test('a reload fired within 50 ms of the win being stored keeps it', async () => {
  const { page } = phone;
  // Level 1 again, whose balls need no waiting between swipes (level 2 is a puzzle of moves in turn).
  await page.goto(site.game('fresh=1'));
  await waitForUi(page, 'MainMenu');
  await winLevel(LEVEL_1, 'quick-reload');
  const storedAt = await (await page.waitForFunction(() => {
    const won = window.pourball.trace().some((e) => e.kind === 'store' && e.key === 'level' && e.value === 2);
    return won && performance.timeOrigin + performance.now();
  }, null, { polling: 'raf' })).jsonValue();
  const reload = page.goto(site.game());  // the page again, without ?fresh=1
  assert.ok(Date.now() - storedAt < 50, `the reload left ${Date.now() - storedAt} ms after the write`);
  await reload;
  await waitForUi(page, 'MainMenu');
  assert.equal((await state()).level, 2);
  await shot(page, 'quick-reload-level-2');
});

test('?fresh=1 starts from an empty store', async () => {
  const { page } = phone;
  await page.goto(site.game('fresh=1'));
  await waitForUi(page, 'MainMenu');
  assert.equal((await state()).level, 1);
  await page.goto(site.game());
  await waitForUi(page, 'MainMenu');
  assert.equal((await state()).level, 1);
});

test('a player\'s page keeps no trace; the hook still answers and progress still syncs', async () => {
  const { page, problems } = phone;
  await page.goto(site.url + '?fresh=1');  // clears the localStorage copy; the launch count is written again
  await waitForUi(page, 'MainMenu');
  assert.deepEqual(await state(), { ui: 'MainMenu', level: 1 });
  assert.ok(await page.evaluate(() => window.pourball.objectToPage('CollectibleBG')));
  assert.ok(await page.evaluate(() => window.pourball.cellToPage(1, 1)));
  assert.deepEqual(await page.evaluate(() => window.pourball.trace()), []);
  const copy = await page.evaluate(() => JSON.parse(localStorage.getItem('pourball-progress') || '{}'));
  const copied = Object.keys(copy.files || {});
  assert.ok(copied.includes('progress.db'), `the localStorage copy holds ${JSON.stringify(copied)}`);
  assert.ok(copy.generation >= 1, `the localStorage copy has the generation ${copy.generation}`);
  assert.deepEqual(problems, []);
});

test('offline, a reload still starts the game', async () => {
  const { page, context, problems } = phone;
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { polling: 100 });
  await context.setOffline(true);
  try {
    await page.reload();
    await waitForUi(page, 'MainMenu');
    await shot(page, 'offline');
  } finally {
    await context.setOffline(false);
  }
  assert.deepEqual(problems, []);
});
