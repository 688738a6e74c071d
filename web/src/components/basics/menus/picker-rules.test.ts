import { describe, expect, it } from 'vitest';
import { taskChangeVariables } from '../../../hooks/tasks/task-change';
import { quickDates, recurrenceVariables, takeAmount } from './due-date';
import { estimateChoices } from './EstimateDropdown';
import { matchUsers, shownAssignees } from './UsersDropdown';

describe('estimate choices', () => {
  it.each([
    ['', 'default', ['1h', '1d', '1w']],
    ['3', 'number', ['3h', '3d', '3w']],
    ['1,5', 'number', ['1.5h', '1.5d', '1.5w']],
    ['2h 10m', null, ['2h 10m']],
    ['1.', null, ['1.']],
  ])('%j offers %s %j', (text, label, entries) => {
    expect(estimateChoices(text)).toEqual({ label, entries });
  });
});

describe('quick dates', () => {
  // 2026-06-13 is a Saturday, 2026-06-14 a Sunday, 2026-06-10 a Wednesday.
  const at = (day: number) => new Date(2026, 5, day, 15, 42);
  const day = (d: Date) => [d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes()];

  it.each([
    ['Saturday', 13, { today: 13, tomorrow: 14, thisWeekend: 13, nextWeek: 15, nextWeekend: 20 }],
    ['Sunday', 14, { today: 14, tomorrow: 15, thisWeekend: 20, nextWeek: 22, nextWeekend: 27 }],
    ['Wednesday', 10, { today: 10, tomorrow: 11, thisWeekend: 13, nextWeek: 15, nextWeekend: 20 }],
  ])('on a %s', (_name, today, expected) => {
    const q = quickDates(at(today));
    for (const [key, date] of Object.entries(expected)) expect(day(q[key as keyof typeof q])).toEqual([6, date, 15, 42]);
  });
});

describe('recurrence', () => {
  it.each([
    [true, 'days', 3, { recurrentFrequency: 'days', recurrentAmount: 3 }],
    [true, 'Weekly', 1, { recurrentFrequency: 'Weekly', recurrentAmount: 1 }],
    [true, 'Monthly', 2, { recurrentFrequency: 'Monthly', recurrentAmount: 2 }],
    [true, 'Yearly', 1, { recurrentFrequency: 'Yearly', recurrentAmount: 1 }],
    [false, 'Weekly', 4, { recurrentFrequency: null, recurrentAmount: null }],
  ] as const)('repeating %s every %s × %s sends %j', (repeating, unit, amount, sent) => {
    expect(recurrenceVariables(repeating, unit, amount)).toEqual(sent);
  });

  it.each([
    ['4', 2, 4],
    ['12', 2, 12],
    ['0', 2, 2],
    ['-3', 2, 2],
    ['1.5', 2, 2],
    ['', 2, 2],
    ['x', 2, 2],
  ])('typing %j over %d keeps %d', (text, old, kept) => {
    expect(takeAmount(text, old)).toBe(kept);
  });
});

describe('assignees', () => {
  const people = [
    { id: '1', firstname: 'Dana', lastname: 'Demo' },
    { id: '2', firstname: 'Alex', lastname: 'Rivera' },
    { id: '3', firstname: null, lastname: null, email: 'guest@x.test' },
  ];

  it('finds members by first and last name together, in any case', () => {
    expect(matchUsers(people, 'x RI').map((u) => u.id)).toEqual(['2']);
    expect(matchUsers(people, 'DEMO').map((u) => u.id)).toEqual(['1']);
    expect(matchUsers(people, '  ').map((u) => u.id)).toEqual(['1', '2', '3']);
  });

  it('shows the first ones with a picture up to the limit, and counts every assignee past the limit', () => {
    const face = (id: string) => ({ id, profileImg: `https://pictures.test/${id}.png` });
    const plain = (id: string) => ({ id, profileImg: null });
    const five = [face('a'), plain('b'), face('c'), face('d'), face('e')];
    expect(shownAssignees(five, 3)).toEqual({ shown: [face('a'), face('c'), face('d')], more: 2 });
    expect(shownAssignees([plain('a'), face('b')], 3)).toEqual({ shown: [face('b')], more: 0 });
    expect(shownAssignees([plain('a'), plain('b')], 3)).toEqual({ shown: [], more: 0 });
  });
});

describe('a picker change as update variables', () => {
  it.each([
    [{ priority: null }, { priority: null }],
    [{ priority: 2 }, { priority: 2 }],
    [{ length: { __typename: 'Length', weeks: 0, days: 1, hours: 2, minutes: 0 } }, { length: { weeks: 0, days: 1, hours: 2, minutes: 0 } }],
    [{ deadline: null, recurrentFrequency: null, recurrentAmount: null }, { deadline: null, recurrentFrequency: null, recurrentAmount: null }],
    [{ deadline: new Date(Date.UTC(2026, 0, 2)) }, { deadline: '2026-01-02T00:00:00.000Z' }],
    [{ tags: [{ id: 't1', name: 'bug' }, { id: 't2' }] }, { tags: ['t1', 't2'] }],
    [{ sprint: { id: 'l1', name: 'Sprint' } }, { sprint: 'l1' }],
    [{ sprint: null }, { sprint: null }],
    [{ users: [{ id: 'u1' }] }, { users: ['u1'] }],
  ])('%j sends %j', (change, sent) => {
    expect(taskChangeVariables('t', change as never)).toEqual({ id: 't', ...sent });
  });
});
