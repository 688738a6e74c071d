import { useCallback, useMemo } from 'react';
import { useApolloClient } from '@apollo/client/react';
import type { Project, Task, User } from '../../js/types';
import { findSprintInCache } from '../../utils/cache-update';
import { useSpaceData, type ProjectRef } from '../spaces/use-space-data';
import { useUsers, type UserRef } from '../users/use-users';

/** One set of resolvers a board hands to all its columns, so they do not each open the user and space queries. */
export interface TaskResolvers {
  resolveUser: (ref: UserRef | null | undefined) => User | undefined;
  resolveUsers: (refs: unknown) => User[];
  resolveProject: (ref: ProjectRef | null | undefined) => Project | undefined;
}

// The cache hands back the same object for a task that did not change: so does its resolution, and a row
// or card that draws it need not draw again when another task changes.
const resolved = new WeakMap<TaskResolvers, WeakMap<Task, Task>>();

/** A task with its people and space read from the member and space lists; unknown references stay as they came. */
export function resolveTask(task: Task, resolvers: TaskResolvers): Task {
  let known = resolved.get(resolvers);
  if (!known) resolved.set(resolvers, (known = new WeakMap()));
  let out = known.get(task);
  if (!out) known.set(task, (out = resolveFresh(task, resolvers)));
  return out;
}

function resolveFresh(task: Task, { resolveUser, resolveUsers, resolveProject }: TaskResolvers): Task {
  return {
    ...task,
    users: task.users ? resolveUsers(task.users) : task.users,
    followers: task.followers ? resolveUsers(task.followers) : task.followers,
    project: task.project ? (resolveProject(task.project) ?? task.project) : task.project,
    trackingTimes: task.trackingTimes
      ? task.trackingTimes.map((entry) => (entry?.user ? { ...entry, user: resolveUser(entry.user) ?? entry.user } : entry))
      : task.trackingTimes,
  };
}

/** The given resolvers, else the member and space lists' own. */
export function useTaskResolvers(given?: TaskResolvers): TaskResolvers {
  const { resolveUser, resolveUsers } = useUsers({ skip: !!given });
  const { resolveProject } = useSpaceData({ skip: !!given });
  return useMemo(() => given ?? { resolveUser, resolveUsers, resolveProject }, [given, resolveUser, resolveUsers, resolveProject]);
}

/** Whether a task is in the route's list: `unassigned` means in no list; no list id keeps every task. */
export const inList = (task: Task, listId: string | null | undefined): boolean =>
  !listId || (listId === 'unassigned' ? !task.sprint : task.sprint?.id === listId);

/** The list a task made on the route's page goes into: none on the page of tasks in no list. */
export const routeList = (listId: string | null | undefined): string | undefined =>
  listId && listId !== 'unassigned' ? listId : undefined;

/** Resolved tasks that have a state, narrowed to a list. */
export function boardTasks(tasks: readonly Task[] | null | undefined, resolvers: TaskResolvers, listId?: string | null): Task[] {
  const out: Task[] = [];
  for (const task of tasks ?? []) if (task?.stateProject && inList(task, listId)) out.push(resolveTask(task, resolvers));
  return out;
}

/** A list's name from the cached lists of the space, for ordering by list. */
export function useListName(): (id: string) => string | null | undefined {
  const client = useApolloClient();
  return useCallback((id: string) => findSprintInCache(client, id)?.name, [client]);
}
