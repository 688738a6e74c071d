export const ITEM_ATTR = "data-item-id";
export const ITEM_VIEW_ATTR = "data-item-view";

const DURATION_MS = 1000;
const DRIFT = 34;
const SPREAD = 14;
const RISE = 72;
const GRAVITY = 0.28;
const MAX_ELEMENTS = 8;
const REVEAL_DELAY_MS = 120;
const MAX_GRAINS = 140000;
const PANEL_AREA = 320000;
const MAX_PAINTED_NODES = 900;
const MAX_STYLED_NODES = 1200;
const CARRIED_STYLES = [
  "display",
  "flex-direction",
  "align-items",
  "justify-content",
  "gap",
  "padding",
  "margin",
  "width",
  "height",
  "box-sizing",
  "background-color",
  "background-image",
  "border",
  "border-radius",
  "color",
  "font-family",
  "font-size",
  "font-weight",
  "line-height",
  "letter-spacing",
  "text-align",
  "white-space",
  "overflow",
  "opacity",
  "position",
  "left",
  "top",
] as const;

let crumbleSound: (() => void) | null = null;
/** The sound module registers its crumble sound here. */
export function setDisintegrateSound(play: (() => void) | null): void {
  crumbleSound = play;
}

interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Grains {
  count: number;
  x: Float32Array;
  y: Float32Array;
  color: Uint32Array;
  alpha: Float32Array;
  delay: Float32Array;
  drift: Float32Array;
  spread: Float32Array;
  rise: Float32Array;
}

const prefersReducedMotion = () =>
  typeof window.matchMedia === "function" && window.matchMedia("(prefers-reduced-motion: reduce)").matches;

function findElement(id: string): HTMLElement | null {
  const v = CSS.escape(id);
  return (
    document.querySelector<HTMLElement>(`[${ITEM_VIEW_ATTR}="${v}"]`) ??
    document.querySelector<HTMLElement>(`[${ITEM_ATTR}="${v}"]`)
  );
}

function visibleBox(el: Element): Box | null {
  const r = el.getBoundingClientRect();
  const left = Math.max(r.left, 0);
  const top = Math.max(r.top, 0);
  const right = Math.min(r.right, window.innerWidth);
  const bottom = Math.min(r.bottom, window.innerHeight);
  const box = { left, top, width: right - left, height: bottom - top };
  return box.width < 1 || box.height < 1 ? null : box;
}

function scratch(box: Box): CanvasRenderingContext2D | null {
  const c = document.createElement("canvas");
  c.width = Math.ceil(box.width);
  c.height = Math.ceil(box.height);
  return c.getContext("2d", { willReadFrequently: true });
}

function loadImage(src: string, crossOrigin?: "anonymous"): Promise<HTMLImageElement | null> {
  return new Promise((resolve) => {
    const img = new Image();
    if (crossOrigin) img.crossOrigin = crossOrigin;
    img.onload = () => resolve(img);
    img.onerror = () => resolve(null);
    img.src = src;
  });
}

function readable(ctx: CanvasRenderingContext2D): boolean {
  try {
    ctx.getImageData(0, 0, 1, 1);
    return true;
  } catch {
    return false;
  }
}

function findMedia(el: HTMLElement): HTMLImageElement | HTMLVideoElement | null {
  if (el instanceof HTMLImageElement || el instanceof HTMLVideoElement) return el;
  const media = el.querySelectorAll<HTMLImageElement | HTMLVideoElement>("img, video");
  if (media.length !== 1) return null;
  const r = el.getBoundingClientRect();
  const m = media[0].getBoundingClientRect();
  return m.width * m.height > 0.55 * r.width * r.height ? media[0] : null;
}

function isSameOriginish(src: string): boolean {
  if (!src || src.startsWith("data:") || src.startsWith("blob:")) return true;
  try {
    return new URL(src, location.href).origin === location.origin;
  } catch {
    return false;
  }
}

async function captureMedia(media: HTMLImageElement | HTMLVideoElement, box: Box): Promise<CanvasRenderingContext2D | null> {
  const ctx = scratch(box);
  if (!ctx) return null;
  const src = media instanceof HTMLVideoElement ? media.poster : media.currentSrc || media.src;
  const r = media.getBoundingClientRect();
  let source: CanvasImageSource | null = media;
  if (media instanceof HTMLVideoElement && src) source = await loadImage(src, isSameOriginish(src) ? undefined : "anonymous");
  else if (!isSameOriginish(src)) source = await loadImage(src, "anonymous");
  if (!source) return null;
  try {
    ctx.drawImage(source, r.left - box.left, r.top - box.top, r.width, r.height);
  } catch {
    return null;
  }
  return readable(ctx) ? ctx : null;
}

