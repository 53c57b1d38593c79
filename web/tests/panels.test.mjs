// The phone's screen as players see it: with any notch or home bar every element of the heads-up display,
// of the panels and of the puzzle select stays inside the safe area and clear of the others; settings
// opened over the pause overlay hide it, and Back returns to it; the page's overlay offers "Main menu"
// where a page cannot quit.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { nextFrames, openPhone, PHONE, settledRects, shot, startBrowser, swipeCell, tapUntilPressed, touchTap, waitForUi } from './browser.mjs';

let site;
before(async () => { site = await startBrowser(); });
after(() => site.close());

/** Waits until the trace has an event that `match` (a predicate's source over `e`) accepts. */
async function waitForTrace(page, match, since = 0) {
  await page.waitForFunction(([m, s]) => window.pourball.trace(s).some(new Function('e', `return ${m};`)),
                             [match, since], { polling: 50 });
}

// Marks that follow the board rather than the layout: the keyboard's ring round a ball, the praise word.
const ON_THE_BOARD = new Set(['Ring', 'PopUpText']);

/** What is wrong with the UI now: elements outside `safe`, and elements of the top layer that overlap. */
function faults(all, safe) {
  const elements = all.filter((e) => !ON_THE_BOARD.has(e.name));
  const out = [];
  const top = Math.max(0, ...elements.map((e) => e.layer));
  const slack = 0.5;
  const show = (e) => `${e.name} (${e.x.toFixed(1)}, ${e.y.toFixed(1)}, ${e.w.toFixed(1)} x ${e.h.toFixed(1)})`;
  elements.forEach((a, i) => {
    if (a.x < safe.left - slack || a.y < safe.top - slack || a.x + a.w > safe.right + slack ||
        a.y + a.h > safe.bottom + slack)
      out.push(`outside the safe area: ${show(a)}`);
    if (a.layer !== top) return;
    for (const b of elements.slice(i + 1))
      if (b.layer === top && a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h &&
          b.y + slack < a.y + a.h)
        out.push(`overlap: ${show(a)} and ${show(b)}`);
  });
  return out;
}

/** A phone with these safe-area insets (CSS pixels), at the main menu; `vibrate`: its browser can vibrate. */
async function notchedPhone(insets, { vibrate = true } = {}) {
  const phone = await openPhone(site.browser);
  if (!vibrate) await phone.context.addInitScript(() => { delete Navigator.prototype.vibrate; });
  const all = { top: 0, bottom: 0, left: 0, right: 0, ...insets };
  await phone.cdp.send('Emulation.setSafeAreaInsetsOverride', {
    insets: { ...all, topMax: all.top, bottomMax: all.bottom, leftMax: all.left, rightMax: all.right },
  });
  await phone.page.goto(site.game());
  await waitForUi(phone.page, 'MainMenu');
  const safe = { left: all.left, top: all.top, right: PHONE.width - all.right, bottom: PHONE.height - all.bottom };
  return { ...phone, safe };
}

/** Taps the UI object `name` where it shows, and waits for the trace event `match` that it brings. */
async function tapAndWait({ page, cdp }, name, match) {
  const since = await page.evaluate(() => window.pourball.trace().length);
  const at = await page.evaluate((n) => window.pourball.objectToPage(n), name);
  assert.ok(at, `${name} does not show`);
  await touchTap(cdp, page, at);
  await waitForTrace(page, match, since);
  await nextFrames(cdp, 2);
}

const INSETS = [
  { name: 'notch and home bar', insets: { top: 47, bottom: 34 } },
  { name: 'island', insets: { top: 59, bottom: 34 } },
  { name: 'status bar only', insets: { top: 24 } },
];

/** Enters play by the first move of level 1 and opens the pause overlay. */
async function pauseInPlay(phone) {
  await swipeCell(phone.cdp, phone.page, [5, 1], 'Right');
  await waitForUi(phone.page, 'InGame');
  await settledRects(phone, ['CollectibleBG', 'Image', 'ResetButton', 'PauseButton']);
}

