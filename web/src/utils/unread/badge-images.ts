// The unread marks drawn for the desktop shell: the taskbar overlay and the tray icon, as raw RGBA.

export interface RgbaImage {
  rgba: Uint8ClampedArray;
  width: number;
  height: number;
}

export const BADGE_RED = "#FF3B30";

/** The overlay's text: the total, or "99+" above 99. */
export const overlayText = (total: number): string => (total > 99 ? "99+" : String(total));

function canvas(width: number, height: number): CanvasRenderingContext2D {
  const element = document.createElement("canvas");
  element.width = width;
  element.height = height;
  const ctx = element.getContext("2d");
  if (!ctx) throw new Error("No 2D canvas");
  return ctx;
}

function disc(ctx: CanvasRenderingContext2D, x: number, y: number, radius: number): void {
  ctx.fillStyle = BADGE_RED;
  ctx.beginPath();
  ctx.arc(x, y, radius, 0, Math.PI * 2);
  ctx.fill();
}

const pixels = (ctx: CanvasRenderingContext2D): RgbaImage => {
  const { width, height } = ctx.canvas;
  return { rgba: ctx.getImageData(0, 0, width, height).data, width, height };
};

/** 16 by 16: a red disc with the total in white. */
export function drawOverlay(total: number): RgbaImage {
  const ctx = canvas(16, 16);
  disc(ctx, 8, 8, 8);
  ctx.fillStyle = "#FFFFFF";
  ctx.font = `bold ${total <= 9 ? 11 : 9}px sans-serif`;
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  ctx.fillText(overlayText(total), 8, 9);
  return pixels(ctx);
}

// The icon at 80 % (26 px) beside a dot, or at full size (32 px), each enlarged by 1/0.92 to make up for the
// icon's own margin; beside the dot it sits 2 px in from the left and bottom edges.
const WITH_DOT = { x: 1, y: 3, size: 28 };
const WITHOUT_DOT = { x: -1, y: -1, size: 35 };

/** 32 by 32: the program's icon, with a red dot in its top right corner while anything is unread. */
export function drawTray(total: number, icon: RgbaImage): RgbaImage {
  const source = canvas(icon.width, icon.height);
  source.putImageData(new ImageData(new Uint8ClampedArray(icon.rgba), icon.width, icon.height), 0, 0);
  const ctx = canvas(32, 32);
  const place = total > 0 ? WITH_DOT : WITHOUT_DOT;
  ctx.imageSmoothingQuality = "high";
  ctx.drawImage(source.canvas, place.x, place.y, place.size, place.size);
  if (total > 0) disc(ctx, 26, 6, 6);
  return pixels(ctx);
}
