// One scripted level played by the desktop build (headless) and by the page (?script=, simulated
// clock): the same UI states, sounds, store writes and analytics events, in the same order, each within
// a frame of the other's time. The page gets the desktop's headless screen shape (1080 x 1920), so that
// both lay the game out alike.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { nextFrames, openPhone, repoDir, shot, startBrowser, waitForUi } from './browser.mjs';

const desktop = process.env.POURBALL_DESKTOP || join(repoDir, 'build', 'dev', 'apps', 'pourball', 'pourball');
const FRAMES = 600;  // 10 s at 60 frames per second
const SCRIPT = [
  { t: 1.0, event: 'swipe', cell: [1, 1], direction: 'Left' },
  { t: 2.0, event: 'swipe', cell: [5, 1], direction: 'Right' },
  { t: 3.0, event: 'swipe', cell: [4, 5], direction: 'Up' },
].map((step) => JSON.stringify(step)).join('\n') + '\n';

let site, work;
before(async () => {
  work = mkdtempSync(join(tmpdir(), 'pourball-script-'));
  writeFileSync(join(work, 'level1.jsonl'), SCRIPT);
  site = await startBrowser({ mounts: { '/test-data/': work } });
});
after(async () => {
  await site.close();
  rmSync(work, { recursive: true, force: true });
});

/** The events both runs must agree on, as comparable records, up to a frame short of the run's end. */
function outline(events) {
  const fields = { 'ui.state': ['state'], sound: ['clip', 'volume'], store: ['key', 'value'], analytics: ['event', 'level'] };
  return events.filter((e) => fields[e.kind] && e.frame < FRAMES - 1).map((e) => ({
    kind: e.kind, t: e.t, ...Object.fromEntries(fields[e.kind].map((f) => [f, e[f]])),
  }));
}

test('a scripted level plays the same on the desktop and in the page', async () => {
  assert.ok(existsSync(desktop), `${desktop}: no desktop build (./dev test builds it first)`);
  const traceFile = join(work, 'desktop.jsonl');
  execFileSync(desktop, ['--headless', '--frames', String(FRAMES), '--seed', '1', '--data-dir', join(work, 'data'),
                         '--script', join(work, 'level1.jsonl'), '--trace', traceFile], { stdio: 'pipe' });
  const there = outline(readFileSync(traceFile, 'utf8').trim().split('\n').map((line) => JSON.parse(line)));

  const phone = await openPhone(site.browser, { width: 360, height: 640 });
  await phone.page.goto(site.game('script=/test-data/level1.jsonl&seed=1&fresh=1'));
  await waitForUi(phone.page, 'MainMenu');
  // On the simulated clock every animation frame is one game frame.
  await nextFrames(phone.cdp, FRAMES);
  // trace(since) is the tail of the whole trace from that event on (asked within one task: no frame between).
  const { all, tails } = await phone.page.evaluate(() => {
    const whole = window.pourball.trace();
    return { all: whole, tails: [whole.length - 5, whole.length, whole.length + 3].map((k) => window.pourball.trace(k)) };
  });
  assert.deepEqual(tails, [all.slice(-5), [], []]);
  const here = outline(all);
  await shot(phone.page, 'scripted-level-1');
  await phone.context.close();

  assert.ok(there.some((e) => e.kind === 'ui.state' && e.state === 'SuccessLevel'), 'the script wins the level');
  assert.deepEqual(here.map(({ t, ...rest }) => rest), there.map(({ t, ...rest }) => rest));
  here.forEach((e, k) => assert.ok(Math.abs(e.t - there[k].t) <= 1 / 60 + 1e-6, `${JSON.stringify(e)}: at ${e.t}, desktop at ${there[k].t}`));
});
