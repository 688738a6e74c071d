import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_REPORT, type StatsTask } from '../js/graphql/reports';
import type { User } from '../js/types';
import { colorsIcon } from '../js/utils';
import { useUsers } from './users/use-users';

export interface BarDataset {
  label: string;
  data: number[];
  backgroundColor: string;
}

/** Bars (one per label) with one stacked series per data set. */
export interface BarData {
  labels: string[];
  datasets: BarDataset[];
}

/** The colours of the assignees' series, taken in turn. */
export const ASSIGNEE_COLORS = [
  'rgba(232, 181, 4, 1)',
  'rgba(253, 63, 103, 1)',
  'rgba(5, 214, 162, 1)',
  'rgb(131, 148, 153)',
  'rgb(161, 77, 186)',
  'rgb(10, 201, 239)',
];

const cut = (text: string) => text.slice(0, 12);

export interface TaskStats {
  byUser: BarData | null;
  byState: BarData | null;
  backlog: number;
  completed: number;
  overdue: number;
  total: number;
}

/** Counts and chart data of a set of tasks; each assignee counts a task once in its state. */
export function taskStats(tasks: readonly (StatsTask | null)[], resolveUser: (ref: { id: string }) => User | undefined, now = Date.now()): TaskStats {
  const stated = tasks.filter((t): t is StatsTask & { stateProject: NonNullable<StatsTask['stateProject']> } => !!t?.stateProject);
  const stateKey = (t: (typeof stated)[number]) => t.stateProject.id ?? t.stateProject.value ?? '';
  const states = new Map<string, { name: string; icon: number }>();
  const people = new Map<string, User | { id: string }>();
  const counts = new Map<string, number>();
  for (const t of stated) {
    const key = stateKey(t);
    if (!states.has(key)) states.set(key, { name: t.stateProject.value ?? '', icon: Number(t.stateProject.icon ?? 0) });
    for (const ref of new Map((t.users ?? []).filter((u): u is { id: string } => !!u?.id).map((u) => [u.id, u])).values()) {
      if (!people.has(ref.id)) people.set(ref.id, resolveUser(ref) ?? ref);
      const at = `${ref.id}\u0000${key}`;
      counts.set(at, (counts.get(at) ?? 0) + 1);
    }
  }
  const count = (user: string, state: string) => counts.get(`${user}\u0000${state}`) ?? 0;
  const stateKeys = [...states.keys()];
  const userIds = [...people.keys()];
  const person = (id: string) => people.get(id) as Partial<User>;

  const byUser: BarData | null = userIds.length
    ? {
        labels: userIds.map((id) => cut(`${person(id).firstname ?? ''} ${person(id).lastname ?? ''}`.trim())),
        datasets: stateKeys.map((s) => ({
          label: states.get(s)!.name,
          data: userIds.map((u) => count(u, s)),
          backgroundColor: colorsIcon(states.get(s)!.icon),
        })),
      }
    : null;
  const byState: BarData | null = userIds.length
    ? {
        labels: stateKeys.map((s) => cut(states.get(s)!.name)),
        datasets: userIds.map((u, i) => ({
          label: person(u).firstname || 'Unnamed',
          data: stateKeys.map((s) => count(u, s)),
          backgroundColor: ASSIGNEE_COLORS[i % ASSIGNEE_COLORS.length],
        })),
      }
    : null;

  const named = (name: string) => stated.filter((t) => t.stateProject.value === name).length;
  const overdue = stated.filter((t) => !!t.deadline && new Date(t.deadline).getTime() < now).length;
  return { byUser, byState, backlog: named('Backlog'), completed: named('Completed'), overdue, total: stated.length };
}

/** Task statistics of up to three spaces over a period; nothing is asked while no space is chosen. */
export function useStats({ projects, startdate, enddate }: { projects: readonly (string | null | undefined)[]; startdate: Date; enddate: Date }) {
  const { resolveUser } = useUsers();
  const ids = projects.filter((p): p is string => !!p);
  const skip = ids.length === 0;
  const { data, loading } = useQuery(GET_REPORT, {
    variables: { projects: ids, startdate: startdate.toISOString(), enddate: enddate.toISOString() },
    skip,
  });
  const stats = skip ? undefined : data?.getReport;
  const computed = useMemo(() => taskStats(stats?.teamTasks ?? [], resolveUser), [stats, resolveUser]);
  return { stats, ...computed, loading: !skip && (loading || !data) };
}
