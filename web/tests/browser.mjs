// What the browser tests share: the site served on a free port, Debian's Chromium driven by
// playwright-core at a phone's viewport, fingers through the DevTools protocol (what a phone's touch
// screen produces), and the page's window.pourball hook.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../tools/serve.mjs';

const repo = dirname(dirname(dirname(fileURLToPath(import.meta.url))));
export const siteDir = process.env.POURBALL_WEB_SITE || join(repo, 'build', 'web');
export const shotsDir = join(repo, 'build', 'web-shots');
export const repoDir = repo;

export const PHONE = { width: 390, height: 844 };

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH (set CHROMIUM to its path)');
  }
}

/**
 * The served site (and `mounts`, see serve.mjs) and one browser for a test file; close() ends both.
 * `onServed` hears of every answer the server sends (see serve.mjs); `site` serves another folder.
 * `url` is the page as a player opens it; game(query) the page as tests open it, keeping its trace for
 * window.pourball.trace(), with `query` (such as 'fresh=1') beside.
 */
export async function startBrowser({ mounts = {}, unlimitedFrames = true, onServed, site = siteDir } = {}) {
  if (!existsSync(join(site, 'index.html'))) throw new Error(`${site}: no web build (run ./dev web --build)`);
  const server = await serve(site, { host: '127.0.0.1', port: 0, mounts, onServed });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium({ unlimitedFrames });
  const game = (query = '') => `${url}?trace=1${query ? `&${query}` : ''}`;
  return { url, game, browser, async close() { await browser.close(); await new Promise((ok) => server.close(ok)); } };
}

/** Debian's Chromium, headless, as the tests drive it (see startBrowser). */
export async function launchChromium({ unlimitedFrames = true } = {}) {
  mkdirSync(shotsDir, { recursive: true });
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // WebGL2 through the software renderer; no background traffic (the machine's network is closed).
    // Frames are not held to 60 per second unless asked: a slow software frame then costs only itself.
    args: ['--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', ...(unlimitedFrames ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : []),
           ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
}

/** A phone: 390 x 844 CSS pixels (unless told otherwise) at 3 device pixels each, touch, mobile. */
export async function openPhone(browser, { width = PHONE.width, height = PHONE.height } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, problems };
}

/** Waits until the game has published `ui` as its UI state. */
export async function waitForUi(page, ui, timeout = 90000) {
  try {
    await page.waitForFunction((want) => window.pourball?.state()?.ui === want, ui, { timeout, polling: 50 });
  } catch (err) {
    const now = await page.evaluate(() => window.pourball?.state()).catch(() => null);
    await shot(page, `not-reached-${ui}`).catch(() => {});
    throw new Error(`the UI did not reach ${ui} (it is at ${JSON.stringify(now)}): ${err.message}`);
  }
}

/**
 * Resolves after `n` animation frames of the page (straight through the DevTools session: it is quicker),
 * with the timestamps of those frames when `timestamps` is set.
 */
export async function nextFrames(cdp, n, { timestamps = false } = {}) {
  const { result } = await cdp.send('Runtime.evaluate', {
    expression: `new Promise((ok) => { const t = []; const step = (now) => (t.push(now) >= ${n} ? ok(t) : requestAnimationFrame(step)); requestAnimationFrame(step); })`,
    awaitPromise: true,
    returnByValue: timestamps,
  });
  return timestamps ? result.value : undefined;
}

/**
 * One finger from `from` to `to` (page CSS pixels), as a quick flick: down, and in the next frame a move
 * and up, sent together (the browser keeps their order). The game counts only swipes quicker than 0.3 s,
 * and the browser holds each move until its next frame, which software rendering makes slow: waiting
 * for each event in turn would flick too slowly. The press has a frame of its own, so that the game
 * reads it where the finger went down.
 */
export async function touchSwipe(cdp, page, from, to) {
  await fingersSwipe(cdp, [{ from, to }]);
}

/** Several fingers at once, each flicking `from` to `to`, pressed, moved and lifted together. */
export async function fingersSwipe(cdp, flicks) {
  const points = (at) => flicks.map((f, n) => ({ ...f[at], id: n + 1 }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points('from') });
  await nextFrames(cdp, 1);
  await Promise.all([
    cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points('to') }),
    cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  ]);
  await nextFrames(cdp, 3);
}

/** A tap of one finger at `p`. */
export async function touchTap(cdp, page, p) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await nextFrames(cdp, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrames(cdp, 2);
}

const DIRECTIONS = { Left: [-1, 0], Right: [1, 0], Up: [0, -1], Down: [0, 1] };

/** Whether the game has taken a swipe since trace event `since`: each one it takes plays "Swipe". */
const swipeTaken = (page, since) => page.evaluate(
  (from) => window.pourball.trace(from).some((e) => e.kind === 'sound' && e.clip === 'Swipe'), since);

/**
 * Swipes the (resting) ball on board cell [i, j] towards `dir` (Up is up the screen), 160 CSS pixels. The
 * game takes a swipe only when it is quicker than 0.3 s on its frame clock; on a machine so busy that a
 * frame outlasts that, the flick is a press, and it flicks again, as a player would (the game's own
 * "Swipe" sound tells). Three flicks not taken fail the test.
 */
export async function swipeCell(cdp, page, [i, j], dir) {
  const [dx, dy] = DIRECTIONS[dir];
  const since = await page.evaluate(() => window.pourball.trace().length);
  for (let attempt = 1; attempt <= 3; ++attempt) {
    const from = await page.evaluate(([a, b]) => window.pourball.cellToPage(a, b), [i, j]);
    if (!from) throw new Error('no main camera to find the cell on');
    await touchSwipe(cdp, page, from, { x: from.x + dx * 160, y: from.y + dy * 160 });
    for (let wait = 0; wait < 10; ++wait) {
      if (await swipeTaken(page, since)) return;
      await nextFrames(cdp, 3);
    }
  }
  throw new Error(`three flicks on [${i}, ${j}] ${dir} were not taken as a swipe`);
}

/**
 * The UI elements once every one of `names` shows and has settled (two looks a few frames apart agree on
 * them): intros move and scale the elements, and a layout is judged when they have done. The hints of the
 * main menu loop for good, so only the named elements are waited for.
 */
export async function settledRects({ page, cdp }, names) {
  let last = null, now = [];
  for (let look = 0; look < 600; ++look) {
    now = await page.evaluate(() => window.pourball.uiRects());
    const named = JSON.stringify(names.map((n) => now.find((e) => e.name === n) ?? null));
    if (named === last && !named.includes('null')) return now;
    last = named;
    await nextFrames(cdp, 3);
  }
  throw new Error(`${names.join(', ')} did not settle in 1800 frames; showing: ${JSON.stringify(now)}`);
}

/**
 * Taps the button named `name` until it answers with its "Button" sound: a result panel's plain button
 * grows in late, after the panel has opened, and takes taps only once it shows.
 */
export async function tapUntilPressed({ page, cdp }, name) {
  const since = await page.evaluate(() => window.pourball.trace().length);
  const pressed = () => page.evaluate(
    (s) => window.pourball.trace(s).some((e) => e.kind === 'sound' && e.clip === 'Button'), since);
  for (let tap = 0; tap < 60 && !(await pressed()); ++tap) {
    const at = await page.evaluate((n) => window.pourball.objectToPage(n), name);
    if (at) await touchTap(cdp, page, at);
    await nextFrames(cdp, 6);
  }
  if (!(await pressed())) throw new Error(`${name} never took a tap`);
}

export async function shot(page, name) {
  await page.screenshot({ path: join(shotsDir, `${name}.png`) });
}
