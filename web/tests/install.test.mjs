// Installing the page as an app: the manifest holds what a phone's install prompt needs, its icons are
// PNGs of the sizes it names (maskable ones among them), and the browser finds nothing that keeps the
// page from being installed.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { openPhone, siteDir, startBrowser, waitForUi } from './browser.mjs';

/** A PNG's width and height as "WxH", from its header chunk. */
function pngSize(bytes) {
  assert.ok(bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])), 'not a PNG');
  assert.equal(bytes.toString('ascii', 12, 16), 'IHDR');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

let site;
before(async () => { site = await startBrowser(); });
after(() => site.close());

test('the page installs as an app: every field of the manifest, its icons, and the browser\'s verdict', async () => {
  const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'pourball');
  assert.equal(manifest.short_name, 'pourball');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.start_url, './');
  for (const colour of ['theme_color', 'background_color']) assert.match(manifest[colour] ?? '', /^#[0-9a-f]{6}$/i, colour);
  const page = readFileSync(join(siteDir, 'index.html'), 'utf8');
  assert.ok(page.includes(`<meta name="theme-color" content="${manifest.theme_color}">`), 'the page has another theme colour');

  const kinds = new Set();
  for (const icon of manifest.icons) {
    assert.equal(icon.type, 'image/png');
    assert.equal(pngSize(readFileSync(join(siteDir, icon.src))), icon.sizes, icon.src);
    for (const purpose of (icon.purpose || 'any').split(' ')) kinds.add(`${purpose} ${icon.sizes}`);
  }
  for (const want of ['any 192x192', 'any 512x512', 'maskable 192x192', 'maskable 512x512']) assert.ok(kinds.has(want), want);

  const phone = await openPhone(site.browser);
  const { cdp } = phone;
  await phone.page.goto(site.url);
  await waitForUi(phone.page, 'MainMenu');
  await phone.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { polling: 100 });
  const { errors, data } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  assert.deepEqual(JSON.parse(data), manifest);
  // The test's browser profile is a private one, which no browser installs from; the page itself may
  // have no other fault.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  await phone.context.close();
});
