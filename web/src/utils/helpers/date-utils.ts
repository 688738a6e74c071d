// Times of day as "HH:MM" texts, and the dates an event gets from its day, times and repeat.

const DAY_MINUTES = 24 * 60;
const pad = (n: number) => String(n).padStart(2, '0');

/** Minutes since midnight of an "HH:MM" text; null when it is not one. */
export function toMinutes(time: string | null | undefined): number | null {
  const match = /^(\d{1,2}):(\d{2})$/.exec(time?.trim() ?? '');
  if (!match) return null;
  const [hours, minutes] = [Number(match[1]), Number(match[2])];
  return hours < 24 && minutes < 60 ? hours * 60 + minutes : null;
}

/** "HH:MM" of a number of minutes, wrapped into one day (25:00 is 01:00 of the next). */
export function fromMinutes(minutes: number): string {
  const m = ((minutes % DAY_MINUTES) + DAY_MINUTES) % DAY_MINUTES;
  return `${pad(Math.floor(m / 60))}:${pad(m % 60)}`;
}

export const formatTime = (date: Date) => `${pad(date.getHours())}:${pad(date.getMinutes())}`;

/** Minutes from start to end; an end before the start is on the next day. */
export function spanMinutes(start: string, end: string): number {
  const [s, e] = [toMinutes(start), toMinutes(end)];
  if (s === null || e === null) return 0;
  return e < s ? e + DAY_MINUTES - s : e - s;
}

/** "1h 30m", "2h" or "45m". */
export function durationText(minutes: number): string {
  const [hours, rest] = [Math.floor(minutes / 60), minutes % 60];
  if (hours && rest) return `${hours}h ${rest}m`;
  return hours ? `${hours}h` : `${rest}m`;
}

/**
 * The times after the start is changed: an end that is no longer after the new start moves to an hour after it
 * (past midnight, the next day's time).
 */
export function withStart([start, end]: readonly [string, string], next: string): [string, string] {
  const [s, e] = [toMinutes(next), toMinutes(end)];
  if (s === null) return [start, end];
  return e === null || s >= e ? [next, fromMinutes(s + 60)] : [next, end];
}

/**
 * The times after the end is changed, or null when refused: the end must come after the start. (An event reaches
 * past midnight only by a late start, whose end wraps to the next day.)
 */
export function withEnd([start]: readonly [string, string], next: string): [string, string] | null {
  const [s, e] = [toMinutes(start), toMinutes(next)];
  if (e === null || (s !== null && e <= s)) return null;
  return [start, next];
}

/** The times a dialog opens with: the event's own, else the next quarter hour and 15 minutes after it. */
export function initialTime(event?: { startDate?: unknown; endDate?: unknown } | null, now = new Date()): [string, string] {
  const start = event?.startDate ? new Date(event.startDate as string) : null;
  const end = event?.endDate ? new Date(event.endDate as string) : null;
  if (start && end && !Number.isNaN(start.getTime()) && !Number.isNaN(end.getTime())) return [formatTime(start), formatTime(end)];
  const quarter = Math.floor(now.getMinutes() / 15) * 15 + 15;
  const first = now.getHours() * 60 + quarter;
  return [fromMinutes(first), fromMinutes(first + 15)];
}

export interface StartEndInput {
  newDate?: Date | null;
  /** [start, end] as "HH:MM". */
  newTime?: readonly (string | null | undefined)[] | null;
  recurring?: string | null;
}

/**
 * The start and end of an event on `newDate` (today when none) at the given times. An end time before the start
 * time ends on the next day; a "Weekdays" series set on a weekend starts on the Monday after.
 */
export function calculateStartEndDates({ newDate, newTime, recurring }: StartEndInput): { startDate: Date; endDate: Date } {
  const day = newDate ? new Date(newDate) : new Date();
  day.setHours(0, 0, 0, 0);
  const [s, e] = [toMinutes(newTime?.[0]), toMinutes(newTime?.[1])];
  if (s === null || e === null) {
    console.error('Event times are missing or invalid:', newTime);
    return { startDate: new Date(day), endDate: new Date(day) };
  }
  const startDate = new Date(day);
  startDate.setHours(Math.floor(s / 60), s % 60);
  const endDate = new Date(day);
  if (e < s) endDate.setDate(endDate.getDate() + 1);
  endDate.setHours(Math.floor(e / 60), e % 60);
  if (recurring?.toLowerCase() === 'weekdays') {
    const weekday = day.getDay();
    const skip = weekday === 6 ? 2 : weekday === 0 ? 1 : 0;
    startDate.setDate(startDate.getDate() + skip);
    endDate.setDate(endDate.getDate() + skip);
  }
  return { startDate, endDate };
}
