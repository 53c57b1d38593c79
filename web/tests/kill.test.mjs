// The browser killed at random moments after the game's writes, many times, with one profile: every
// write the page reported saved (IndexedDB confirmed its generation) is there when the page opens again.
// Each run makes its writes by launching (the launch count) and by the M key (the mute setting); the next
// run tells what it found from what it writes: launch count + 1, and the mute flipped.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, watch } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { chromiumPath, nextFrames, siteDir, waitForUi } from './browser.mjs';
import { serve } from '../tools/serve.mjs';

const KILLS = 20;

let server, url, profile;
let running = null;  // the Chromium of the run under way, killed whatever happens
before(async () => {
  server = await serve(siteDir, { host: '127.0.0.1', port: 0 });
  url = `http://127.0.0.1:${server.address().port}/?trace=1`;
  profile = mkdtempSync(join(tmpdir(), 'pourball-profile-'));
});
after(async () => {
  if (running && running.exitCode === null && running.signalCode === null) process.kill(-running.pid, 'SIGKILL');
  await new Promise((ok) => server.close(ok));
  rmSync(profile, { recursive: true, force: true });
});

/** The DevTools port Chromium writes into the profile once it listens, read by the folder's change events. */
function devToolsPort() {
  const file = join(profile, 'DevToolsActivePort');
  const port = () => {
    try {
      const lines = readFileSync(file, 'utf8').split('\n');
      return lines.length > 1 && /^\d+$/.test(lines[0]) ? lines[0] : null;
    } catch { return null; }
  };
  return new Promise((ok) => {
    const watcher = watch(profile, () => { const p = port(); if (p) { watcher.close(); ok(p); } });
    const p = port();
    if (p) { watcher.close(); ok(p); }
  });
}

/** Chromium on the profile, in a process group of its own so that one signal kills all of it. */
async function startChromium() {
  rmSync(join(profile, 'DevToolsActivePort'), { force: true });
  const child = spawn(chromiumPath(), [
    '--headless=new', `--user-data-dir=${profile}`, '--remote-debugging-port=0', '--enable-unsafe-swiftshader',
    '--use-gl=angle', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic', '--disable-gpu-vsync',
    '--disable-frame-rate-limit', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), 'about:blank',
  ], { detached: true, stdio: 'ignore' });
  running = child;
  const exited = new Promise((ok) => child.on('exit', ok));
  const port = await devToolsPort();
  const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
  return { child, exited, browser };
}

test('every write reported saved survives the browser being killed', async () => {
  let kills = 0, checked = 0;
  const lost = [];
  // Of the last killed run: the launch count it saved (if confirmed), and the mute it saved last when
  // no later write of it followed (a later one, not confirmed, may or may not have reached the disk).
  let savedLaunch = 0, savedMute = null;
  let seed = 20270103;
  const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
  for (let run = 0; ; ++run) {
    const { child, exited, browser } = await startChromium();
    const context = browser.contexts()[0];
    const page = await context.newPage();
    await page.setViewportSize({ width: 390, height: 844 });
    await page.goto(url);
    await waitForUi(page, 'MainMenu');
    const cdp = await context.newCDPSession(page);
    const stored = async (key) => (await page.evaluate(() => window.pourball.trace()))
      .filter((e) => e.kind === 'store' && e.key === key).map((e) => e.value);
    // A write's generation is read once the write is in the trace: the save it asked for has taken one by
    // then, and any later write only makes the number larger, so a write is never counted saved early.
    const generation = async () => (await page.evaluate(() => window.pourball.storage())).generation;
    const launch = (await stored('launch_count'))[0];
    const writes = [{ key: 'launch_count', value: launch, generation: await generation() }];
    const pressM = async () => {
      const before = (await stored('mute')).length;
      await page.keyboard.press('m');
      await page.waitForFunction((n) => window.pourball.trace().filter((e) => e.kind === 'store' && e.key === 'mute').length > n,
        before, { polling: 16 });
      writes.push({ key: 'mute', value: (await stored('mute')).at(-1), generation: await generation() });
    };
    await pressM();
    // What this run found, told by what it wrote.
    if (run > 0) {
      ++checked;
      if (launch - 1 < savedLaunch) lost.push(`run ${run}: launch count ${launch - 1}, ${savedLaunch} was saved`);
      if (savedMute !== null) {
        ++checked;
        const found = 1 - writes[1].value;
        if (found !== savedMute) lost.push(`run ${run}: mute ${found}, ${savedMute} was saved`);
      }
    }
    if (run === KILLS) {
      process.kill(-child.pid, 'SIGKILL');
      await exited;
      break;
    }
    // A few more writes, then the kill after a random number of the page's frames (at once, one time in four).
    for (let presses = random(3); presses > 0; --presses) await pressM();
    if (random(4) > 0) await nextFrames(cdp, 1 + random(120));
    const saved = (await page.evaluate(() => window.pourball.storage())).saved;
    process.kill(-child.pid, 'SIGKILL');
    await exited;
    ++kills;
    savedLaunch = writes[0].generation <= saved ? launch : launch - 1;
    const mutes = writes.filter((w) => w.key === 'mute');
    savedMute = mutes.at(-1).generation <= saved ? mutes.at(-1).value : null;
  }
  console.log(`browser kills ${kills}, writes checked ${checked}, writes lost ${lost.length}`);
  assert.equal(kills, KILLS);
  assert.deepEqual(lost, []);
});
