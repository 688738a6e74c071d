export type Period = 'day' | 'week' | '2weeks' | 'month' | '3months' | 'year' | 'custom';

/** The pills that set a period, in their order, with their texts. */
export const PERIOD_PILLS: readonly { period: Exclude<Period, 'custom'>; key: string; text: string }[] = [
  { period: 'day', key: 'time.lastday', text: 'Last Day' },
  { period: 'week', key: 'time.lastweek', text: 'Last Week' },
  { period: '2weeks', key: 'time.last2weeks', text: 'Last 2 Weeks' },
  { period: 'month', key: 'time.lastmonth', text: 'Last Month' },
  { period: '3months', key: 'time.last3months', text: 'Last 3 Months' },
  { period: 'year', key: 'time.lastyear', text: 'Last Year' },
];

const WEEK_MS = 7 * 24 * 60 * 60 * 1000;

/** The period the tab opens with: exactly seven times 24 hours back from now. */
export function initialPeriod(now: Date = new Date()): { period: Period; start: Date; end: Date } {
  return { period: 'week', start: new Date(now.getTime() - WEEK_MS), end: now };
}

/**
 * Local midnight of the pill's first day. Months and years keep the day number; a day the earlier month lacks
 * rolls over into the next month (31 March, a month back, is 3 March, or 2 March in a leap year), which the
 * date constructor does by itself.
 */
export function periodStart(period: Exclude<Period, 'custom'>, now: Date = new Date()): Date {
  const [y, m, d] = [now.getFullYear(), now.getMonth(), now.getDate()];
  switch (period) {
    case 'day':
      return new Date(y, m, d - 1);
    case 'week':
      return new Date(y, m, d - 7);
    case '2weeks':
      return new Date(y, m, d - 14);
    case 'month':
      return new Date(y, m - 1, d);
    case '3months':
      return new Date(y, m - 3, d);
    case 'year':
      return new Date(y - 1, m, d);
  }
}
