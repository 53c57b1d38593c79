// The two saved copies of the progress on a page: each carries a generation number, the newest sound
// one is played from, and a localStorage copy of the wrong shape is left alone with a note in the log.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openPhone, startBrowser, waitForUi } from './browser.mjs';

let site, phone;
const warnings = [];
before(async () => {
  site = await startBrowser();
  phone = await openPhone(site.browser);
  phone.page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
});
after(() => site.close());

const MIRROR = 'pourball-progress';

/** Opens the page (a reload of the same profile) and answers the launch count this run stored. */
async function launch(query = '') {
  const { page } = phone;
  await page.goto(site.game(query));
  await waitForUi(page, 'MainMenu');
  // Every later write waits for the one before to be confirmed, so the copies stand still.
  await page.waitForFunction(() => {
    const s = window.pourball.storage();
    return s.saved === s.generation;
  }, null, { polling: 50 });
  const counted = (await page.evaluate(() => window.pourball.trace()))
    .filter((e) => e.kind === 'store' && e.key === 'launch_count');
  assert.equal(counted.length, 1);
  return counted[0].value;
}

test('an older localStorage copy loses to the newer one in IndexedDB', async () => {
  assert.equal(await launch('fresh=1'), 1);
  const older = await phone.page.evaluate((key) => localStorage.getItem(key), MIRROR);
  assert.equal(await launch(), 2);
  await phone.page.evaluate(([key, text]) => localStorage.setItem(key, text), [MIRROR, older]);
  assert.equal(await launch(), 3, 'the newer copy was played from');
});

test('a localStorage copy of the wrong shape is ignored, with a note', async () => {
  let expected = await launch('fresh=1');
  const header = btoa('SQLite format 3\0');
  for (const wrong of ['{}', '5', '[1,2]', '{"progress.db":"!!!"}', 'not json',
                       JSON.stringify({ generation: 1e9, files: { 'progress.db': '!!!' } }),
                       JSON.stringify({ generation: 1e9, files: { 'progress.db': btoa('not a database') } }),
                       JSON.stringify({ generation: 1e9, files: { 'progress.db': header, 'other.txt': header } }),
                       JSON.stringify({ generation: 'soon', files: { 'progress.db': header } })]) {
    await phone.page.evaluate(([key, text]) => localStorage.setItem(key, text), [MIRROR, wrong]);
    warnings.length = 0;
    expected += 1;
    assert.equal(await launch(), expected, `the copy ${wrong} replaced the progress`);
    assert.equal(warnings.filter((w) => w.includes('the saved copy in localStorage is ignored')).length, 1,
      `no note for ${wrong}: ${warnings.join(' | ')}`);
  }
});