for (const { name, insets } of INSETS) {
  test(`with ${name} every element keeps inside the safe area and clear of the others`, async () => {
    const phone = await notchedPhone(insets);
    const { page, safe, problems } = phone;
    const check = async (when, names) => {
      const now = await settledRects(phone, names);
      assert.deepEqual(faults(now, safe), [], `${when}, ${name}`);
      return now;
    };
    await check('main menu', ['CollectibleBG', 'GearButton', 'PuzzlesButton']);
    await tapAndWait(phone, 'PuzzlesButton', "e.kind === 'puzzle_select' && e.open === true");
    await check('puzzle select', ['Daily', 'Easy', 'Medium', 'Hard', 'Puzzle1', 'Puzzle30', 'Back']);
    if (name === 'notch and home bar') await shot(page, 'puzzle-select');
    await tapAndWait(phone, 'Back', "e.kind === 'puzzle_select' && e.open === false");
    await pauseInPlay(phone);
    await check('play', ['CollectibleBG', 'Image', 'ResetButton', 'PauseButton']);
    if (name === 'notch and home bar') await shot(page, 'notch-play');
    await tapAndWait(phone, 'PauseButton', "e.kind === 'pause'");
    await check('paused', ['Resume', 'Quit']);
    await tapAndWait(phone, 'Settings', "e.kind === 'settings' && e.open === true");
    const settings = await check('settings over the pause overlay', ['Back']);
    // This browser can vibrate the phone: the settings offer it, by that name.
    assert.equal(await page.evaluate(() => typeof navigator.vibrate), 'function');
    assert.match(settings.find((e) => e.name === 'Haptics')?.text ?? 'no Haptics row', /^Vibration: on$/);
    assert.deepEqual(problems, []);
    await phone.context.close();
  });
}

test('settings over the pause overlay hide it, offer only what a phone has, and Back returns to it; the page\'s overlay offers the main menu instead of quitting', async () => {
  const phone = await notchedPhone({ top: 47, bottom: 34 }, { vibrate: false });
  const { page, cdp, problems } = phone;
  await pauseInPlay(phone);
  await tapAndWait(phone, 'PauseButton', "e.kind === 'pause'");
  const paused = await settledRects(phone, ['Title', 'Resume', 'Restart', 'Settings', 'Quit']);
  const resumeAt = await page.evaluate(() => window.pourball.objectToPage('Resume'));
  await tapAndWait(phone, 'Settings', "e.kind === 'settings' && e.open === true");
  const shown = await settledRects(phone, ['Back']);
  await shot(page, 'settings-over-pause');
  const names = shown.map((e) => e.name);
  for (const under of ['Resume', 'Restart', 'Quit'])
    assert.ok(!names.includes(under), `${under} of the overlay shows through the settings: ${names.join(', ')}`);
  assert.ok(!shown.some((e) => e.text === 'PAUSED'), 'PAUSED shows through the settings');
  // A phone has no keys to name, no pad to rumble, and this one no vibration; the page cannot switch its
  // full screen itself.
  for (const row of ['Haptics', 'FullScreen'])
    assert.ok(!names.includes(row), `the settings offer ${row} on a phone: ${names.join(', ')}`);
  assert.ok(names.includes('Mute') && names.includes('ReducedMotion'), names.join(', '));
  for (const e of shown) assert.ok(!/\((M|F11)\)/.test(e.text), `${e.name} names a key: ${e.text}`);
  // Input reaches only the top panel: a tap where Resume was does not resume.
  const beforeTap = await page.evaluate(() => window.pourball.trace().length);
  await touchTap(cdp, page, resumeAt);
  await nextFrames(cdp, 4);
  const tapped = await page.evaluate((s) => window.pourball.trace(s), beforeTap);
  assert.deepEqual(tapped.filter((e) => e.kind === 'resume' || e.kind === 'settings'), []);
  await tapAndWait(phone, 'Back', "e.kind === 'settings' && e.open === false");
  const back = await settledRects(phone, ['Resume']);
  assert.ok(back.some((e) => e.text === 'PAUSED'));
  assert.equal((await page.evaluate(() => window.pourball.trace())).filter((e) => e.kind === 'resume').length, 0);

  // A page cannot close itself: the overlay leads to the main menu, on the restart button's path.
  const quit = back.find((e) => e.name === 'Quit');
  assert.equal(quit?.text, 'Main menu');
  const since = await page.evaluate(() => window.pourball.trace().length);
  await tapAndWait(phone, 'Quit', "e.kind === 'main_menu'");
  await waitForUi(page, 'MainMenu');
  const later = await page.evaluate((s) => window.pourball.trace(s), since);
  assert.equal(later.filter((e) => e.kind === 'quit').length, 0, 'a page asked to quit');
  assert.deepEqual(later.filter((e) => e.kind === 'store' && (e.key === 'level' || e.key === 'lose_count')), []);
  assert.deepEqual(await page.evaluate(() => window.pourball.state()), { ui: 'MainMenu', level: 1 });
  assert.deepEqual(problems, []);
  await phone.context.close();
});

