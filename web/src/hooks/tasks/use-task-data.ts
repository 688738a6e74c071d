import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_TASKS } from '../../js/graphql/lists';
import { GET_TASK } from '../../js/graphql/tasks';
import type { Task } from '../../js/types';
import { boardTasks, resolveTask, useTaskResolvers } from './task-resolvers';

export interface TaskDataOptions {
  projectId?: string | null;
  taskId?: string | null;
  listId?: string | null;
  /** Also fetch the single task itself. */
  forceTask?: boolean;
  skip?: boolean;
  skipTasks?: boolean;
  first?: number;
}

/** A space's tasks, and one task of it (from that list, else fetched by itself when `forceTask`). */
export function useTaskData({ projectId, taskId, listId, forceTask, skip, skipTasks, first }: TaskDataOptions = {}) {
  const resolvers = useTaskResolvers();
  const single = useQuery<{ getTask?: Task | null }>(GET_TASK, { variables: { id: taskId ?? '' }, skip: !forceTask || !taskId || !!skip });
  const singleTask = single.data?.getTask ?? undefined;
  const project = projectId || singleTask?.project?.id || undefined;

  const variables = useMemo(() => (first !== undefined ? { project, first } : { project }), [project, first]);
  const list = useQuery<{ getTasksNew?: Task[] | null }>(GET_TASKS, {
    variables,
    skip: skipTasks !== undefined ? skipTasks : skip !== undefined ? skip : !project,
  });
  const tasksData = list.data?.getTasksNew ?? undefined;

  const tasks = useMemo(() => boardTasks(tasksData, resolvers, listId), [tasksData, resolvers, listId]);
  const subtasks = useMemo(() => (taskId ? (tasksData ?? []).filter((t) => t?.parentTask?.id === taskId) : []), [tasksData, taskId]);
  const resolvedSingle = useMemo(() => (singleTask ? resolveTask(singleTask, resolvers) : undefined), [singleTask, resolvers]);
  const task = (taskId ? tasks.find((t) => t.id === taskId) : undefined) ?? resolvedSingle;

  return { task, tasks, subtasks, tasksData, tasksLoading: list.loading, tasksError: list.error, refetchTasks: list.refetch };
}
