const DAY_MS = 86_400_000;

const shortDate = (d: Date) => d.toLocaleDateString('en-US', { month: 'short', day: 'numeric' });

const dayStart = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();

const toDate = (value?: Date | string | number | null): Date | undefined => {
  if (value === undefined || value === null || value === '') return undefined;
  const d = value instanceof Date ? value : new Date(value);
  return Number.isNaN(d.getTime()) ? undefined : d;
};

/** A due date: "Overdue" once passed, else "Today", "Tomorrow" (by calendar day) or the short date. */
export function formatDeadline(date?: Date | string | number | null, now = new Date()): string | undefined {
  const d = toDate(date);
  if (!d) return undefined;
  if (d.getTime() < now.getTime()) return 'Overdue';
  const days = Math.round((dayStart(d) - dayStart(now)) / DAY_MS);
  if (days === 0) return 'Today';
  if (days === 1) return 'Tomorrow';
  return shortDate(d);
}

const hhmm = (d: Date) => `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;

/** The start's and end's times, after the start's day in words near today or its short weekday and date. */
export function formatEventTime(start: Date | string | number, end: Date | string | number, now = new Date()): string {
  const s = toDate(start) ?? now;
  const e = toDate(end) ?? s;
  const days = Math.round((dayStart(s) - dayStart(now)) / DAY_MS);
  const day =
    days === 0 ? 'Today'
    : days === 1 ? 'Tomorrow'
    : days === -1 ? 'Yesterday'
    : `${s.toLocaleDateString('en-US', { weekday: 'short' })}, ${shortDate(s)}`;
  return `${day} · ${hhmm(s)} – ${hhmm(e)}`;
}
