// Colour as a player sees it, for the picture tests (the desktop tests do the same in
// tests/support/ColourVision.cpp): CIELAB from sRGB, the CIEDE2000 difference, and the three common
// colour-vision deficiencies simulated with the full-severity matrices of Machado, Oliveira and Fernandes
// (2009), applied to linear RGB. Colours are [r, g, b] from 0 to 1.

const MATRICES = {
  protanopia: [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
  deuteranopia: [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
  tritanopia: [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]],
};
export const VISIONS = ['normal vision', 'protanopia', 'deuteranopia', 'tritanopia'];

const toLinear = (c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
const toSrgb = (c) => {
  const v = Math.min(Math.max(c, 0), 1);
  return v <= 0.0031308 ? v * 12.92 : 1.055 * v ** (1 / 2.4) - 0.055;
};
const rad = (d) => (d * Math.PI) / 180;
const hue = (a, b) => {
  if (a === 0 && b === 0) return 0;
  const h = (Math.atan2(b, a) * 180) / Math.PI;
  return h < 0 ? h + 360 : h;
};

/** An sRGB colour in CIELAB under D65, as [L, a, b]. */
export function toLab([r8, g8, b8]) {
  const r = toLinear(r8), g = toLinear(g8), b = toLinear(b8);
  const x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const d = 6 / 29;
  const f = (t) => (t > d ** 3 ? Math.cbrt(t) : t / (3 * d * d) + 4 / 29);
  return [116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))];
}

/** The CIEDE2000 difference of two CIELAB colours (kL = kC = kH = 1). */
export function deltaE2000([L1, a1in, b1], [L2, a2in, b2]) {
  const p7 = 25 ** 7;
  const cBar = (Math.hypot(a1in, b1) + Math.hypot(a2in, b2)) / 2;
  const g = 0.5 * (1 - Math.sqrt(cBar ** 7 / (cBar ** 7 + p7)));
  const a1 = (1 + g) * a1in, a2 = (1 + g) * a2in;
  const c1 = Math.hypot(a1, b1), c2 = Math.hypot(a2, b2);
  const h1 = hue(a1, b1), h2 = hue(a2, b2);
  const dL = L2 - L1, dC = c2 - c1;
  let dh = 0;
  if (c1 * c2 !== 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    else if (dh < -180) dh += 360;
  }
  const dH = 2 * Math.sqrt(c1 * c2) * Math.sin(rad(dh / 2));
  const lBar = (L1 + L2) / 2, cBarP = (c1 + c2) / 2;
  let hBar = h1 + h2;
  if (c1 * c2 !== 0) {
    if (Math.abs(h1 - h2) <= 180) hBar = (h1 + h2) / 2;
    else if (h1 + h2 < 360) hBar = (h1 + h2 + 360) / 2;
    else hBar = (h1 + h2 - 360) / 2;
  }
  const t = 1 - 0.17 * Math.cos(rad(hBar - 30)) + 0.24 * Math.cos(rad(2 * hBar)) +
    0.32 * Math.cos(rad(3 * hBar + 6)) - 0.20 * Math.cos(rad(4 * hBar - 63));
  const dTheta = 30 * Math.exp(-(((hBar - 275) / 25) ** 2));
  const rC = 2 * Math.sqrt(cBarP ** 7 / (cBarP ** 7 + p7));
  const sL = 1 + (0.015 * (lBar - 50) ** 2) / Math.sqrt(20 + (lBar - 50) ** 2);
  const sC = 1 + 0.045 * cBarP, sH = 1 + 0.015 * cBarP * t;
  const rT = -Math.sin(rad(2 * dTheta)) * rC;
  const l = dL / sL, c = dC / sC, h = dH / sH;
  return Math.sqrt(l * l + c * c + h * h + rT * c * h);
}

/** How an sRGB colour looks with `vision` (one of VISIONS), as sRGB. */
export function simulate(vision, rgb) {
  const m = MATRICES[vision];
  if (!m) return rgb;
  const lin = rgb.map(toLinear);
  return m.map((row) => toSrgb(row[0] * lin[0] + row[1] * lin[1] + row[2] * lin[2]));
}

/** The CIEDE2000 difference of two sRGB colours as seen with `vision`. */
export const seenApart = (vision, x, y) => deltaE2000(toLab(simulate(vision, x)), toLab(simulate(vision, y)));

export const hex = (rgb) => '#' + rgb.map((v) => Math.round(Math.min(Math.max(v, 0), 1) * 255).toString(16).padStart(2, '0')).join('');
