import { afterAll, describe, expect, it } from 'vitest';
import { initialPeriod, periodStart, type Period } from './periods';

// A zone with summer time, so that a period across its change still starts at local midnight.
const zone = process.env.TZ;
process.env.TZ = 'Europe/Berlin';
afterAll(() => {
  process.env.TZ = zone;
});

const local = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min);
const day = (date: Date) => [date.getFullYear(), date.getMonth() + 1, date.getDate(), date.getHours(), date.getMinutes()];

describe('periodStart', () => {
  it.each<[string, Exclude<Period, 'custom'>, Date, [number, number, number]]>([
    ['a month back from 31 March rolls over to 3 March', 'month', local(2025, 3, 31, 15, 20), [2025, 3, 3]],
    ['a month back from 31 March in a leap year rolls over to 2 March', 'month', local(2024, 3, 31, 9), [2024, 3, 2]],
    ['a month back from 30 March in a leap year rolls over to 1 March', 'month', local(2024, 3, 30), [2024, 3, 1]],
    ['a month back from 29 March in a leap year is 29 February', 'month', local(2024, 3, 29), [2024, 2, 29]],
    ['a month back from 31 May rolls over from 31 April to 1 May', 'month', local(2025, 5, 31), [2025, 5, 1]],
    ['a month back from 15 January is in the year before', 'month', local(2025, 1, 15), [2024, 12, 15]],
    ['a month back from 31 January is 31 December', 'month', local(2025, 1, 31), [2024, 12, 31]],
    ['three months back from 31 May rolls over to 3 March', '3months', local(2025, 5, 31), [2025, 3, 3]],
    ['three months back from 31 May in a leap year rolls over to 2 March', '3months', local(2024, 5, 31), [2024, 3, 2]],
    ['three months back from 30 November is 30 August', '3months', local(2025, 11, 30), [2025, 8, 30]],
    ['three months back from 31 January is 31 October', '3months', local(2025, 1, 31), [2024, 10, 31]],
    ['a year back from 29 February rolls over to 1 March', 'year', local(2024, 2, 29), [2023, 3, 1]],
    ['a year back from 28 February 2025 is 28 February 2024', 'year', local(2025, 2, 28), [2024, 2, 28]],
    ['a day back from 1 March is 28 February', 'day', local(2025, 3, 1), [2025, 2, 28]],
    ['a day back from 1 March in a leap year is 29 February', 'day', local(2024, 3, 1), [2024, 2, 29]],
    ['a day back from 1 January is New Year\'s Eve', 'day', local(2025, 1, 1, 0, 5), [2024, 12, 31]],
    ['a week back across the end of February', 'week', local(2024, 3, 3), [2024, 2, 25]],
    ['a week back across the change to summer time', 'week', local(2025, 4, 2, 0, 30), [2025, 3, 26]],
    ['two weeks back across the year', '2weeks', local(2025, 1, 10), [2024, 12, 27]],
  ])('%s', (_name, period, now, [y, m, d]) => {
    expect(day(periodStart(period, now))).toEqual([y, m, d, 0, 0]);
  });
});

describe('initialPeriod', () => {
  it('is exactly seven times 24 hours, ending now, as the week', () => {
    // Across the change to summer time the start is 01:00 local, not midnight.
    const now = local(2025, 4, 2, 0, 0);
    const { period, start, end } = initialPeriod(now);
    expect(period).toBe('week');
    expect(end).toBe(now);
    expect(now.getTime() - start.getTime()).toBe(7 * 24 * 3600 * 1000);
    expect(day(start)).toEqual([2025, 3, 25, 23, 0]);
  });
});
