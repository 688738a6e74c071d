import { describe, expect, it } from 'vitest';
import { convertTime, formatEstimate } from './convert-time';

const est = (weeks: number, days: number, hours: number, minutes: number) => ({ weeks, days, hours, minutes });

describe('convertTime', () => {
  it.each([
    ['1h 30m', est(0, 0, 1, 30)],
    ['2,5 h', est(0, 0, 2, 30)],
    ['1.5h', est(0, 0, 1, 30)],
    ['3 días', est(0, 3, 0, 0)],
    ['1 mês', est(4, 2, 0, 0)],
    ['90 minutes', est(0, 0, 1, 30)],
    ['2 Wochen 1 Tag', est(2, 1, 0, 0)],
    ['1 année', est(52, 1, 0, 0)],
    ['3 ore 15 minuti', est(0, 0, 3, 15)],
    ['1w2d', est(1, 2, 0, 0)],
    ['0.1 h', est(0, 0, 0, 6)],
    ['10 parsecs', est(0, 0, 0, 0)],
    ['soon', est(0, 0, 0, 0)],
    ['5', est(0, 0, 0, 0)],
    ['', est(0, 0, 0, 0)],
    ['2 hours and 5 parsecs', est(0, 0, 2, 0)],
  ])('%j is %j', (text, expected) => {
    expect(convertTime(text)).toEqual(expected);
  });
});

describe('formatEstimate', () => {
  it.each([
    [est(1, 2, 1, 30), '1 week 2 days 1 hour 30 min'],
    [est(2, 1, 0, 0), '2 weeks 1 day'],
    [est(0, 0, 3, 0), '3 hours'],
    [est(0, 0, 0, 1), '1 min'],
    [est(0, 0, 0, 0), ''],
    [null, ''],
  ])('%j reads %j', (length, text) => {
    expect(formatEstimate(length)).toBe(text);
  });
});
