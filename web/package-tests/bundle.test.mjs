// The web bundle as a host gets it: unpacked from its zip, served by a plain static server that knows
// nothing of the project (Python's), and level 1 won in it by touch on a phone.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { launchChromium, openPhone, repoDir, shot, siteDir, swipeCell, waitForUi } from '../tests/browser.mjs';

const packages = join(repoDir, 'build', 'packages');
const zip = (existsSync(packages) ? readdirSync(packages) : []).find((name) => /^pourball-web-\d+\.\d+\.\d+\.zip$/.test(name));
const version = zip?.match(/(\d+\.\d+\.\d+)/)[1];
let unpacked, server, url, browser;

function filesUnder(dir) {
  return readdirSync(dir, { recursive: true }).filter((name) => statSync(join(dir, name)).isFile()).sort();
}

before(async () => {
  assert.ok(zip, `no pourball-web-VERSION.zip in ${packages} (run ./dev package)`);
  unpacked = mkdtempSync(join(tmpdir(), 'pourball-bundle-'));
  execFileSync('unzip', ['-q', join(packages, zip), '-d', unpacked]);
  const root = join(unpacked, `pourball-web-${version}`);
  server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', root],
                 { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((ok, fail) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = text.match(/port (\d+)/);
      if (m) ok(Number(m[1]));
    });
    server.on('exit', (code) => fail(new Error(`the static server ended (${code}): ${text}`)));
  });
  url = `http://127.0.0.1:${port}/`;
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.kill();
  if (unpacked) rmSync(unpacked, { recursive: true, force: true });
});

test('the bundle holds the built page byte for byte, its precompressed copies and the host README', () => {
  const root = join(unpacked, `pourball-web-${version}`);
  const inBundle = filesUnder(root);
  assert.deepEqual(inBundle.filter((name) => name !== 'README.md'), filesUnder(siteDir));
  for (const name of filesUnder(siteDir))
    assert.ok(readFileSync(join(root, name)).equals(readFileSync(join(siteDir, name))), `${name} differs`);
  const compressed = inBundle.filter((name) => name.endsWith('.br') || name.endsWith('.gz'));
  assert.ok(compressed.some((name) => /\.wasm\.br$/.test(name)) && compressed.some((name) => /\.wasm\.gz$/.test(name)),
            `no precompressed wasm in ${inBundle.join(', ')}`);
  for (const name of compressed) {
    const original = readFileSync(join(root, name.slice(0, -3)));
    const bytes = readFileSync(join(root, name));
    const back = name.endsWith('.br') ? brotliDecompressSync(bytes) : gunzipSync(bytes);
    assert.ok(back.equals(original), `${name} is not ${relative(root, join(root, name.slice(0, -3)))} compressed`);
  }
  const readme = readFileSync(join(root, 'README.md'), 'utf8');
  for (const rule of ['application/wasm', 'Content-Encoding: br', 'immutable', 'no-cache'])
    assert.ok(readme.includes(rule), `the README does not give the rule ${rule}`);
  const manifest = JSON.parse(readFileSync(join(root, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.version, version);
});

test('served by a plain static server, level 1 is won by touch', async () => {
  const phone = await openPhone(browser);
  const { page, cdp, problems } = phone;
  await page.goto(`${url}?trace=1&fresh=1`);
  await waitForUi(page, 'MainMenu');
  await swipeCell(cdp, page, [1, 1], 'Left');
  await waitForUi(page, 'InGame');
  await swipeCell(cdp, page, [5, 1], 'Right');
  await swipeCell(cdp, page, [4, 5], 'Up');
  await waitForUi(page, 'SuccessLevel');
  await shot(page, 'bundle-success');
  assert.deepEqual(problems, []);
  await phone.context.close();
});
