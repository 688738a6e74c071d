// Draws the pictures under public/: the favicons (plain and with the unread dot), the product logo, the
// illustrations of the signed-out pages and the meeting backgrounds (WebP through `cwebp`, Debian package `webp`,
// installed by scripts/setup). Deterministic; run `node scripts/draw-pictures.mjs` from web/.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { crc32, deflateSync } from "node:zlib";

const PUBLIC = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../public");

const AMBER = [252, 181, 4];
const CYAN = [10, 201, 239];
const PINK = [253, 63, 103];
const GREEN = [5, 214, 162];
const VIOLET = [183, 140, 255];
const WHITE = [255, 255, 255];
const DOT_BLUE = [29, 124, 242];

// ---- a small anti-aliased painter (premultiplied floats, "over" compositing) ----

class Canvas {
  constructor(width, height) {
    this.width = width;
    this.height = height;
    this.px = new Float64Array(width * height * 4);
  }

  blend(i, [r, g, b], a) {
    const p = this.px;
    const k = 1 - a;
    p[i] = (r / 255) * a + p[i] * k;
    p[i + 1] = (g / 255) * a + p[i + 1] * k;
    p[i + 2] = (b / 255) * a + p[i + 2] * k;
    p[i + 3] = a + p[i + 3] * k;
  }

  /** Fills `shape` (an inside test with a bounding box) with `paint` (x, y) -> [rgb, alpha]. */
  fill(shape, paint, samples = 4) {
    const [x0, y0, x1, y1] = shape.box.map((v, i) => (i < 2 ? Math.max(0, Math.floor(v)) : Math.min(i === 2 ? this.width : this.height, Math.ceil(v))));
    const step = 1 / samples;
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        let hits = 0;
        for (let sy = 0; sy < samples; sy++) {
          for (let sx = 0; sx < samples; sx++) if (shape.inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step)) hits++;
        }
        if (!hits) continue;
        const [rgb, alpha] = paint(x + 0.5, y + 0.5);
        this.blend((y * this.width + x) * 4, rgb, (alpha * hits) / (samples * samples));
      }
    }
  }

  /** A soft light: `alpha` at the centre fading like a bell curve of width `radius`. */
  glow(cx, cy, radius, rgb, alpha) {
    for (let y = 0; y < this.height; y++) {
      for (let x = 0; x < this.width; x++) {
        const d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) / (radius * radius);
        const a = alpha * Math.exp(-2 * d);
        if (a > 1 / 1024) this.blend((y * this.width + x) * 4, rgb, a);
      }
    }
  }

  rgba() {
    const out = Buffer.alloc(this.width * this.height * 4);
    for (let i = 0; i < out.length; i += 4) {
      const a = this.px[i + 3];
      for (let c = 0; c < 3; c++) out[i + c] = a > 0 ? Math.round(Math.min(1, this.px[i + c] / a) * 255) : 0;
      out[i + 3] = Math.round(Math.min(1, a) * 255);
    }
    return out;
  }
}

const solid = (rgb, alpha = 1) => () => [rgb, alpha];
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const clamp01 = (t) => Math.min(1, Math.max(0, t));

function linear(x0, y0, x1, y1, from, to, alpha = 1) {
  const dx = x1 - x0;
  const dy = y1 - y0;
  const len = dx * dx + dy * dy;
  return (x, y) => [mix(from, to, clamp01(((x - x0) * dx + (y - y0) * dy) / len)), alpha];
}

