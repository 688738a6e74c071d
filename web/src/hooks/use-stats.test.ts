import { describe, expect, it } from 'vitest';
import type { StatsTask } from '../js/graphql/reports';
import type { User } from '../js/types';
import { colorsIcon } from '../js/utils';
import { ASSIGNEE_COLORS, taskStats } from './use-stats';

const NOW = Date.parse('2025-06-10T12:00:00Z');
const people: Record<string, Partial<User>> = {
  a: { id: 'a', firstname: 'Alexandra', lastname: 'Riverastone' },
  b: { id: 'b', firstname: '', lastname: 'Chen' },
};
const resolve = (ref: { id: string }) => (people[ref.id] as User | undefined) ?? undefined;
const state = (id: string | null, value: string, icon = 100) => ({ id, value, icon, position: 1 });
const task = (id: string, s: StatsTask['stateProject'], users: string[], deadline: string | null = null): StatsTask => ({
  id, stateProject: s, users: users.map((u) => ({ id: u })), deadline,
});

describe('taskStats', () => {
  const backlog = state('s1', 'Backlog', 100);
  const done = state('s2', 'Completed', 132);
  const tasks = [
    task('1', backlog, ['a', 'b']),
    task('2', done, ['a'], '2025-06-01T00:00:00Z'),
    task('3', done, [], '2025-07-01T00:00:00Z'),
    task('4', null, ['a'], '2025-01-01T00:00:00Z'),
    // No id: known by its name, the same state as the other backlog task's only when the names match.
    task('5', state(null, 'Review', 111), ['b']),
  ];

  it('counts each task once, a completed overdue task as both, and leaves out tasks without a state', () => {
    const s = taskStats(tasks, resolve, NOW);
    expect({ total: s.total, backlog: s.backlog, completed: s.completed, overdue: s.overdue }).toEqual({ total: 4, backlog: 1, completed: 2, overdue: 1 });
  });

  it('gives a task of two assignees to each of them, per user and per state', () => {
    const s = taskStats(tasks, resolve, NOW);
    expect(s.byUser).toEqual({
      labels: ['Alexandra Ri', 'Chen'],
      datasets: [
        { label: 'Backlog', data: [1, 1], backgroundColor: colorsIcon(100) },
        { label: 'Completed', data: [1, 0], backgroundColor: colorsIcon(132) },
        { label: 'Review', data: [0, 1], backgroundColor: colorsIcon(111) },
      ],
    });
    expect(s.byState).toEqual({
      labels: ['Backlog', 'Completed', 'Review'],
      datasets: [
        { label: 'Alexandra', data: [1, 1, 0], backgroundColor: ASSIGNEE_COLORS[0] },
        { label: 'Unnamed', data: [1, 0, 1], backgroundColor: ASSIGNEE_COLORS[1] },
      ],
    });
  });

  it('has no chart data without assignees', () => {
    const s = taskStats([task('1', backlog, [])], resolve, NOW);
    expect([s.byUser, s.byState, s.total]).toEqual([null, null, 1]);
  });
});
