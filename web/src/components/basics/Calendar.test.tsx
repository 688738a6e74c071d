import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CALENDAR_ITEM_COLORS as C } from '../../hooks/events/calendar-colors';
import { Calendar, daysInMonth, dotsByDay, leadingBlanks, shiftMonth } from './Calendar';

describe('month arithmetic', () => {
  it.each([
    ['June 2025 begins on a Sunday', 2025, 5, 6],
    ['September 2025 begins on a Monday', 2025, 8, 0],
    ['January 2026 begins on a Thursday', 2026, 0, 3],
  ])('%s', (_name, year, month, blanks) => expect(leadingBlanks(year, month)).toBe(blanks));

  it.each([
    [2024, 29],
    [2025, 28],
    [1900, 28],
    [2000, 29],
  ])('February %i has %i days', (year, days) => expect(daysInMonth(year, 1)).toBe(days));

  it.each([
    ['31 March back to the end of February', new Date(2025, 2, 31, 9, 30), -1, new Date(2025, 1, 28, 9, 30)],
    ['31 March 2024 back to 29 February', new Date(2024, 2, 31), -1, new Date(2024, 1, 29)],
    ['31 January on to February', new Date(2025, 0, 31), 1, new Date(2025, 1, 28)],
    ['15 December on to January', new Date(2025, 11, 15), 1, new Date(2026, 0, 15)],
  ])('%s', (_name, from, by, to) => expect(shiftMonth(from, by)).toEqual(to));
});

describe('dots', () => {
  it('shows one dot per kind, in order of first appearance, at most four', () => {
    const at = (d: number, h = 10) => new Date(2025, 5, d, h).toISOString();
    const dots = dotsByDay(
      [
        { start: at(3), calendar: 'tasks' },
        { startDate: at(3), type: 'Meeting' },
        { startDate: at(3, 12), type: 'MEETING' },
        { startDate: at(3), type: 'event' },
        { start: at(4), calendar: 'work' },
        { start: at(4), calendar: 'home' },
        { start: at(4), calendar: 'a' },
        { start: at(4), calendar: 'b' },
        { start: at(4), calendar: 'c' },
        { start: new Date(2025, 6, 1).toISOString(), calendar: 'tasks' },
      ],
      [{ id: 'work', backgroundColor: '#123456' } as never],
      2025,
      5,
    );
    expect(dots.get(3)).toEqual([C.tasks, C.meeting, C.event]);
    expect(dots.get(4)).toEqual(['#123456', '#999', '#999', '#999']);
    expect(dots.size).toBe(2);
  });
});

describe('Calendar', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 5, 18, 15));
  });
  afterEach(() => vi.useRealTimers());

  it('marks today and the chosen day, fades the past, and picks a day', () => {
    const setDate = vi.fn();
    render(<Calendar date={new Date(2025, 5, 10)} setDate={setDate} />);
    expect(screen.getByTestId('calendar-month')).toHaveTextContent('Jun 2025');
    const day = (d: number) => document.querySelector(`[data-day="${d}"]`)!;
    expect(document.querySelectorAll('[data-blank]')).toHaveLength(6);
    expect(day(18)).toHaveAttribute('data-today');
    expect(day(18)).not.toHaveAttribute('data-past');
    expect(day(10)).toHaveAttribute('data-chosen');
    expect(day(10)).not.toHaveAttribute('data-past');
    expect(day(17)).toHaveAttribute('data-past');
    expect(day(19)).not.toHaveAttribute('data-past');
    fireEvent.click(day(21));
    expect(setDate).toHaveBeenCalledWith(new Date(2025, 5, 21));
  });

  it('moves by month, choosing the day when asked to, and clears', () => {
    const setDate = vi.fn();
    render(<Calendar date={new Date(2025, 2, 31)} setDate={setDate} selectOnNavigate enableClearButton />);
    fireEvent.click(screen.getByTestId('calendar-prev'));
    expect(screen.getByTestId('calendar-month')).toHaveTextContent('Feb 2025');
    expect(setDate).toHaveBeenLastCalledWith(new Date(2025, 1, 28));
    fireEvent.click(screen.getByTestId('calendar-clear'));
    expect(setDate).toHaveBeenLastCalledWith(undefined);
  });

  it('shows no chosen day for none, and today\'s month', () => {
    render(<Calendar date={null} setDate={() => {}} />);
    expect(document.querySelector('[data-chosen]')).toBeNull();
    expect(screen.getByTestId('calendar-month')).toHaveTextContent('Jun 2025');
    expect(screen.queryByTestId('calendar-clear')).toBeNull();
  });

  // [month shown, blanks before day 1, days drawn]; the clock stands in June 2025 (a common year).
  it.each([
    ['February 2024, a leap year', new Date(2024, 1, 10), 3, 29],
    ['February 2025', new Date(2025, 1, 10), 5, 28],
    ['April 2025', new Date(2025, 3, 10), 1, 30],
    ['June 2025, starting on a Sunday', new Date(2025, 5, 10), 6, 30],
    ['September 2025, starting on a Monday', new Date(2025, 8, 10), 0, 30],
    ['December 2025', new Date(2025, 11, 10), 0, 31],
  ])('draws %s', (_name, date, blanks, days) => {
    render(<Calendar date={date} setDate={() => {}} />);
    expect(document.querySelectorAll('[data-blank]')).toHaveLength(blanks);
    expect(document.querySelectorAll('[data-day]')).toHaveLength(days);
  });

  it('draws February 2028 with 29 days and February 2029 with 28 while the clock stands in a leap year', () => {
    vi.setSystemTime(new Date(2028, 5, 1));
    const setDate = vi.fn();
    render(<Calendar date={new Date(2028, 1, 10)} setDate={setDate} selectOnNavigate />);
    expect(document.querySelectorAll('[data-day]')).toHaveLength(29);
    for (let i = 0; i < 12; i++) fireEvent.click(screen.getByTestId('calendar-next'));
    expect(screen.getByTestId('calendar-month')).toHaveTextContent('Feb 2029');
    expect(document.querySelectorAll('[data-day]')).toHaveLength(28);
  });
});
