import { afterEach, describe, expect, it, vi } from 'vitest';
import { calculateStartEndDates, durationText, fromMinutes, initialTime, spanMinutes, toMinutes, withEnd, withStart } from './date-utils';

describe('times of day', () => {
  it.each([
    ['09:05', 545],
    ['0:00', 0],
    ['23:59', 1439],
    ['24:00', null],
    ['10:60', null],
    ['1000', null],
    ['ab:cd', null],
    ['', null],
    [undefined, null],
  ])('%s is %s minutes', (text, minutes) => expect(toMinutes(text)).toBe(minutes));

  it.each([
    [0, '00:00'],
    [1439, '23:59'],
    [1440 + 60, '01:00'],
    [-15, '23:45'],
  ])('%i minutes read %s', (minutes, text) => expect(fromMinutes(minutes)).toBe(text));
});

describe('time picker', () => {
  // [what, times, new start, times after]
  it.each([
    ['a start before the end keeps the end', ['09:00', '10:00'], '08:30', ['08:30', '10:00']],
    ['a start at the end moves the end an hour on', ['09:00', '10:00'], '10:00', ['10:00', '11:00']],
    ['a start after the end moves the end an hour on', ['09:00', '10:00'], '14:10', ['14:10', '15:10']],
    ['past midnight the end wraps to the next day', ['09:00', '10:00'], '23:30', ['23:30', '00:30']],
    ['an empty end is an hour after the start', ['', ''], '09:00', ['09:00', '10:00']],
    ['an invalid start changes nothing', ['09:00', '10:00'], '9', ['09:00', '10:00']],
  ] as const)('start: %s', (_what, times, start, after) => expect(withStart(times, start)).toEqual(after));

  // [what, times, new end, times after (null: refused)]
  it.each([
    ['a later end', ['09:00', '10:00'], '11:15', ['09:00', '11:15']],
    ['an end before the start is refused', ['22:00', '23:00'], '01:00', null],
    ['an end equal to the start is refused', ['09:00', '10:00'], '09:00', null],
    ['a wrapped end may move later the same night', ['23:30', '00:30'], '23:45', ['23:30', '23:45']],
    ['an invalid end is refused', ['09:00', '10:00'], '', null],
  ] as const)('end: %s', (_what, times, end, after) => expect(withEnd(times, end)).toEqual(after));

  it.each([
    ['09:00', '10:30', 90, '1h 30m'],
    ['09:00', '11:00', 120, '2h'],
    ['09:00', '09:45', 45, '45m'],
    ['22:00', '01:00', 180, '3h'],
    ['23:50', '00:05', 15, '15m'],
  ])('%s to %s lasts %i minutes: %s', (start, end, minutes, text) => {
    expect(spanMinutes(start, end)).toBe(minutes);
    expect(durationText(minutes)).toBe(text);
  });
});

describe('initialTime', () => {
  // [now, proposed times]
  it.each([
    [[10, 50], ['11:00', '11:15']],
    [[10, 0], ['10:15', '10:30']],
    [[10, 14, 59], ['10:15', '10:30']],
    [[10, 15], ['10:30', '10:45']],
    [[10, 44], ['10:45', '11:00']],
    [[23, 50], ['00:00', '00:15']],
  ] as const)('at %j proposes %j', ([h, m, sec = 0], times) => {
    expect(initialTime(null, new Date(2026, 2, 10, h, m, sec))).toEqual(times);
  });

  it("takes an event's own times", () => {
    const event = { startDate: new Date(2026, 2, 10, 22, 0).toISOString(), endDate: new Date(2026, 2, 11, 1, 0).toISOString() };
    expect(initialTime(event)).toEqual(['22:00', '01:00']);
  });
});

describe('calculateStartEndDates', () => {
  afterEach(() => vi.restoreAllMocks());

  // [what, date, times, repeat, start, end]
  it.each([
    ['a day event', new Date(2026, 2, 10), ['09:00', '10:30'], '', new Date(2026, 2, 10, 9), new Date(2026, 2, 10, 10, 30)],
    ['an overnight event ends the next day', new Date(2026, 2, 10), ['22:00', '01:00'], '', new Date(2026, 2, 10, 22), new Date(2026, 2, 11, 1)],
    ['across the end of a month', new Date(2026, 1, 28), ['23:00', '00:30'], '', new Date(2026, 1, 28, 23), new Date(2026, 2, 1, 0, 30)],
    ['"Weekdays" on a Saturday starts on Monday', new Date(2026, 2, 14), ['23:00', '01:00'], 'Weekdays', new Date(2026, 2, 16, 23), new Date(2026, 2, 17, 1)],
    ['"Weekdays" on a Sunday starts on Monday', new Date(2026, 2, 15, 18), ['09:00', '10:00'], 'Weekdays', new Date(2026, 2, 16, 9), new Date(2026, 2, 16, 10)],
    ['"Weekly" on a Saturday stays', new Date(2026, 2, 14), ['09:00', '10:00'], 'Weekly', new Date(2026, 2, 14, 9), new Date(2026, 2, 14, 10)],
  ] as const)('%s', (_what, date, times, recurring, start, end) => {
    expect(calculateStartEndDates({ newDate: date, newTime: times, recurring })).toEqual({ startDate: start, endDate: end });
  });

  it.each([[['09:00']], [['0900', '1000']], [['ab:cd', '10:00']], [null]])('falls back to midnight for the times %j', (times) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const midnight = new Date(2026, 2, 10);
    expect(calculateStartEndDates({ newDate: new Date(2026, 2, 10, 15), newTime: times })).toEqual({ startDate: midnight, endDate: midnight });
    expect(error).toHaveBeenCalled();
  });
});
