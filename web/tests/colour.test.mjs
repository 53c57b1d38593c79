// The colour arithmetic the phone's picture tests judge by, against published values.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { deltaE2000, seenApart, simulate, toLab, VISIONS } from './colour.mjs';

// Pairs from the CIEDE2000 test data of Sharma, Wu and Dalal (2005).
const PAIRS = [
  [[50, 2.6772, -79.7751], [50, 0, -82.7485], 2.0425],
  [[50, 0, 0], [50, -1, 2], 2.3669],
  [[50, 2.5, 0], [73, 25, -18], 27.1492],
  [[60.2574, -34.0099, 36.2677], [60.4626, -34.1751, 39.4387], 1.2644],
  [[22.7233, 20.0904, -46.6940], [23.0331, 14.9730, -42.5619], 2.0373],
  [[2.0776, 0.0795, -1.1350], [0.9033, -0.0636, -0.5514], 0.9082],
];

test('CIEDE2000 matches the published pairs, both ways round', () => {
  for (const [x, y, d] of PAIRS) {
    assert.ok(Math.abs(deltaE2000(x, y) - d) < 1e-4, `${deltaE2000(x, y)} for ${d}`);
    assert.ok(Math.abs(deltaE2000(y, x) - d) < 1e-4);
  }
  const red = toLab([1, 0, 0]);
  assert.ok(Math.abs(red[0] - 53.24) < 0.01 && Math.abs(red[1] - 80.09) < 0.01 && Math.abs(red[2] - 67.2) < 0.01);
});

test('each deficiency keeps greys and loses its own contrast', () => {
  for (const v of VISIONS) for (const c of simulate(v, [0.5, 0.5, 0.5])) assert.ok(Math.abs(c - 0.5) < 0.01, v);
  const red = [0.8, 0.1, 0.1], green = [0.1, 0.55, 0.1];
  const normal = seenApart('normal vision', red, green);
  assert.ok(seenApart('protanopia', red, green) < normal / 2);
  assert.ok(seenApart('deuteranopia', red, green) < normal / 2);
  assert.ok(seenApart('tritanopia', red, green) > normal / 2);
});