async function captureMarkup(el: HTMLElement, box: Box): Promise<CanvasRenderingContext2D | null> {
  if (box.width * box.height > PANEL_AREA) return null;
  const ctx = scratch(box);
  if (!ctx) return null;
  const copy = el.cloneNode(true) as HTMLElement;
  const sources = [el, ...Array.from(el.querySelectorAll<HTMLElement>("*"))];
  const targets = [copy, ...Array.from(copy.querySelectorAll<HTMLElement>("*"))];
  for (let i = 0; i < Math.min(sources.length, MAX_STYLED_NODES); i++) {
    const cs = getComputedStyle(sources[i]);
    const t = targets[i];
    for (const p of CARRIED_STYLES) t.style.setProperty(p, cs.getPropertyValue(p));
  }
  copy.querySelectorAll("video, iframe, canvas").forEach((n) => n.remove());
  copy.querySelectorAll("img").forEach((n) => {
    if (!n.getAttribute("src")?.startsWith("data:")) n.remove();
  });
  copy.setAttribute("xmlns", "http://www.w3.org/1999/xhtml");
  const r = el.getBoundingClientRect();
  const markup = new XMLSerializer().serializeToString(copy);
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${r.width}" height="${r.height}">` +
    `<foreignObject width="100%" height="100%">${markup}</foreignObject></svg>`;
  const img = await loadImage(`data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`);
  if (!img) return null;
  try {
    ctx.drawImage(img, r.left - box.left, r.top - box.top);
  } catch {
    return null;
  }
  return readable(ctx) ? ctx : null;
}

function parseColor(c: string): [number, number, number, number] | null {
  const m = /rgba?\(\s*([\d.]+)[,\s]+([\d.]+)[,\s]+([\d.]+)(?:\s*[,/]\s*([\d.]+%?))?\s*\)/.exec(c);
  if (!m) return null;
  let a = m[4] === undefined ? 1 : parseFloat(m[4]);
  if (m[4]?.endsWith("%")) a /= 100;
  return [Number(m[1]), Number(m[2]), Number(m[3]), a];
}

function rgba(c: [number, number, number, number], alpha: number) {
  return `rgba(${c[0]}, ${c[1]}, ${c[2]}, ${alpha})`;
}

function roundRect(ctx: CanvasRenderingContext2D, x: number, y: number, w: number, h: number, r: number) {
  ctx.beginPath();
  if (typeof ctx.roundRect === "function") ctx.roundRect(x, y, w, h, Math.max(0, r));
  else ctx.rect(x, y, w, h);
}

/** Paints blocks and text bars from live layout when no picture can be taken. */
function captureShape(el: HTMLElement, box: Box): CanvasRenderingContext2D | null {
  const ctx = scratch(box);
  if (!ctx) return null;
  for (let n: Element | null = el; n; n = n.parentElement) {
    const bg = parseColor(getComputedStyle(n).backgroundColor);
    if (bg && bg[3] >= 0.8) {
      ctx.fillStyle = rgba(bg, bg[3]);
      ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
      break;
    }
  }
  let painted = 0;
  const walk = (node: HTMLElement) => {
    if (painted >= MAX_PAINTED_NODES) return;
    const cs = getComputedStyle(node);
    if (cs.display === "none" || cs.visibility === "hidden" || parseFloat(cs.opacity) < 0.05) return;
    const r = node.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) return;
    if (r.right < box.left || r.bottom < box.top || r.left > box.left + box.width || r.top > box.top + box.height) return;
    painted++;
    const x = r.left - box.left;
    const y = r.top - box.top;
    const radius = Math.min(parseFloat(cs.borderTopLeftRadius) || 0, r.width / 2, r.height / 2);
    const color = parseColor(cs.color) ?? [0, 0, 0, 1];
    if (node instanceof HTMLImageElement || node instanceof HTMLVideoElement) {
      ctx.fillStyle = rgba(color, 0.22);
      roundRect(ctx, x, y, r.width, r.height, radius);
      ctx.fill();
      return;
    }
    const bg = parseColor(cs.backgroundColor);
    if (bg && bg[3] > 0.03) {
      ctx.fillStyle = rgba(bg, bg[3]);
      roundRect(ctx, x, y, r.width, r.height, radius);
      ctx.fill();
    }
    ctx.save();
    if (cs.overflow !== "visible") {
      roundRect(ctx, x, y, r.width, r.height, radius);
      ctx.clip();
    }
    const fontSize = parseFloat(cs.fontSize) || 14;
    for (const child of Array.from(node.childNodes)) {
      if (child.nodeType === Node.TEXT_NODE) {
        if (!child.textContent?.trim()) continue;
        const range = document.createRange();
        range.selectNodeContents(child);
        for (const line of Array.from(range.getClientRects())) {
          const h = Math.max(2, Math.min(line.height * 0.6, fontSize * 0.72));
          ctx.fillStyle = rgba(color, 0.8);
          roundRect(ctx, line.left - box.left, line.top - box.top + (line.height - h) / 2, line.width, h, Math.min(h / 2, 3));
          ctx.fill();
        }
      } else if (child instanceof HTMLElement) {
        walk(child);
      }
    }
    ctx.restore();
  };
  walk(el);
  return ctx;
}

