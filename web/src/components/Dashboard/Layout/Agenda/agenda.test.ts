import { describe, expect, it } from 'vitest';
import type { Task } from '../../../../js/types';
import { dayItems, eventPeople, isAllDay, isPastItem, itemKind, monthWindow, quickTaskPositions, rowActions, type AgendaItem } from './agenda';

const ME = 'me';
// Tuesday 10 March 2026, 10:00 local time.
const NOW = new Date(2026, 2, 10, 10).getTime();
const at = (day: number, hour: number, minute = 0) => new Date(2026, 2, day, hour, minute).toISOString();
const ids = (...xs: string[]) => xs.map((id) => ({ id }));

const event = (fields: Partial<AgendaItem> = {}): AgendaItem => ({
  id: 'e1',
  title: 'Event',
  type: 'Event',
  startDate: at(10, 14),
  endDate: at(10, 15),
  author: { id: 'alex' },
  usersInvited: [],
  usersAccepted: [],
  usersRejected: [],
  ...fields,
});
const external = (fields: Partial<AgendaItem> = {}): AgendaItem => ({ title: 'Dentist', start: at(10, 9), end: at(10, 10), calendar: 'cal1', location: '', ...fields });
const deadline = (fields: Partial<AgendaItem> = {}): AgendaItem => ({ title: 'Ship it', start: at(9, 12), end: at(9, 12), calendar: 'tasks', location: 't1', ...fields });

describe('the day', () => {
  it('is a month window from its first day to the last moment of its last', () => {
    expect(monthWindow(new Date(2026, 1, 14, 15))).toEqual({ startDate: new Date(2026, 1, 1), endDate: new Date(2026, 1, 28, 23, 59, 59, 999) });
  });

  it("lists the items that start on the day, earliest first, whether events, deadlines or external items", () => {
    const items = [
      event({ title: 'Afternoon' }),
      external({ title: 'Morning', start: at(10, 8) }),
      deadline({ title: 'Noon', start: at(10, 12), end: at(10, 12) }),
      event({ title: 'Yesterday into today', startDate: at(9, 22), endDate: at(10, 1) }),
      event({ title: 'Tomorrow', startDate: at(11, 9), endDate: at(11, 10) }),
    ];
    expect(dayItems(items, new Date(2026, 2, 10)).map((i) => i.title)).toEqual(['Morning', 'Noon', 'Afternoon']);
  });

  // [what, item, kind, all day]
  it.each([
    ['an external item overnight is all day', external({ start: at(10, 22), end: at(11, 2) }), 'external', true],
    ['an own event overnight shows its times', event({ startDate: at(10, 22), endDate: at(11, 2) }), 'event', false],
    ['an external item within a day', external(), 'external', false],
    ['a meeting in any casing', event({ type: 'MEETING' }), 'meeting', false],
    ['a task deadline', deadline(), 'tasks', false],
  ])('%s', (_what, item, kind, allDay) => {
    expect(itemKind(item)).toBe(kind);
    expect(isAllDay(item)).toBe(allDay);
  });
});

describe('a row', () => {
  // [what, item, past]
  it.each([
    ['a meeting that ended yesterday is past', event({ type: 'Meeting', startDate: at(9, 9), endDate: at(9, 10) }), true],
    ['one that ended earlier today is not', event({ startDate: at(10, 8), endDate: at(10, 9) }), false],
    ['a deadline of yesterday is not', deadline(), false],
  ])('%s', (_what, item, past) => expect(isPastItem(item, NOW)).toBe(past));

  it('lists the author and the accepted, then the invited, then who declined, each once', () => {
    const item = event({ author: { id: 'alex' }, usersAccepted: ids('sam', 'alex'), usersInvited: ids('me', 'sam'), usersRejected: ids('priya') });
    expect(eventPeople(item).map(({ user, status }) => `${user.id}:${status}`)).toEqual(['alex:accepted', 'sam:accepted', 'me:invited', 'priya:rejected']);
  });

  // [what, item, actions]
  it.each([
    ['an invitation: accept or reject', event({ usersInvited: ids(ME) }), { answer: { reject: true }, replied: null, join: null }],
    ['an invitation the user declined before: accept only', event({ usersInvited: ids(ME), usersRejected: ids(ME) }), { answer: { reject: false }, replied: null, join: null }],
    ['an accepted event: yes', event({ usersAccepted: ids(ME) }), { answer: null, replied: 'yes', join: null }],
    ['a declined event: no', event({ usersRejected: ids(ME) }), { answer: null, replied: 'no', join: null }],
    ['the author: nothing to answer', event({ author: { id: ME } }), { answer: null, replied: null, join: null }],
    ["an accepted meeting joins its room", event({ type: 'Meeting', meet: { id: 'room1' }, usersAccepted: ids(ME) }), { answer: null, replied: 'yes', join: { room: 'room1' } }],
    ["the author's meeting joins its room", event({ type: 'meeting', meet: { id: 'room1' }, author: { id: ME } }), { answer: null, replied: null, join: { room: 'room1' } }],
    ['an invited meeting does not join yet', event({ type: 'Meeting', meet: { id: 'room1' }, usersInvited: ids(ME) }), { answer: { reject: true }, replied: null, join: null }],
    ['an external item with one address joins it', external({ location: 'https://meet.example/abc' }), { answer: null, replied: null, join: { address: 'https://meet.example/abc' } }],
    ['an external item whose address hides in a javascript: text does not', external({ location: 'javascript:x//https://meet.example/abc' }), { answer: null, replied: null, join: null }],
    ['a past meeting offers nothing', event({ type: 'Meeting', meet: { id: 'room1' }, usersInvited: ids(ME), startDate: at(9, 9), endDate: at(9, 10) }), { answer: null, replied: null, join: null }],
    ['a deadline offers nothing', deadline({ location: 'https://example.com' }), { answer: null, replied: null, join: null }],
  ])('%s', (_what, item, actions) => expect(rowActions(item, ME, NOW)).toEqual(actions));
});

describe('a quick task', () => {
  const task = (id: string, fields: Partial<Task>): Task => ({ __typename: 'Task', id, ...fields }) as Task;
  it('goes one above the highest of the first column of each grouping', () => {
    const tasks = [
      task('a', { stateProject: { id: 's1' }, positionSection: 4, users: [{ id: 'u1' }], positionAsignee: 7, deadline: at(10, 18), positionDuedate: 2 }),
      task('b', { stateProject: { id: 's1' }, positionSection: 9, users: [{ id: 'u2' }], positionAsignee: 30, deadline: null, positionDuedate: 50 }),
      task('c', { stateProject: { id: 's2' }, positionSection: 40, users: [{ id: 'u1' }], positionAsignee: 8, deadline: at(10, 20), positionDuedate: 3 }),
    ] as Task[];
    expect(quickTaskPositions(tasks, 's1', NOW)).toEqual({ positionSection: 10, positionDuedate: 4, positionAsignee: 9 });
    expect(quickTaskPositions([], undefined, NOW)).toEqual({ positionSection: 1, positionDuedate: 1, positionAsignee: 1 });
  });
});
