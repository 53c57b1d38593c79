// Fingers and haptics on the phone: two fingers swiping two balls at once move exactly those two, each
// its own way; a strike between balls vibrates a phone whose browser can, and a browser that cannot
// plays on without it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { fingersSwipe, nextFrames, openPhone, shot, startBrowser, waitForUi } from './browser.mjs';

let site;
before(async () => { site = await startBrowser(); });
after(() => site.close());

const sounds = (page, clip) => page.evaluate(
  (name) => window.pourball.trace().filter((e) => e.kind === 'sound' && e.clip === name).length, clip);

/** Flicks each of `moves` ([[i, j], dx, dy] in CSS pixels) with its own finger, all at once, until taken. */
async function flickTogether(phone, moves) {
  const { page, cdp } = phone;
  for (let attempt = 1; attempt <= 3; ++attempt) {
    const flicks = [];
    for (const [[i, j], dx, dy] of moves) {
      const from = await page.evaluate(([a, b]) => window.pourball.cellToPage(a, b), [i, j]);
      flicks.push({ from, to: { x: from.x + dx, y: from.y + dy } });
    }
    await fingersSwipe(cdp, flicks);
    for (let wait = 0; wait < 10; ++wait) {
      if (await sounds(page, 'Swipe') > 0) return;
      await nextFrames(cdp, 3);
    }
  }
  throw new Error('three flicks together were not taken');
}

test('two fingers swipe two balls at once: each goes its own way into its glass', async () => {
  const phone = await openPhone(site.browser);
  const { page, problems } = phone;
  await page.goto(site.game('fresh=1'));
  await waitForUi(page, 'MainMenu');
  // Level 1: the ball on [1, 1] goes left into the glass beyond that edge, the one on [5, 1] right.
  await flickTogether(phone, [[[1, 1], -160, 0], [[5, 1], 160, 0]]);
  await waitForUi(page, 'InGame');
  // Both balls dropped, or one struck the other.
  await page.waitForFunction(() => {
    const clips = window.pourball.trace().filter((e) => e.kind === 'sound').map((e) => e.clip);
    return clips.filter((c) => c === 'BallDrop').length >= 2 || clips.includes('BallHit');
  }, null, { polling: 100 });
  assert.equal(await sounds(page, 'BallHit'), 0, 'a ball struck another: a move neither finger made');
  assert.equal(await sounds(page, 'Swipe'), 2);
  await shot(page, 'two-fingers');
  assert.deepEqual(problems, []);
  await phone.context.close();
});

/** Level 1's ball on [1, 1] sent right into the one on [5, 1]: one strike. */
async function strike(phone) {
  const { page } = phone;
  await page.goto(site.game('fresh=1'));
  await waitForUi(page, 'MainMenu');
  await flickTogether(phone, [[[1, 1], 160, 0]]);
  await page.waitForFunction(() => window.pourball.trace().some((e) => e.kind === 'sound' && e.clip === 'BallHit'),
                             null, { polling: 100 });
}

test('a strike vibrates the phone where the browser can, and nothing where it cannot', async () => {
  const phone = await openPhone(site.browser);
  await phone.context.addInitScript(() => {
    window.vibrations = [];
    Navigator.prototype.vibrate = function (pattern) { window.vibrations.push(pattern); return true; };
  });
  await strike(phone);
  assert.deepEqual(await phone.page.evaluate(() => window.vibrations), [40]);
  assert.deepEqual(phone.problems, []);
  await phone.context.close();

  // A phone's Safari has no vibration call: the strike is played without it.
  const without = await openPhone(site.browser);
  await without.context.addInitScript(() => { delete Navigator.prototype.vibrate; });
  await strike(without);
  assert.equal(await without.page.evaluate(() => typeof navigator.vibrate), 'undefined');
  assert.deepEqual(without.problems, []);
  await without.context.close();
});
