// The game's icon, painted: a shaded ball dropping towards a glass, on an evening sky. Drawn with a few
// samples per pixel so the edges are smooth at any size. The maskable one draws the same picture smaller,
// inside the circle of 40 % of its size that every launcher's mask keeps, with the sky out to the edges.
import { encodePng } from './png.mjs';

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const SKY_TOP = [29, 43, 83], SKY_BOTTOM = [126, 37, 83];
const BALL = [255, 163, 0], BALL_SHADE = [171, 82, 54];
const GLASS = [194, 195, 199], WATER = [41, 173, 255];

/** The colour at (x, y) in a unit square, y down; null where only the sky shows. */
function paint(x, y) {
  // The ball: a circle lit from the top-left.
  const bx = x - 0.5, by = y - 0.34, r = 0.17;
  if (bx * bx + by * by < r * r) {
    const light = Math.max(0, 1 - Math.hypot(bx + 0.06, by + 0.06) / (1.6 * r));
    return mix(BALL_SHADE, mix(BALL, [255, 241, 232], light * light * 0.6), 0.35 + 0.65 * light);
  }
  // The glass: a trapezoid, wider at the top, with water in its lower half.
  const top = 0.56, bottom = 0.86;
  if (y > top && y < bottom) {
    const t = (y - top) / (bottom - top);
    const half = 0.2 - 0.05 * t;
    const d = Math.abs(x - 0.5);
    if (d < half) {
      const wall = 0.025;
      if (d > half - wall || y > bottom - wall) return GLASS;
      if (t > 0.45) return WATER;
      return mix(SKY_BOTTOM, GLASS, 0.25);
    }
  }
  return null;
}

/** The icon as a PNG of `size` x `size` pixels; `maskable` keeps the picture in the mask's safe circle. */
export function paintIcon(size, { maskable = false } = {}) {
  const scale = maskable ? 0.8 : 1;
  const rgba = new Uint8Array(size * size * 4);
  const samples = 4;
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      let acc = [0, 0, 0];
      for (let sy = 0; sy < samples; ++sy) {
        for (let sx = 0; sx < samples; ++sx) {
          const x = (px + (sx + 0.5) / samples) / size, y = (py + (sy + 0.5) / samples) / size;
          const c = paint(0.5 + (x - 0.5) / scale, 0.5 + (y - 0.5) / scale) || mix(SKY_TOP, SKY_BOTTOM, y);
          acc = acc.map((v, i) => v + c[i]);
        }
      }
      const at = (py * size + px) * 4;
      for (let i = 0; i < 3; ++i) rgba[at + i] = Math.round(acc[i] / (samples * samples));
      rgba[at + 3] = 255;
    }
  }
  return encodePng(size, size, rgba);
}
