import type { Length } from '../../js/types';
import { TIME_UNITS } from '../../components/basics/menus/estimate/constants';

const MINUTES_PER = { week: 10080, day: 1440, hour: 60 } as const;

/** A number (a comma or a dot before its decimals) and the word after it. */
const AMOUNT = /(\d+(?:[.,]\d+)?)\s*([\p{L}]+)/gu;

/**
 * Reads an estimate typed in any of the supported languages ("1h 30m", "2,5 h", "3 días"): every number
 * followed by a unit word adds up; a word that is no unit adds nothing. The total is split into whole
 * weeks, days and hours and the rounded minutes left.
 */
export function convertTime(text: string): Required<Pick<Length, 'weeks' | 'days' | 'hours' | 'minutes'>> {
  let total = 0;
  for (const [, amount, word] of text.matchAll(AMOUNT)) {
    const unit = TIME_UNITS.get(word.toLowerCase());
    if (unit) total += Number(amount.replace(',', '.')) * unit;
  }
  const weeks = Math.floor(total / MINUTES_PER.week);
  let rest = total - weeks * MINUTES_PER.week;
  const days = Math.floor(rest / MINUTES_PER.day);
  rest -= days * MINUTES_PER.day;
  const hours = Math.floor(rest / MINUTES_PER.hour);
  rest -= hours * MINUTES_PER.hour;
  return { weeks, days, hours, minutes: Math.round(rest) };
}

/** An estimate as text ("1 week 2 days 30 min"); empty when nothing is set. */
export function formatEstimate(length: Length | null | undefined): string {
  if (!length) return '';
  const part = (n: number | null | undefined, word: string, plural = true) =>
    n && n > 0 ? `${n} ${word}${plural && n !== 1 ? 's' : ''}` : '';
  return [part(length.weeks, 'week'), part(length.days, 'day'), part(length.hours, 'hour'), part(length.minutes, 'min', false)]
    .filter(Boolean)
    .join(' ');
}
