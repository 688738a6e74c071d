import type http from "node:http";
import { png } from "./sample-files.ts";

// The picture search of covers: a few landscapes drawn here (no downloads), served at /pictures/<slug>.png.

export const PICTURES_PREFIX = "/pictures/";

type Rgb = [number, number, number];
const mix = (a: Rgb, b: Rgb, t: number): Rgb => a.map((v, i) => Math.round(v + (b[i] - v) * t)) as Rgb;

/** Sky above hills, with a sun: two gradients and a disc. */
function landscape(sky: [Rgb, Rgb], land: [Rgb, Rgb], sun: Rgb, horizon = 0.62) {
  const [w, h] = [480, 270];
  return png(w, h, (x, y) => {
    const hill = h * horizon + Math.sin(x / 60) * 14 + Math.sin(x / 23) * 5;
    if (y > hill) return mix(land[0], land[1], (y - hill) / (h - hill));
    if (Math.hypot(x - w * 0.72, y - h * 0.3) < 26) return sun;
    return mix(sky[0], sky[1], y / hill);
  });
}

/** Soft diagonal bands of two colours. */
function bands(a: Rgb, b: Rgb) {
  return png(480, 270, (x, y) => mix(a, b, (Math.sin((x + y) / 40) + 1) / 2));
}

export const COVER_PICTURES: { slug: string; name: string; draw: () => Buffer }[] = [
  { slug: "mountains-dawn", name: "Mountains at dawn", draw: () => landscape([[250, 200, 170], [120, 160, 220]], [[90, 110, 140], [40, 50, 70]], [255, 236, 180], 0.55) },
  { slug: "green-hills", name: "Green hills", draw: () => landscape([[126, 196, 236], [220, 240, 250]], [[78, 160, 96], [30, 92, 54]], [255, 250, 210]) },
  { slug: "ocean-sunset", name: "Ocean sunset", draw: () => landscape([[253, 160, 90], [250, 214, 170]], [[20, 90, 150], [8, 40, 80]], [255, 220, 120], 0.66) },
  { slug: "desert-noon", name: "Desert at noon", draw: () => landscape([[140, 200, 250], [230, 240, 250]], [[230, 190, 120], [190, 140, 80]], [255, 255, 230]) },
  { slug: "night-lake", name: "Night lake", draw: () => landscape([[10, 20, 60], [40, 60, 120]], [[15, 40, 70], [5, 15, 30]], [240, 240, 220], 0.6) },
  { slug: "autumn-forest", name: "Autumn forest", draw: () => landscape([[245, 215, 170], [200, 220, 240]], [[200, 110, 40], [120, 60, 20]], [255, 230, 170]) },
  { slug: "teal-waves", name: "Teal waves", draw: () => bands([10, 201, 239], [14, 52, 64]) },
  { slug: "sunrise-gradient", name: "Sunrise gradient", draw: () => bands([252, 181, 4], [253, 63, 103]) },
  { slug: "violet-dream", name: "Violet dream", draw: () => bands([183, 140, 255], [60, 40, 120]) },
];

const drawn = new Map<string, Buffer>();
export function pictureBytes(slug: string): Buffer | null {
  const pic = COVER_PICTURES.find((p) => p.slug === slug);
  if (!pic) return null;
  if (!drawn.has(slug)) drawn.set(slug, pic.draw());
  return drawn.get(slug)!;
}

/** The pictures whose name holds every word searched for (any case); all of them for an empty search. */
export function searchPictures(query: string, count = 9): { slug: string; name: string }[] {
  const words = query.toLowerCase().split(/\s+/).filter(Boolean);
  return COVER_PICTURES.filter((p) => words.every((w) => p.name.toLowerCase().includes(w))).slice(0, Math.max(0, count)).map(({ slug, name }) => ({ slug, name }));
}

export function servePicture(res: http.ServerResponse, url: URL): void {
  const slug = url.pathname.slice(PICTURES_PREFIX.length).replace(/\.png$/, "");
  const bytes = pictureBytes(slug);
  if (!bytes) {
    res.writeHead(404, { "content-type": "text/plain" }).end("no such picture");
    return;
  }
  res.writeHead(200, { "content-type": "image/png", "content-length": bytes.length, "cache-control": "public, max-age=3600" }).end(bytes);
}
