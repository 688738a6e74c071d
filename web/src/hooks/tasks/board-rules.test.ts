import { afterAll, describe, expect, it, vi } from 'vitest';
import type { StateProject, Task } from '../../js/types';
import { buildAssigneeColumns, computeStates, createAssigneeKey, filterTasks, orderTasks } from './board-rules';

vi.stubEnv('TZ', 'Asia/Tokyo');
afterAll(() => vi.unstubAllEnvs());

const NOW = new Date(2026, 4, 13, 15, 0); // Wednesday 13 May 2026, 15:00 local
const at = (day: number, hour = 12) => new Date(2026, 4, day, hour).toISOString();
const todo: StateProject = { id: 's1', value: 'To do', position: 1, icon: 1 };
const done: StateProject = { id: 's2', value: 'Completed', position: 2, icon: 5 };
const people = { ann: { id: 'b-ann', firstname: 'Ann' }, bo: { id: 'a-bo', firstname: 'Bo' } };

const task = (id: string, fields: Partial<Task> = {}): Task => ({
  id,
  name: id,
  stateProject: todo,
  project: { id: 'space' },
  users: [],
  ...fields,
});

describe('createAssigneeKey', () => {
  it.each([
    [[people.ann, people.bo], 'a-bo-b-ann'],
    [[people.bo, people.ann], 'a-bo-b-ann'],
    [[], 'no-assignees'],
    [null, 'no-assignees'],
  ])('%j → %s', (users, key) => expect(createAssigneeKey(users)).toBe(key));
});

describe('buildAssigneeColumns', () => {
  it('makes one column per set of assignees, in first-seen order, with the first task position', () => {
    const columns = buildAssigneeColumns([
      task('1', { users: [people.ann, people.bo], positionAsignee: 7 }),
      task('2', { users: [] , positionAsignee: 3 }),
      task('3', { users: [people.bo, people.ann], positionAsignee: 1 }),
    ]);
    expect(columns).toEqual([
      { id: 'a-bo-b-ann', icon: 6, position: 7, value: 'Ann, Bo', users: [people.ann, people.bo], ids: ['b-ann', 'a-bo'] },
      { id: 'no-assignees', icon: 6, position: 3, value: 'No Assignees', users: [], ids: [] },
    ]);
  });
});

describe('filterTasks and orderTasks', () => {
  const tasks = [task('Write report', { priority: 2, positionSection: 2 }), task('Review', { priority: 0, positionSection: 1 })];

  it('searches names case-insensitively after trimming', () => {
    expect(filterTasks(tasks, { search: '  REPORT ' }).map((t) => t.id)).toEqual(['Write report']);
    expect(filterTasks(tasks, { search: '', filter: 'low' }).map((t) => t.id)).toEqual(['Review']);
  });

  it('orders only when the filters have an order entry', () => {
    expect(orderTasks(tasks, { filter: 'all' }).map((t) => t.id)).toEqual(['Write report', 'Review']);
    expect(orderTasks(tasks, { order: 'default' }).map((t) => t.id)).toEqual(['Review', 'Write report']);
  });
});

describe('computeStates', () => {
  it('section: every state in order with its shown tasks and the count of all its tasks', () => {
    const tasks = [
      task('a', { positionSection: 2 }),
      task('b', { positionSection: 1, priority: 2 }),
      task('c', { stateProject: done, completedAt: at(1) }),
    ];
    const states = computeStates(tasks, [todo, done], { group: 'section', filter: 'high', order: 'default', completed: 'week' }, true, NOW);
    expect(states.map((s) => [s.id, s.tasks?.map((t) => t.id), s.nTasks])).toEqual([
      ['s1', ['b'], 2],
      ['s2', [], 1],
    ]);
  });

  it('duedate: buckets by local day, leaving out completed tasks and tasks without a space', () => {
    const tasks = [
      task('yesterday', { deadline: new Date(2026, 4, 12, 23, 59).toISOString() }),
      task('today', { deadline: new Date(2026, 4, 13, 0, 0).toISOString() }),
      task('in a week', { deadline: new Date(2026, 4, 20, 0, 0).toISOString() }),
      task('later', { deadline: new Date(2026, 4, 20, 0, 1).toISOString() }),
      task('undated'),
      task('finished', { stateProject: { ...done, value: 'COMPLETED' }, deadline: at(13) }),
      task('no space', { project: null, deadline: at(13) }),
      task('hidden', { deadline: at(13), name: 'not found' }),
    ];
    const states = computeStates(tasks, [todo], { group: 'duedate', search: 'a', order: 'default' }, true, NOW);
    expect(states.map((s) => [s.value, s.tasks?.map((t) => t.id), s.nTasks])).toEqual([
      ['today', ['today'], 2],
      ['next7days', ['in a week'], 1],
      ['overdue', ['yesterday'], 1],
      ['later', ['later'], 1],
      ['unassigned', ['undated'], 1],
    ]);
    expect(states[0].date).toEqual(NOW);
    expect(computeStates(tasks, [todo], { group: 'duedate' }, false, NOW).map((s) => s.value)).toEqual(['today', 'next7days', 'overdue', 'later']);
  });

  it('assignee: columns from the shown tasks, counts over all tasks with the key', () => {
    const tasks = [
      task('1', { users: [people.ann], priority: 3 }),
      task('2', { users: [people.ann] }),
      task('3', { users: [people.bo] }),
      task('4', { users: [], priority: 3 }),
    ];
    const states = computeStates(tasks, [todo], { group: 'assignee', filter: 'urgent' }, true, NOW);
    expect(states.map((s) => [s.id, s.value, s.tasks?.map((t) => t.id), s.nTasks])).toEqual([
      ['b-ann', 'Ann', ['1'], 2],
      ['no-assignees', 'No Assignees', ['4'], 1],
    ]);
  });

  it('another grouping has no columns', () => {
    expect(computeStates([task('a')], [todo], { group: 'other' as never }, true, NOW)).toEqual([]);
  });
});
