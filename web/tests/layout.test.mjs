// The picture on other screens: a phone on its side shows the portrait game letterboxed and still takes
// swipes on the right ball; a notched phone keeps the heads-up display inside its safe area.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openPhone, PHONE, shot, startBrowser, swipeCell, waitForUi } from './browser.mjs';

let site;
before(async () => { site = await startBrowser(); });
after(() => site.close());

test('on its side the game is letterboxed and a swipe lands on the right ball', async () => {
  const phone = await openPhone(site.browser, { width: PHONE.height, height: PHONE.width });
  const { page, cdp, problems } = phone;
  await page.goto(site.game());
  await waitForUi(page, 'MainMenu');
  // The portrait picture is as tall as the page and centred, bars either side.
  const pictureWidth = Math.round(PHONE.width * 3 * 9 / 16) / 3;
  const left = (PHONE.height - pictureWidth) / 2;
  for (const [i, j] of [[0, 0], [6, 6], [1, 1], [5, 1]]) {
    const p = await page.evaluate(([a, b]) => window.pourball.cellToPage(a, b), [i, j]);
    assert.ok(p.x > left && p.x < left + pictureWidth, `cell [${i}, ${j}] at x ${p.x}, outside ${left}..${left + pictureWidth}`);
  }
  await shot(page, 'landscape-menu');
  // The ball on [5, 1] goes right, into the glass beyond that edge, and play starts.
  await swipeCell(cdp, page, [5, 1], 'Right');
  await waitForUi(page, 'InGame');
  await page.waitForFunction(() => window.pourball.trace().some((e) => e.kind === 'sound' && e.clip === 'Pouring'),
                             null, { polling: 100 });
  const drops = (await page.evaluate(() => window.pourball.trace())).filter((e) => e.kind === 'sound' && e.clip === 'BallDrop');
  assert.equal(drops.length, 1);
  await shot(page, 'landscape-swiped');
  assert.deepEqual(problems, []);
  await phone.context.close();
});

test('on a notched phone the heads-up display keeps inside the safe area', async () => {
  const insets = { top: 47, bottom: 34 };
  const headsUp = async (notched) => {
    const phone = await openPhone(site.browser);
    if (notched)
      await phone.cdp.send('Emulation.setSafeAreaInsetsOverride',
                           { insets: { ...insets, topMax: insets.top, bottomMax: insets.bottom, left: 0, right: 0 } });
    await phone.page.goto(site.game());
    await waitForUi(phone.page, 'MainMenu');
    const coins = await phone.page.evaluate(() => window.pourball.objectToPage('CollectibleBG'));
    await shot(phone.page, notched ? 'notched-menu' : 'unnotched-menu');
    await phone.context.close();
    return coins;
  };
  const plain = await headsUp(false), notched = await headsUp(true);
  // The coin counter sits at the top: the notch pushes it down by the top inset (the canvas scales by
  // the safe area's height, so not quite one to one).
  assert.ok(notched.y > insets.top, `the coin counter's centre at ${notched.y} is under the notch`);
  assert.ok(notched.y - plain.y > insets.top * 0.8, `moved ${notched.y - plain.y} px for a ${insets.top} px notch`);
});
