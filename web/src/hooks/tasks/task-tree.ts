import type { ApolloClient } from '@apollo/client';
import { findSubtasksInCache, findTaskInCache } from '../../utils/cache-update';

type TaskLike = { id: string; parentTask?: { id?: string | null } | null };

const parentOf = (client: ApolloClient, id: string): string | undefined => findTaskInCache(client, id)?.parentTask?.id ?? undefined;

/**
 * The ids up a task's parents, nearest first, as far as the cache knows them. The climb remembers where it
 * has been, so parents that loop back (bad data) end it instead of running forever.
 */
export function ancestorIds(client: ApolloClient, task: TaskLike): string[] {
  const seen = new Set<string>([task.id]);
  const out: string[] = [];
  let next = task.parentTask?.id ?? parentOf(client, task.id);
  while (next && !seen.has(next)) {
    seen.add(next);
    out.push(next);
    next = parentOf(client, next);
  }
  return out;
}

/** The ids of every cached subtask of a task, at any depth. */
export function descendantIds(client: ApolloClient, taskId: string): Set<string> {
  const out = new Set<string>();
  const queue = [taskId];
  while (queue.length) {
    for (const sub of findSubtasksInCache(client, queue.shift()!)) {
      if (sub.id === taskId || out.has(sub.id)) continue;
      out.add(sub.id);
      queue.push(sub.id);
    }
  }
  return out;
}

/**
 * Whether linking `candidate` to `task` as its parent or its child is safe: never the task itself, one of
 * its ancestors or one of its descendants, so no chain of parents can come back to where it started.
 */
export function makeFamilyFilter(client: ApolloClient, task: TaskLike): (candidate: TaskLike) => boolean {
  const kin = new Set([task.id, ...ancestorIds(client, task), ...descendantIds(client, task.id)]);
  return (candidate) => !kin.has(candidate.id) && !ancestorIds(client, candidate).includes(task.id);
}
