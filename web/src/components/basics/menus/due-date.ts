// The due-date picker's rules: quick dates and the recurrence a choice sends.

export type RecurrenceUnit = 'days' | 'Weekly' | 'Monthly' | 'Yearly';

/** The units offered, with their text keys. */
export const RECURRENCE_UNITS: readonly { value: RecurrenceUnit; key: string }[] = [
  { value: 'days', key: 'duedate.days' },
  { value: 'Weekly', key: 'duedate.weeks' },
  { value: 'Monthly', key: 'duedate.months' },
  { value: 'Yearly', key: 'duedate.years' },
];

const plusDays = (now: Date, days: number) => {
  const d = new Date(now);
  d.setDate(d.getDate() + days);
  return d;
};

/** The quick choices, each keeping the current time of day (weekdays from 0, Sunday, to 6, Saturday). */
export function quickDates(now: Date = new Date()) {
  const weekday = now.getDay();
  return {
    today: plusDays(now, 0),
    tomorrow: plusDays(now, 1),
    thisWeekend: plusDays(now, 6 - weekday),
    nextWeek: plusDays(now, 7 - weekday + 1),
    nextWeekend: plusDays(now, 7 - weekday + 6),
  };
}

/** An amount typed in the recurrence view: only a whole number above 0 is taken; else the old one stays. */
export function takeAmount(text: string, old: number): number {
  if (!/^\d+$/.test(text.trim())) return old;
  const n = Number(text.trim());
  return n > 0 ? n : old;
}

/** What "Save" sends: the unit and amount while repeating, both null when not. */
export function recurrenceVariables(repeating: boolean, unit: RecurrenceUnit, amount: number) {
  return repeating
    ? { recurrentFrequency: unit as string | null, recurrentAmount: amount as number | null }
    : { recurrentFrequency: null, recurrentAmount: null };
}
