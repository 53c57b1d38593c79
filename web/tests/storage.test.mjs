// A browser that gives the page no IndexedDB (some private modes): the game plays on with its progress
// in memory, and says so once in the log and once, small, on the page.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openPhone, shot, startBrowser, swipeCell, waitForUi } from './browser.mjs';

let site;
before(async () => { site = await startBrowser(); });
after(() => site.close());

test('without IndexedDB the game plays on in memory and says so', async () => {
  const phone = await openPhone(site.browser);
  const { page, cdp, problems } = phone;
  await phone.context.addInitScript(() => Object.defineProperty(window, 'indexedDB', { get: () => undefined }));
  await page.goto(site.game());
  await waitForUi(page, 'MainMenu');
  const note = await page.evaluate(() => {
    const n = document.getElementById('note');
    return { hidden: n.hidden, text: n.textContent };
  });
  assert.deepEqual(note, { hidden: false, text: 'Progress is not saved in this browser' });
  const logged = (await page.evaluate(() => window.pourball.trace()))
    .filter((e) => e.kind === 'log' && e.message.startsWith('progress is kept in memory only'));
  assert.equal(logged.length, 1);
  // The store still answers: play starts and is counted.
  await swipeCell(cdp, page, [1, 1], 'Left');
  await waitForUi(page, 'InGame');
  const writes = (await page.evaluate(() => window.pourball.trace())).filter((e) => e.kind === 'store');
  assert.ok(writes.length > 0);
  await shot(page, 'no-indexeddb');
  assert.deepEqual(problems, []);
  await phone.context.close();
});
