import type { EventType } from '../../../../js/types';

/** How many occurrences a series makes, counted from the first one that is wanted. */
export const RECURRENCE_LIMITS = { daily: 62, weekdays: 45, weekly: 23, monthly: 11 } as const;

export type RecurrenceKind = keyof typeof RECURRENCE_LIMITS;

/** The kind of a series; older records spell it in any casing, and anything else ("", "None", "No") repeats nothing. */
export function recurrenceKind(recurring: unknown): RecurrenceKind | null {
  const kind = typeof recurring === 'string' ? recurring.toLowerCase() : '';
  return Object.hasOwn(RECURRENCE_LIMITS, kind) ? (kind as RecurrenceKind) : null;
}

/** The part of time the occurrences are wanted for; an open side is unbounded. */
export interface RecurrenceRange {
  from?: Date | null;
  to?: Date | null;
  /** At most this many occurrences of each series (never more than its limit). */
  count?: number;
}

const DAY_MS = 86_400_000;
const NUMBER_FIELD = { daily: 'day', weekdays: 'day', weekly: 'week', monthly: 'month' } as const;

// Local calendar arithmetic: the time of day stays across daylight-saving changes.
function addDays(date: Date, days: number): Date {
  const next = new Date(date);
  next.setDate(next.getDate() + days);
  return next;
}

/** Moved by whole months; a day the target month lacks becomes its last day (31 January + 1 = 28 or 29 February). */
function addMonths(date: Date, months: number): Date {
  const next = new Date(date);
  const day = date.getDate();
  next.setDate(1);
  next.setMonth(next.getMonth() + months);
  const last = new Date(next.getFullYear(), next.getMonth() + 1, 0).getDate();
  next.setDate(Math.min(day, last));
  return next;
}

const isWeekend = (weekday: number) => weekday === 0 || weekday === 6;

/** Days from the series' start to its n-th weekday after it: any seven days in a row hold five weekdays. */
function weekdayOffset(startWeekday: number, n: number): number {
  const weeks = Math.floor((n - 1) / 5);
  let offset = weeks * 7;
  let count = weeks * 5;
  for (;;) {
    offset++;
    if (!isWeekend((startWeekday + offset) % 7) && ++count === n) return offset;
  }
}

function shift(kind: RecurrenceKind, date: Date, n: number, startWeekday: number): Date {
  switch (kind) {
    case 'daily':
      return addDays(date, n);
    case 'weekly':
      return addDays(date, 7 * n);
    case 'weekdays':
      return addDays(date, weekdayOffset(startWeekday, n));
    case 'monthly':
      return addMonths(date, n);
  }
}

/** A first guess of the occurrence that ends at `from`; corrected step by step afterwards. */
function guessNumber(kind: RecurrenceKind, end: Date, from: Date): number {
  const days = (from.getTime() - end.getTime()) / DAY_MS;
  switch (kind) {
    case 'daily':
      return Math.floor(days);
    case 'weekly':
      return Math.floor(days / 7);
    case 'weekdays':
      return Math.floor((days * 5) / 7) - 1;
    case 'monthly':
      return (from.getFullYear() - end.getFullYear()) * 12 + from.getMonth() - end.getMonth() - 1;
  }
}

function toDate(value: unknown): Date | null {
  if (value instanceof Date) return value;
  if (typeof value !== 'string' && typeof value !== 'number') return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/**
 * Every event, each series followed by its occurrences. Occurrences start with the first one that has not ended
 * before `range.from` (so an old series still reaches the window, and "now" gives the next ones) and stop after the
 * series' limit or past `range.to`. An occurrence is a copy of the series (same id) with its own dates, its number
 * in the series (`day`, `week` or `month`) and the series' dates as `baseStartDate` and `baseEndDate`.
 */
export function setRecurringEvents<T extends EventType>(events: readonly T[], range: RecurrenceRange = {}): T[] {
  const out: T[] = [];
  for (const event of events) {
    out.push(event);
    const kind = recurrenceKind(event.recurring);
    const start = toDate(event.startDate);
    const end = toDate(event.endDate);
    if (!kind || !start || !end) continue;

    const weekday = start.getDay();
    const endOf = (n: number) => shift(kind, end, n, weekday);
    let first = 1;
    const from = range.from;
    if (from && end < from) {
      first = Math.max(1, guessNumber(kind, end, from));
      while (first > 1 && endOf(first - 1) >= from) first--;
      while (endOf(first) < from) first++;
    }

    const field = NUMBER_FIELD[kind];
    const count = Math.min(range.count ?? Infinity, RECURRENCE_LIMITS[kind]);
    for (let n = first; n < first + count; n++) {
      const occurrenceStart = shift(kind, start, n, weekday);
      if (range.to && occurrenceStart > range.to) break;
      out.push({
        ...event,
        startDate: occurrenceStart.toISOString(),
        endDate: endOf(n).toISOString(),
        baseStartDate: event.startDate ?? undefined,
        baseEndDate: event.endDate ?? undefined,
        [field]: n,
      });
    }
  }
  return out;
}