test('the cues: a mute icon while the sound is off, the keys named once a key is used, and a coin counter that says what it counts', async () => {
  const phone = await notchedPhone({ top: 47, bottom: 34 });
  const { page, cdp, safe, problems } = phone;
  const find = (all, name) => all.find((e) => e.name === name);
  let menu = await settledRects(phone, ['CollectibleBG', 'GearButton']);
  assert.equal(find(menu, 'Keys'), undefined, 'a phone is told of keys');
  assert.equal(find(menu, 'MuteIcon'), undefined);
  assert.equal(find(menu, 'CollectibleCaption'), undefined);

  // A key pressed: the controls hint names the keys. M: the icon shows while the sound is off.
  await page.keyboard.press('Tab');
  menu = await settledRects(phone, ['Keys']);
  assert.match(find(menu, 'Keys').text, /Tab/);
  await page.keyboard.press('KeyM');
  menu = await settledRects(phone, ['MuteIcon', 'Keys', 'GearButton']);
  await shot(page, 'cues-menu');
  assert.deepEqual(faults(menu, safe), [], 'menu with the cues');
  await page.keyboard.press('KeyM');
  await page.waitForFunction(() => !window.pourball.uiRects().some((e) => e.name === 'MuteIcon'), null, { polling: 50 });

  // In play the counter counts the level's coins, and says so.
  const LEVEL_1 = [[[1, 1], 'Left'], [[5, 1], 'Right'], [[4, 5], 'Up']];
  await swipeCell(cdp, page, ...LEVEL_1[0]);
  await waitForUi(page, 'InGame');
  const play = await settledRects(phone, ['CollectibleBG', 'CollectibleCaption', 'PauseButton']);
  assert.equal(find(play, 'CollectibleBG').text, '0');
  assert.equal(find(play, 'CollectibleCaption').text, 'this level');
  for (const move of LEVEL_1.slice(1)) await swipeCell(cdp, page, ...move);
  await waitForUi(page, 'SuccessLevel');
  // The panel pays onto the stored total, which the caption no longer qualifies; the menu then shows
  // the same number.
  await settledRects(phone, ['CollectibleBG', 'ButtonBg', 'EarnedAmountText']);
  // Nothing was stored before: the counter ends on the earned coins once they have flown in.
  await page.waitForFunction(() => {
    const all = window.pourball.uiRects();
    const text = (n) => all.find((e) => e.name === n)?.text;
    return text('CollectibleBG') === text('EarnedAmountText') && text('CollectibleBG') !== '0';
  }, null, { polling: 100 });
  const paid = await page.evaluate(() => window.pourball.uiRects());
  assert.equal(find(paid, 'CollectibleCaption'), undefined);
  await tapUntilPressed(phone, 'ButtonNormal');
  await waitForUi(page, 'MainMenu');
  const after = await settledRects(phone, ['CollectibleBG', 'GearButton']);
  assert.equal(find(after, 'CollectibleBG').text, find(paid, 'CollectibleBG').text);
  assert.ok(Number(find(after, 'CollectibleBG').text) > 0, 'level 1 pays coins');
  assert.deepEqual(problems, []);
  await phone.context.close();
});
