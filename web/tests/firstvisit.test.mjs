// A first visit as a phone makes it: the server sends the precompressed copies with validators and the
// right caching; the page shows a loading bar before the game's files are in and says why when they do
// not come; the whole visit, service worker included, transfers each file about once; a new build takes
// over the offline cache in one step.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, constants, gunzipSync } from 'node:zlib';
import { CACHE_FOREVER, REVALIDATE, serve } from '../tools/serve.mjs';
import { openPhone, shot, siteDir, startBrowser, waitForUi } from './browser.mjs';

// The page's files as its service worker lists them, and the version it caches them under.
const worker = readFileSync(join(siteDir, 'sw.js'), 'utf8');
const build = {
  version: worker.match(/const VERSION = '([^']+)'/)[1],
  files: JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]).filter((n) => n !== './').concat('sw.js').map((name) => ({ name })),
};
const hashed = build.files.filter((f) => /\.[0-9a-f]{16}\./.test(f.name));
// What the files come to compressed: brotli at its best, for each file that shrinks by it.
const compressed = build.files.reduce((sum, { name }) => {
  const bytes = readFileSync(join(siteDir, name));
  return sum + Math.min(bytes.length, brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length);
}, 0);

function get(port, path, headers = {}) {
  return new Promise((ok, fail) => {
    request({ host: '127.0.0.1', port, path, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
}

test('the server sends the encoding asked for, an ETag, 304 on a match, and caches hashed names for good', async () => {
  const server = await serve(siteDir, { port: 0 });
  const { port } = server.address();
  try {
    assert.equal(hashed.length, 3);
    for (const { name } of [...hashed, { name: 'index.html' }, { name: 'sw.js' }]) {
      const raw = readFileSync(join(siteDir, name));
      const cases = [['br, gzip, deflate', 'br', brotliDecompressSync], ['gzip', 'gzip', gunzipSync],
                     ['br;q=0, gzip', 'gzip', gunzipSync], ['identity', undefined, (b) => b]];
      const tags = new Set();
      for (const [accept, encoding, decode] of cases) {
        const res = await get(port, '/' + name, { 'Accept-Encoding': accept });
        assert.equal(res.status, 200, name);
        assert.equal(res.headers['content-encoding'], encoding, `${name} for ${accept}`);
        assert.ok(decode(res.body).equals(raw), `${name} for ${accept}: not the file`);
        assert.equal(res.headers.vary, 'Accept-Encoding');
        assert.equal(res.headers['cache-control'], hashed.some((f) => f.name === name) ? CACHE_FOREVER : REVALIDATE, name);
        assert.match(res.headers.etag, /^"[^"]+"$/);
        tags.add(res.headers.etag);
        const again = await get(port, '/' + name, { 'Accept-Encoding': accept, 'If-None-Match': res.headers.etag });
        assert.equal(again.status, 304, `${name} revalidated`);
        assert.equal(again.body.length, 0);
      }
      assert.equal(tags.size, 3, `${name}: each encoding has its own ETag`);
    }
    const page = await get(port, '/', { 'Accept-Encoding': 'br' });
    assert.equal(page.headers['cache-control'], REVALIDATE);
    assert.ok(brotliDecompressSync(page.body).toString().includes(build.version));
  } finally {
    await new Promise((ok) => server.close(ok));
  }
});

let site, served = [];
before(async () => { site = await startBrowser({ onServed: (e) => served.push(e) }); });
after(() => site.close());

test('a first visit transfers each file about once, the service worker included', async () => {
  const phone = await openPhone(site.browser);
  const { page, problems } = phone;
  served = [];
  await page.goto(site.url);
  await waitForUi(page, 'MainMenu');
  // The worker takes over once its cache is whole.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { polling: 100 });
  const cached = await page.evaluate(async (version) => {
    const cache = await caches.open(version);
    return (await cache.keys()).map((r) => new URL(r.url).pathname);
  }, build.version);
  for (const f of build.files.filter((x) => x.name !== 'sw.js')) assert.ok(cached.includes('/' + f.name), `${f.name} is not cached`);
  const sent = served.reduce((sum, e) => sum + e.bytes, 0);
  for (const f of hashed) {
    const times = served.filter((e) => e.path === '/' + f.name && e.status === 200);
    assert.equal(times.length, 1, `${f.name} was sent ${times.length} times`);
    assert.equal(times[0].encoding, 'br');
  }
  assert.ok(sent <= 1.1 * compressed, `the visit sent ${sent} bytes for ${compressed} compressed`);
  assert.deepEqual(problems, []);
  await phone.context.close();
});

test('the loading bar shows before the game\'s files are in, and says why when they do not come', async () => {
  const phone = await openPhone(site.browser);
  const { page } = phone;
  const wasm = hashed.find((f) => f.name.endsWith('.wasm')).name;
  let release;
  const held = new Promise((ok) => { release = ok; });
  await page.route('**/' + wasm, async (route) => { await held; await route.continue(); });
  await page.goto(site.game('fresh=1'), { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => parseFloat(document.getElementById('loading-fill').style.width) > 0, null, { polling: 50 });
  const bar = await page.evaluate(() => {
    const panel = document.getElementById('loading');
    const r = document.getElementById('loading-track').getBoundingClientRect();
    return { visible: getComputedStyle(panel).opacity === '1', width: r.width, status: document.getElementById('loading-status').textContent };
  });
  assert.deepEqual({ ...bar, width: bar.width > 100 }, { visible: true, width: true, status: 'Loading…' });
  await shot(page, 'loading-bar');
  release();
  await waitForUi(page, 'MainMenu');
  await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).opacity === '0', null, { polling: 100 });
  await phone.context.close();

  const broken = await openPhone(site.browser);
  await broken.page.route('**/' + wasm, (route) => route.fulfill({ status: 404, body: 'gone' }));
  await broken.page.goto(site.game());
  await broken.page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'), null, { polling: 50 });
  assert.equal(await broken.page.evaluate(() => document.getElementById('loading-status').textContent),
               `pourball cannot start: ${wasm}: 404 Not Found`);
  await shot(broken.page, 'loading-failed');
  await broken.context.close();

  // The files come, but the game cannot start: it says why in the same place.
  const noGl = await openPhone(site.browser);
  await noGl.context.addInitScript(() => { HTMLCanvasElement.prototype.getContext = () => null; });
  await noGl.page.goto(site.game());
  await noGl.page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'), null, { polling: 50 });
  assert.equal(await noGl.page.evaluate(() => document.getElementById('loading-status').textContent),
               'pourball cannot start: no WebGL2 in this browser');
  await noGl.context.close();
});

/** Asks the page's service worker registration to look for a new worker; what became of it. */
const updateWorker = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing;
  if (!worker) return 'none';
  return new Promise((ok) => {
    const settled = () => ['redundant', 'activated'].includes(worker.state) && ok(worker.state);
    worker.addEventListener('statechange', settled);
    settled();
  });
});

test('a new build takes over the offline cache in one step, and never mixed with another', async () => {
  const work = mkdtempSync(join(tmpdir(), 'pourball-site-'));
  try {
    cpSync(siteDir, work, { recursive: true });
    const local = await startBrowser({ site: work });
    try {
      const phone = await openPhone(local.browser);
      const { page } = phone;
      await page.goto(local.url);
      await waitForUi(page, 'MainMenu');
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { polling: 100 });
      // Another build is put up: its worker and its page, each with its version, the game files unchanged.
      const putUp = (name, version) => {
        writeFileSync(join(work, name), readFileSync(join(siteDir, name), 'utf8').replaceAll(build.version, version));
        for (const copy of ['.br', '.gz']) rmSync(join(work, name + copy), { force: true });
      };
      const other = (tail) => build.version.slice(0, -1) + tail;
      const next = other(build.version.endsWith('1') ? '2' : '1'), later = other(build.version.endsWith('3') ? '4' : '3');
      // Midway: the new worker meets a page of yet another build. It gives up, and the old cache stays.
      putUp('sw.js', next);
      putUp('index.html', later);
      assert.equal(await updateWorker(page), 'redundant');
      assert.deepEqual(await page.evaluate(() => caches.keys()), [build.version]);
      // Once whole, the new build's cache replaces the old one.
      putUp('index.html', next);
      assert.equal(await updateWorker(page), 'activated');
      assert.deepEqual(await page.evaluate(() => caches.keys()), [next]);
      const held = await page.evaluate(async (v) => (await (await caches.open(v)).keys()).map((r) => new URL(r.url).pathname), next);
      assert.deepEqual(held.sort(), ['/', ...build.files.filter((f) => f.name !== 'sw.js').map((f) => '/' + f.name)].sort());
      await phone.context.close();
    } finally {
      await local.close();
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});
