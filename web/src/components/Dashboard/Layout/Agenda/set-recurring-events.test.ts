import { afterAll, describe, expect, it } from 'vitest';
import type { EventType } from '../../../../js/types';
import { RECURRENCE_LIMITS, recurrenceKind, setRecurringEvents, type RecurrenceRange } from './set-recurring-events';

// A fixed zone with daylight saving: Berlin moves its clocks on 29 March and 25 October 2026. Set before the
// cases below are built, since they hold local times.
const zone = process.env.TZ;
process.env.TZ = 'Europe/Berlin';
afterAll(() => {
  process.env.TZ = zone;
});

/** A local date-time "YYYY-MM-DD HH:MM" as a Date. */
function at(text: string): Date {
  const [date, time] = text.split(' ');
  const [y, m, d] = date.split('-').map(Number);
  const [h, min] = time.split(':').map(Number);
  return new Date(y, m - 1, d, h, min);
}

const pad = (n: number) => String(n).padStart(2, '0');
/** An ISO date-time shown as its local "YYYY-MM-DD HH:MM". */
function local(iso: string | null | undefined): string {
  const d = new Date(iso!);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

function series(recurring: string | null, start: string, end: string): EventType {
  return { __typename: 'Event', id: 'series', title: 'Series', recurring, startDate: at(start).toISOString(), endDate: at(end).toISOString() };
}

/** The occurrences (the series itself left out) as [number, local start, local end]. */
function occurrences(event: EventType, range?: RecurrenceRange) {
  const [base, ...rest] = setRecurringEvents([event], range);
  expect(base).toBe(event);
  return rest.map((o) => [o.day ?? o.week ?? o.month, local(o.startDate), local(o.endDate)] as const);
}

const window = (from: string, to: string): RecurrenceRange => ({ from: at(from), to: at(to) });

describe('recurrence expansion', () => {
  // [what, repeat, series start, series end, range, expected count, expected first, expected last]
  type Case = [string, string, string, string, RecurrenceRange | undefined, number, [number, string, string], [number, string, string]];
  const cases: Case[] = [
    ['daily: 62 days on, the time of day kept', 'Daily', '2026-01-10 09:00', '2026-01-10 10:00', undefined, 62,
      [1, '2026-01-11 09:00', '2026-01-11 10:00'], [62, '2026-03-13 09:00', '2026-03-13 10:00']],
    ['weekly: 23 weeks on', 'Weekly', '2026-01-05 14:00', '2026-01-05 15:30', undefined, 23,
      [1, '2026-01-12 14:00', '2026-01-12 15:30'], [23, '2026-06-15 14:00', '2026-06-15 15:30']],
    ['monthly from 31 January: the last day of shorter months, 31 again where it exists', 'Monthly', '2027-01-31 10:00', '2027-01-31 11:00', undefined, 11,
      [1, '2027-02-28 10:00', '2027-02-28 11:00'], [11, '2027-12-31 10:00', '2027-12-31 11:00']],
    ['monthly from 31 January of a leap year: 29 February', 'Monthly', '2028-01-31 10:00', '2028-01-31 11:00', undefined, 11,
      [1, '2028-02-29 10:00', '2028-02-29 11:00'], [11, '2028-12-31 10:00', '2028-12-31 11:00']],
    ['monthly from 29 February, a year on: 28 February of the next year', 'Monthly', '2028-02-29 18:00', '2028-02-29 19:00',
      window('2029-02-01 00:00', '2029-02-28 23:59'), 1, [12, '2029-02-28 18:00', '2029-02-28 19:00'], [12, '2029-02-28 18:00', '2029-02-28 19:00']],
    ['weekdays from a Friday: Monday first, 45 of them in nine weeks', 'Weekdays', '2026-01-09 09:00', '2026-01-09 09:15', undefined, 45,
      [1, '2026-01-12 09:00', '2026-01-12 09:15'], [45, '2026-03-13 09:00', '2026-03-13 09:15']],
    ['daily across the spring clock change: still at 09:00', 'daily', '2026-03-27 09:00', '2026-03-27 09:30', window('2026-03-28 00:00', '2026-03-30 23:59'), 3,
      [1, '2026-03-28 09:00', '2026-03-28 09:30'], [3, '2026-03-30 09:00', '2026-03-30 09:30']],
    ['weekly across the autumn clock change: still at 08:00', 'WEEKLY', '2026-10-19 08:00', '2026-10-19 08:45', undefined, 23,
      [1, '2026-10-26 08:00', '2026-10-26 08:45'], [23, '2027-03-29 08:00', '2027-03-29 08:45']],
    ['daily, a series older than 62 days: today is in the window', 'Daily', '2025-11-01 09:00', '2025-11-01 09:30', window('2026-02-10 00:00', '2026-02-10 23:59'), 1,
      [101, '2026-02-10 09:00', '2026-02-10 09:30'], [101, '2026-02-10 09:00', '2026-02-10 09:30']],
    ['daily, a series older than 62 days, from now (08:00): today\'s meeting comes first', 'Daily', '2025-11-01 09:00', '2025-11-01 09:30', { from: at('2026-02-10 08:00') }, 62,
      [101, '2026-02-10 09:00', '2026-02-10 09:30'], [162, '2026-04-12 09:00', '2026-04-12 09:30']],
    ['daily, a series older than 62 days, from now (noon): today\'s is over, tomorrow\'s first', 'Daily', '2025-11-01 09:00', '2025-11-01 09:30', { from: at('2026-02-10 12:00') }, 62,
      [102, '2026-02-11 09:00', '2026-02-11 09:30'], [163, '2026-04-13 09:00', '2026-04-13 09:30']],
    ['daily from a year before, a month\'s window: every day of that month', 'Daily', '2025-02-20 07:00', '2025-02-20 07:30', window('2026-02-01 00:00', '2026-02-28 23:59'), 28,
      [346, '2026-02-01 07:00', '2026-02-01 07:30'], [373, '2026-02-28 07:00', '2026-02-28 07:30']],
    ['an occurrence still running at the window\'s start counts', 'Daily', '2026-01-01 23:00', '2026-01-02 01:00', window('2026-01-05 00:30', '2026-01-05 23:59'), 2,
      [3, '2026-01-04 23:00', '2026-01-05 01:00'], [4, '2026-01-05 23:00', '2026-01-06 01:00']],
    ['weekdays from long ago, a week\'s window that starts on a Saturday', 'Weekdays', '2025-06-02 09:00', '2025-06-02 10:00', window('2026-01-10 00:00', '2026-01-16 23:59'), 5,
      [160, '2026-01-12 09:00', '2026-01-12 10:00'], [164, '2026-01-16 09:00', '2026-01-16 10:00']],
    ['monthly from 31 March, a window in a later June', 'Monthly', '2026-03-31 12:00', '2026-03-31 13:00', window('2027-06-01 00:00', '2027-06-30 23:59'), 1,
      [15, '2027-06-30 12:00', '2027-06-30 13:00'], [15, '2027-06-30 12:00', '2027-06-30 13:00']],
  ];

  it.each(cases)('%s', (_what, repeat, start, end, range, count, first, last) => {
    const got = occurrences(series(repeat, start, end), range);
    expect(got).toHaveLength(count);
    expect(got[0]).toEqual(first);
    expect(got.at(-1)).toEqual(last);
  });

  it('keeps every occurrence whole: its own dates, the series id, its number, and the series dates', () => {
    const event = series('Monthly', '2027-01-31 10:00', '2027-01-31 11:00');
    const got = setRecurringEvents([event]).slice(1);
    expect(got.map((o) => local(o.startDate).slice(0, 10)).slice(0, 4)).toEqual(['2027-02-28', '2027-03-31', '2027-04-30', '2027-05-31']);
    for (const [i, o] of got.entries()) {
      expect(o).toMatchObject({ id: 'series', title: 'Series', month: i + 1, baseStartDate: event.startDate, baseEndDate: event.endDate });
      expect(o.day ?? o.week).toBeUndefined();
    }
  });

  it('makes no weekday occurrence on a weekend, and numbers them one after another', () => {
    const got = setRecurringEvents([series('Weekdays', '2026-03-25 09:00', '2026-03-25 09:15')]).slice(1);
    expect(got.map((o) => new Date(o.startDate!).getDay()).filter((d) => d === 0 || d === 6)).toEqual([]);
    expect(got.map((o) => o.day)).toEqual(Array.from({ length: RECURRENCE_LIMITS.weekdays }, (_, i) => i + 1));
  });

  it('keeps the length of an occurrence across a clock change (local hours, not a fixed count of milliseconds)', () => {
    const got = setRecurringEvents([series('Daily', '2026-03-28 09:00', '2026-03-28 09:30')], window('2026-03-29 00:00', '2026-03-29 23:59')).slice(1);
    expect(got).toHaveLength(1);
    expect(new Date(got[0].endDate!).getTime() - new Date(got[0].startDate!).getTime()).toBe(30 * 60_000);
    // 09:00 in summer time is 07:00 UTC, an hour earlier than the day before.
    expect(got[0].startDate).toBe('2026-03-29T07:00:00.000Z');
  });

  it('passes events that do not repeat unchanged, whatever their text', () => {
    const once = ['', 'None', 'No', 'Yearly', null].map((r, i) => ({ ...series(r, '2026-01-10 09:00', '2026-01-10 10:00'), id: `e${i}` }));
    expect(setRecurringEvents(once)).toEqual(once);
    expect(['DAILY', 'weekdays', 'Monthly', 'none', 'No'].map(recurrenceKind)).toEqual(['daily', 'weekdays', 'monthly', null, null]);
  });

  it('makes nothing of a series without dates, and nothing past the end of the range', () => {
    const undated = { __typename: 'Event' as const, id: 'x', recurring: 'Daily', startDate: null, endDate: 'not a date' };
    expect(setRecurringEvents([undated])).toEqual([undated]);
    expect(occurrences(series('Daily', '2026-01-10 09:00', '2026-01-10 10:00'), { to: at('2026-01-09 00:00') })).toEqual([]);
  });
});
