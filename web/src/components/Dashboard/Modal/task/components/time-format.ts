/** 1h 2m 5s, 2m 5s or 5s. */
export function formatTime(seconds: number): string {
  const total = Math.max(0, Math.floor(seconds));
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  if (h) return `${h}h ${m}m ${s}s`;
  if (m) return `${m}m ${s}s`;
  return `${s}s`;
}

const two = (n: number) => String(n).padStart(2, '0');

/** 01:02:05, or 01:05 under an hour. */
export function formatTimeDigital(seconds: number): string {
  const total = Math.max(0, Math.floor(seconds));
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  return h ? `${two(h)}:${two(m)}:${two(s)}` : `${two(m)}:${two(s)}`;
}

/** A typed duration in seconds: "1h 30m", "2,5h", "45m"; anything else is 0. */
export function parseTimeInput(text: string): number {
  const hours = /(\d+(?:[.,]\d+)?)\s*h/.exec(text);
  const minutes = /(\d+)\s*m/.exec(text);
  const h = hours ? Number(hours[1].replace(',', '.')) : 0;
  const m = minutes ? Number(minutes[1]) : 0;
  return Math.round(h * 3600 + m * 60);
}