async function capture(el: HTMLElement, box: Box): Promise<CanvasRenderingContext2D | null> {
  const media = findMedia(el);
  if (media) return (await captureMedia(media, box)) ?? captureShape(el, box);
  return (await captureMarkup(el, box)) ?? captureShape(el, box);
}

/** Samples the picture into grains; the item erodes roughly from left to right. */
export function sampleGrains(data: Uint8ClampedArray, width: number, height: number, random = Math.random): Grains {
  const step = Math.max(1, Math.round(Math.sqrt((width * height) / MAX_GRAINS)));
  const cap = Math.ceil(width / step) * Math.ceil(height / step);
  const g: Grains = {
    count: 0,
    x: new Float32Array(cap),
    y: new Float32Array(cap),
    color: new Uint32Array(cap),
    alpha: new Float32Array(cap),
    delay: new Float32Array(cap),
    drift: new Float32Array(cap),
    spread: new Float32Array(cap),
    rise: new Float32Array(cap),
  };
  for (let y = 0; y < height; y += step) {
    for (let x = 0; x < width; x += step) {
      const i = (y * width + x) * 4;
      const a = data[i + 3];
      if (a < 20) continue;
      const k = g.count++;
      g.x[k] = x;
      g.y[k] = y + RISE;
      g.color[k] = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16);
      g.alpha[k] = a / 255;
      g.delay[k] = (x / width) * 0.4 + random() * 0.25;
      g.drift[k] = (random() - 0.25) * DRIFT;
      g.spread[k] = (random() - 0.5) * SPREAD;
      g.rise[k] = RISE * (0.35 + random() * 0.85);
    }
  }
  return g;
}

/** Writes one frame of the grains into `out` (RGBA, unpremultiplied). */
export function paintFrame(g: Grains, elapsed: number, out: ImageData): void {
  const buf = out.data;
  buf.fill(0);
  const w = out.width;
  const h = out.height;
  for (let k = 0; k < g.count; k++) {
    const d = g.delay[k];
    const life = (elapsed - d) / (1 - d);
    if (life >= 1) continue;
    let x = g.x[k];
    let y = g.y[k];
    let alpha = g.alpha[k];
    if (life > 0) {
      x += g.drift[k] * life + g.spread[k] * life * life;
      y += -g.rise[k] * life + g.rise[k] * GRAVITY * life * life;
      alpha *= 1 - life * life;
    }
    const px = Math.trunc(x);
    const py = Math.trunc(y);
    if (px < 0 || py < 0 || px >= w || py >= h) continue;
    const i = (py * w + px) * 4;
    const c = g.color[k];
    buf[i] = c & 255;
    buf[i + 1] = (c >> 8) & 255;
    buf[i + 2] = (c >> 16) & 255;
    buf[i + 3] = alpha * 255;
  }
}

const wait = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** Dissolves one element; resolves after its first frame is painted, false when skipped. */
async function dissolve(el: HTMLElement): Promise<boolean> {
  const box = visibleBox(el);
  if (!box) return false;
  const picture = await capture(el, box).catch(() => null);
  if (!picture) return false;
  const width = picture.canvas.width;
  const height = picture.canvas.height;
  const grains = sampleGrains(picture.getImageData(0, 0, width, height).data, width, height);
  await wait(REVEAL_DELAY_MS);
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height + 2 * RISE;
  Object.assign(canvas.style, {
    position: "fixed",
    left: `${box.left}px`,
    top: `${box.top - RISE}px`,
    width: `${width}px`,
    height: `${height + 2 * RISE}px`,
    pointerEvents: "none",
    zIndex: "2000",
  });
  const ctx = canvas.getContext("2d");
  if (!ctx) return false;
  const frame = ctx.createImageData(canvas.width, canvas.height);
  const previousVisibility = el.style.visibility;
  el.style.visibility = "hidden";
  document.body.appendChild(canvas);
  return new Promise<boolean>((resolve) => {
    const start = performance.now();
    let first = true;
    const tick = (now: number) => {
      const elapsed = (now - start) / DURATION_MS;
      if (elapsed >= 1) {
        canvas.remove();
        // Normally the list has dropped the row by now; if the delete failed, it comes back.
        el.style.visibility = previousVisibility;
        if (first) resolve(true);
        return;
      }
      paintFrame(grains, elapsed, frame);
      ctx.putImageData(frame, 0, 0);
      if (first) {
        first = false;
        resolve(true);
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

/** Turns the on-screen picture of the given items into drifting sand. */
export async function disintegrateItems(ids: Array<string | null | undefined>): Promise<void> {
  const elements = ids
    .filter((id): id is string => Boolean(id))
    .map(findElement)
    .filter((el): el is HTMLElement => el !== null);
  if (elements.length === 0 || prefersReducedMotion()) return;
  let played = false;
  await Promise.all(
    elements.slice(0, MAX_ELEMENTS).map(async (el) => {
      const shown = await dissolve(el).catch(() => false);
      if (shown && !played) {
        played = true;
        crumbleSound?.();
      }
    }),
  );
}