function circle(cx, cy, r) {
  return { box: [cx - r, cy - r, cx + r, cy + r], inside: (x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r };
}

/** An ellipse turned by `deg` about its own centre. */
function ellipse(cx, cy, rx, ry, deg = 0) {
  const t = (deg * Math.PI) / 180;
  const [c, s] = [Math.cos(t), Math.sin(t)];
  const r = Math.max(rx, ry);
  return {
    box: [cx - r, cy - r, cx + r, cy + r],
    inside: (x, y) => {
      const u = (x - cx) * c + (y - cy) * s;
      const v = -(x - cx) * s + (y - cy) * c;
      return (u / rx) ** 2 + (v / ry) ** 2 <= 1;
    },
  };
}

function rect(x, y, w, h) {
  return { box: [x, y, x + w, y + h], inside: (px, py) => px >= x && px < x + w && py >= y && py < y + h };
}

function intersect(a, b) {
  return {
    box: [Math.max(a.box[0], b.box[0]), Math.max(a.box[1], b.box[1]), Math.min(a.box[2], b.box[2]), Math.min(a.box[3], b.box[3])],
    inside: (x, y) => a.inside(x, y) && b.inside(x, y),
  };
}

function segment(x0, y0, x1, y1, width) {
  const dx = x1 - x0;
  const dy = y1 - y0;
  const len = dx * dx + dy * dy;
  const h = width / 2;
  return {
    box: [Math.min(x0, x1) - h, Math.min(y0, y1) - h, Math.max(x0, x1) + h, Math.max(y0, y1) + h],
    inside: (x, y) => {
      const t = clamp01(((x - x0) * dx + (y - y0) * dy) / len);
      return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= h * h;
    },
  };
}

// ---- file formats ----

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

const paeth = (a, b, c) => {
  const p = a + b - c;
  const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
};

/** RGBA PNG; each row takes the filter that leaves the smallest residues. */
function png(canvas) {
  const { width, height } = canvas;
  const pixels = canvas.rgba();
  const stride = width * 4;
  const rows = [];
  for (let y = 0; y < height; y++) {
    const cur = pixels.subarray(y * stride, (y + 1) * stride);
    const prev = y ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    let best = null;
    for (let f = 0; f < 5; f++) {
      const row = Buffer.alloc(stride + 1);
      row[0] = f;
      let cost = 0;
      for (let x = 0; x < stride; x++) {
        const a = x >= 4 ? cur[x - 4] : 0;
        const b = prev[x];
        const c = x >= 4 ? prev[x - 4] : 0;
        const pred = [0, a, b, (a + b) >> 1, paeth(a, b, c)][f];
        const v = (cur[x] - pred) & 255;
        row[x + 1] = v;
        cost += v < 128 ? v : 256 - v;
      }
      if (!best || cost < best.cost) best = { row, cost };
    }
    rows.push(best.row);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

/** An icon file holding PNG images. */
function ico(images) {
  const header = Buffer.alloc(6 + 16 * images.length);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(images.length, 4);
  let offset = header.length;
  images.forEach(({ size, data }, i) => {
    const at = 6 + 16 * i;
    header[at] = size % 256;
    header[at + 1] = size % 256;
    header.writeUInt16LE(1, at + 4);
    header.writeUInt16LE(32, at + 6);
    header.writeUInt32LE(data.length, at + 8);
    header.writeUInt32LE(offset, at + 12);
    offset += data.length;
  });
  return Buffer.concat([header, ...images.map((img) => img.data)]);
}

// ---- the pictures ----

const TILES = [AMBER, CYAN, GREEN, PINK];
// Development builds' mark: the same tiles in greys, so a development tab is told apart at a glance.
const DEV_TILES = [[150, 150, 150], [110, 110, 110], [190, 190, 190], [70, 70, 70]];

/** The four tiles of the mark in a square of `side` pixels whose top left corner is at (x0, y0). */
function tiles(c, x0, y0, side, colours = TILES) {
  const u = side / 32;
  [[2, 2], [17, 2], [2, 17], [17, 17]].forEach(([x, y], i) => c.fill(rect(x0 + x * u, y0 + y * u, 13 * u, 13 * u), solid(colours[i])));
}

/** The four-tile mark; `unread` adds a blue dot ringed in white in the top right corner. */
function favicon(size, unread, colours = TILES) {
  const c = new Canvas(size, size);
  const u = size / 32;
  tiles(c, 0, 0, size, colours);
  if (unread) {
    c.fill(circle(25 * u, 7 * u, 7 * u), solid(WHITE));
    c.fill(circle(25 * u, 7 * u, 5 * u), solid(DOT_BLUE));
  }
  return png(c);
}

/** Four petals of the brand colours turned like the logo, with a soft shadow. */
function petals() {
  const size = 448;
  const c = new Canvas(size, size);
  const centre = size / 2;
  c.glow(centre, centre + 128, 110, [7, 40, 50], 0.14);
  const colours = [AMBER, CYAN, PINK, GREEN];
  colours.forEach((rgb, i) => {
    const deg = -55 + 90 * i;
    const t = (deg * Math.PI) / 180;
    // The petal's long axis points away from the centre.
    const [dx, dy] = [Math.sin(t), -Math.cos(t)];
    const [cx, cy] = [centre + dx * 78, centre + dy * 78];
    const tip = [centre + dx * 160, centre + dy * 160];
    c.fill(ellipse(cx, cy, 54, 80, deg), linear(centre, centre, tip[0], tip[1], rgb, mix(rgb, WHITE, 0.35)));
    // A light sheen along the petal.
    c.fill(ellipse(cx - dy * 14 + dx * 12, cy + dx * 14 + dy * 12, 14, 40, deg), solid(WHITE, 0.22));
  });
  c.fill(circle(centre, centre, 16), solid(WHITE, 0.95));
  return png(c);
}

/** A team: six members round a seventh, joined by thin lines. */
function team() {
  const size = 448;
  const c = new Canvas(size, size);
  const centre = size / 2;
  const ring = [
    [AMBER, -90],
    [CYAN, -30],
    [PINK, 30],
    [GREEN, 90],
    [VIOLET, 150],
    [CYAN, 210],
  ].map(([rgb, deg]) => {
    const t = (deg * Math.PI) / 180;
    return { rgb, x: centre + Math.cos(t) * 150, y: centre + Math.sin(t) * 150, r: 46 };
  });
  for (const m of ring) c.fill(segment(centre, centre, m.x, m.y, 3), solid([190, 215, 222], 0.9));
  ring.forEach((m, i) => {
    const next = ring[(i + 1) % ring.length];
    c.fill(segment(m.x, m.y, next.x, next.y, 2), solid([190, 215, 222], 0.55));
  });
  const member = ({ rgb, x, y, r }) => {
    c.glow(x, y + r * 0.25, r * 1.15, [7, 40, 50], 0.12);
    c.fill(circle(x, y, r + 5), solid(WHITE));
    const face = circle(x, y, r);
    c.fill(face, linear(x, y - r, x, y + r, mix(rgb, WHITE, 0.25), rgb));
    c.fill(intersect(face, circle(x, y - r * 0.22, r * 0.32)), solid(WHITE, 0.95));
    c.fill(intersect(face, ellipse(x, y + r * 0.72, r * 0.62, r * 0.5)), solid(WHITE, 0.95));
  };
  ring.forEach(member);
  member({ rgb: [15, 200, 239], x: centre, y: centre, r: 66 });
  return png(c);
}

/** The backdrop of the signed-out pages' left panel: deep teal with soft lights of the brand colours. */
function backdrop() {
  const [w, h] = [720, 960];
  const c = new Canvas(w, h);
  c.fill(rect(0, 0, w, h), linear(0, 0, w, h, [12, 48, 58], [6, 17, 22]), 1);
  c.glow(w * 0.18, h * 0.22, w * 0.55, CYAN, 0.35);
  c.glow(w * 0.88, h * 0.72, w * 0.5, PINK, 0.22);
  c.glow(w * 0.75, h * 0.08, w * 0.35, AMBER, 0.1);
  c.glow(w * 0.12, h * 0.92, w * 0.45, GREEN, 0.2);
  return png(c);
}

/** No spaces yet: three empty cards, fanned, with a round "+" in front. */
function noProjects() {
  const [w, h] = [400, 300];
  const c = new Canvas(w, h);
  c.glow(w / 2, h * 0.78, 120, [7, 40, 50], 0.1);
  const card = (x, y, rgb, alpha) => {
    c.fill(rect(x, y, 170, 120), solid(WHITE, alpha));
    c.fill(rect(x, y, 170, 22), solid(rgb, alpha * 0.85));
    c.fill(rect(x + 14, y + 40, 110, 10), solid([214, 225, 228], alpha));
    c.fill(rect(x + 14, y + 62, 80, 10), solid([214, 225, 228], alpha));
    c.fill(rect(x + 14, y + 84, 130, 10), solid([214, 225, 228], alpha));
  };
  card(60, 70, AMBER, 0.55);
  card(170, 60, PINK, 0.7);
  card(115, 100, CYAN, 1);
  c.fill(circle(200, 235, 30), solid(WHITE));
  c.fill(circle(200, 235, 26), linear(200, 209, 200, 261, mix(GREEN, WHITE, 0.2), GREEN));
  c.fill(rect(197, 221, 6, 28), solid(WHITE));
  c.fill(rect(186, 232, 28, 6), solid(WHITE));
  return png(c);
}

/** A phone showing the dashboard: rail, panel rows and cards, cut off at the bottom. */
function mobileDashboard() {
  const [w, h] = [260, 440];
  const c = new Canvas(w, h);
  const body = { box: [0, 0, w, h], inside: (x, y) => x >= 6 && x < w - 6 && y >= 6 && (y >= 40 || Math.hypot(x - Math.max(40, Math.min(w - 40, x)), y - 40) <= 34) };
  c.fill(rect(6, 6, w - 12, h), solid([20, 28, 32]));
  c.fill(intersect(body, rect(14, 14, w - 28, h)), solid([246, 250, 251]));
  c.fill(rect(14, 14, 34, h), linear(0, 14, 0, h, [15, 200, 239], [8, 148, 176]));
  for (let i = 0; i < 6; i++) c.fill(rect(22, 30 + i * 34, 18, 18), solid(WHITE, i === 1 ? 0.95 : 0.55));
  c.fill(rect(58, 28, 120, 12), solid([40, 52, 58]));
  [AMBER, CYAN, PINK, GREEN].forEach((rgb, i) => {
    const y = 58 + i * 62;
    c.fill(rect(58, y, w - 80, 52), solid(WHITE));
    c.fill(rect(66, y + 10, 12, 12), solid(rgb));
    c.fill(rect(86, y + 11, 100, 9), solid([205, 216, 220]));
    c.fill(rect(66, y + 32, 140, 8), solid([225, 233, 236]));
  });
  c.fill(rect(w / 2 - 30, 18, 60, 6), solid([20, 28, 32]));
  return png(c);
}

/** The square of the download code: finder squares in three corners and a fixed field of modules. */
function qrcode() {
  const n = 29;
  const m = 8;
  const size = (n + 4) * m;
  const c = new Canvas(size, size);
  c.fill(rect(0, 0, size, size), solid(WHITE));
  const dark = [22, 30, 34];
  const at = (x, y) => c.fill(rect((x + 2) * m, (y + 2) * m, m, m), solid(dark));
  const finder = (x0, y0) => {
    for (let y = 0; y < 7; y++) for (let x = 0; x < 7; x++) {
      const ring = x === 0 || y === 0 || x === 6 || y === 6;
      const core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      if (ring || core) at(x0 + x, y0 + y);
    }
  };
  finder(0, 0);
  finder(n - 7, 0);
  finder(0, n - 7);
  // A fixed pseudo-random field outside the finder squares (a linear congruential sequence).
  let seed = 20_250_612;
  for (let y = 0; y < n; y++) for (let x = 0; x < n; x++) {
    const inFinder = (x < 8 && y < 8) || (x >= n - 8 && y < 8) || (x < 8 && y >= n - 8);
    seed = (seed * 1_103_515_245 + 12_345) % 2 ** 31;
    if (!inFinder && seed % 100 < 47) at(x, y);
  }
  return png(c);
}

/** A store badge: a dark rounded plate with the store's mark. */
function storeBadge(mark) {
  const [w, h] = [240, 72];
  const c = new Canvas(w, h);
  const r = 12;
  const plate = { box: [0, 0, w, h], inside: (x, y) => Math.hypot(x - Math.max(r, Math.min(w - r, x)), y - Math.max(r, Math.min(h - r, y))) <= r };
  c.fill(plate, solid([12, 14, 16]));
  if (mark === "apple") {
    c.fill(circle(40, 40, 16), solid(WHITE));
    c.fill(circle(54, 32, 8), solid([12, 14, 16]));
    c.fill(ellipse(44, 18, 4, 8, 35), solid(WHITE));
  } else {
    const tri = { box: [24, 16, 60, 56], inside: (x, y) => x >= 26 && y >= 18 + (x - 26) * 0.62 && y <= 54 - (x - 26) * 0.62 };
    c.fill(intersect(tri, rect(24, 16, 36, 20)), solid(GREEN));
    c.fill(intersect(tri, rect(24, 36, 36, 20)), solid(PINK));
    c.fill(intersect(tri, rect(44, 16, 16, 40)), solid(AMBER));
  }
  c.fill(rect(78, 22, 80, 8), solid(WHITE, 0.6));
  c.fill(rect(78, 38, 130, 14), solid(WHITE));
  return png(c);
}

/** The product's mark: the four tiles of the favicon beside the name. */
function logo() {
  const tiles = [
    [0, 0, AMBER],
    [15, 0, CYAN],
    [0, 15, GREEN],
    [15, 15, PINK],
  ]
    .map(([x, y, rgb]) => `<rect x="${x + 2}" y="${y + 4}" width="13" height="13" rx="2" fill="rgb(${rgb.join(",")})"/>`)
    .join("");
  return Buffer.from(
    `<svg xmlns="http://www.w3.org/2000/svg" width="160" height="36" viewBox="0 0 160 36">${tiles}` +
      `<text x="38" y="25" font-family="DejaVu Sans, Arial, sans-serif" font-size="19" font-weight="700" fill="#0b2d36">Tessarune</text></svg>\n`,
  );
}

/** The four-tile mark over its own soft shadow, for the welcome dialog (shown 217 px wide). */
function logoShadow() {
  const [w, h] = [434, 300];
  const c = new Canvas(w, h);
  c.glow(w / 2, h * 0.78, 120, [7, 40, 50], 0.18);
  tiles(c, w / 2 - 110, 20, 220);
  return png(c);
}

const BG = [640, 360];

/** An office behind the speaker: a warm wall, a window of light, a shelf and a plant. */
function office() {
  const [w, h] = BG;
  const c = new Canvas(w, h);
  c.fill(rect(0, 0, w, h), linear(0, 0, 0, h, [236, 226, 210], [205, 190, 170]));
  c.fill(rect(w * 0.58, h * 0.1, w * 0.3, h * 0.5), linear(0, h * 0.1, 0, h * 0.6, [220, 238, 248], [180, 214, 234]));
  c.glow(w * 0.73, h * 0.3, w * 0.25, WHITE, 0.35);
  c.fill(rect(w * 0.06, h * 0.34, w * 0.32, h * 0.03), solid([120, 88, 60]));
  for (let i = 0; i < 6; i++) c.fill(rect(w * (0.08 + i * 0.04), h * (0.22 + (i % 3) * 0.02), w * 0.028, h * (0.12 - (i % 3) * 0.02)), solid([AMBER, CYAN, PINK][i % 3], 0.85));
  c.fill(rect(0, h * 0.8, w, h * 0.2), linear(0, h * 0.8, 0, h, [150, 118, 90], [110, 84, 64]));
  c.fill(ellipse(w * 0.47, h * 0.62, w * 0.05, h * 0.16), solid(GREEN, 0.8));
  c.fill(rect(w * 0.44, h * 0.7, w * 0.06, h * 0.12), solid([180, 110, 80]));
  return c;
}

/** Nature: hills under an evening sky. */
function nature() {
  const [w, h] = BG;
  const c = new Canvas(w, h);
  c.fill(rect(0, 0, w, h), linear(0, 0, 0, h * 0.7, [126, 196, 236], [250, 214, 170]));
  c.glow(w * 0.7, h * 0.45, w * 0.18, [255, 236, 180], 0.7);
  c.fill(ellipse(w * 0.25, h * 1.05, w * 0.55, h * 0.45), linear(0, h * 0.6, 0, h, [78, 160, 96], [40, 110, 64]));
  c.fill(ellipse(w * 0.85, h * 1.1, w * 0.6, h * 0.42), linear(0, h * 0.65, 0, h, [58, 138, 80], [30, 92, 54]));
  return c;
}

/** Abstract: soft lights of the brand colours on deep teal. */
function abstract() {
  const [w, h] = BG;
  const c = new Canvas(w, h);
  c.fill(rect(0, 0, w, h), linear(0, 0, w, h, [14, 52, 64], [8, 22, 30]));
  c.glow(w * 0.2, h * 0.3, w * 0.4, CYAN, 0.45);
  c.glow(w * 0.8, h * 0.75, w * 0.35, PINK, 0.35);
  c.glow(w * 0.65, h * 0.15, w * 0.25, AMBER, 0.25);
  c.glow(w * 0.1, h * 0.9, w * 0.3, GREEN, 0.3);
  return c;
}

/** An AI agent's portrait: a friendly round robot face on its colour. */
function agent(from, to) {
  const size = 192;
  const c = new Canvas(size, size);
  c.fill(rect(0, 0, size, size), linear(0, 0, size, size, from, to));
  c.glow(size * 0.3, size * 0.25, size * 0.5, WHITE, 0.3);
  c.fill(ellipse(size / 2, size * 0.56, size * 0.3, size * 0.24), solid(WHITE, 0.95));
  c.fill(segment(size / 2, size * 0.32, size / 2, size * 0.2, 5), solid(WHITE, 0.95));
  c.fill(circle(size / 2, size * 0.18, 8), solid(AMBER));
  for (const x of [0.4, 0.6]) c.fill(circle(size * x, size * 0.54, 11), solid(to));
  c.fill(ellipse(size / 2, size * 0.68, size * 0.09, size * 0.025), solid(to, 0.8));
  return c;
}

/** A picture as WebP: drawn as PNG, then encoded by cwebp. */
function webp(draw) {
  return () => {
    const work = mkdtempSync(path.join(tmpdir(), "pictures-"));
    try {
      const source = path.join(work, "in.png");
      const out = path.join(work, "out.webp");
      writeFileSync(source, png(draw()));
      execFileSync("cwebp", ["-quiet", "-q", "80", "-m", "6", source, "-o", out]);
      return readFileSync(out);
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  };
}

/** The mark on white with a margin, for home screens, tiles and notifications (a maskable crop keeps it whole). */
function appIcon(size) {
  const c = new Canvas(size, size);
  c.fill(rect(0, 0, size, size), solid(WHITE), 1);
  tiles(c, size * 0.2, size * 0.2, size * 0.6);
  return png(c);
}

const outputs = {
  "favicon.ico": () => ico([16, 32, 48, 64, 128, 256].map((size) => ({ size, data: favicon(size, false) }))),
  "favicon-dev.ico": () => ico([16, 32, 48].map((size) => ({ size, data: favicon(size, false, DEV_TILES) }))),
  "favicon-dev-16x16.png": () => favicon(16, false, DEV_TILES),
  "favicon-dev-32x32.png": () => favicon(32, false, DEV_TILES),
  "android-chrome-192x192.png": () => appIcon(192),
  "android-chrome-512x512.png": () => appIcon(512),
  "mstile-150x150.png": () => appIcon(270),
  "favicon-16x16.png": () => favicon(16, false),
  "favicon-32x32.png": () => favicon(32, false),
  "favicon2.ico": () => ico([16, 32].map((size) => ({ size, data: favicon(size, true) }))),
  "favicon2-16x16.png": () => favicon(16, true),
  "favicon2-32x32.png": () => favicon(32, true),
  "images/basicqv/Petals.png": petals,
  "images/collages/Team.png": team,
  "images/background/Tessarune21x.png": backdrop,
  "images/basicqv/Noprojects.png": noProjects,
  "images/mockups/mobiledashcrop.png": mobileDashboard,
  "images/dark/qrcode.png": qrcode,
  "images/basicqv/AppStore.png": () => storeBadge("apple"),
  "images/basicqv/GooglePlay.png": () => storeBadge("play"),
  "images/logos/Logo.svg": logo,
  "images/logos/LogoShadow.png": logoShadow,
  "images/background/office.webp": webp(office),
  "images/background/nature.webp": webp(nature),
  "images/background/abstract.webp": webp(abstract),
  "images/agents/tessarune_agent_1.webp": webp(() => agent(CYAN, [14, 52, 64])),
  "images/agents/tessarune_agent_2.webp": webp(() => agent(PINK, [90, 30, 110])),
};

for (const [name, draw] of Object.entries(outputs)) {
  const file = path.join(PUBLIC, name);
  mkdirSync(path.dirname(file), { recursive: true });
  const data = draw();
  writeFileSync(file, data);
  console.log(`${name}: ${data.length} bytes`);
}
