import { useCallback, useMemo, useRef, useState } from 'react';
import { NetworkStatus } from '@apollo/client';
import { useQuery } from '@apollo/client/react';
import { GET_TASKS } from '../../js/graphql/lists';
import type { Task } from '../../js/types';
import { getTaskDueDateCategory } from '../../utils/helpers/task-due-date';
import { isTempId } from '../../utils/optimistic/generate-cuid';
import { filterTasks, orderTasks, withListNames, type BoardFilters } from './board-rules';
import { useListName } from './task-resolvers';
import { inList, resolveTask, useTaskResolvers, type TaskResolvers } from './task-resolvers';

export type { TaskResolvers } from './task-resolvers';

export const TASKS_PAGE_SIZE = 10;

export interface ColumnTasksOptions {
  projectId?: string | null;
  stateProject?: string | null;
  assignees?: readonly string[] | null;
  duedate?: string | null;
  listId?: string | null;
  filters?: BoardFilters | null;
  /** Holds the query back (a column far from the viewport, or collapsed). */
  skip?: boolean;
  sort?: string | null;
  sortDirection?: string | null;
  resolvers?: TaskResolvers;
}

type TasksData = { getTasksNew?: Task[] | null };

/** One board column's tasks: paged from the server ten at a time, then filtered and ordered on the client. */
export function useColumnTasks({
  projectId,
  stateProject,
  assignees,
  duedate,
  listId,
  filters,
  skip = false,
  sort,
  sortDirection,
  resolvers: given,
}: ColumnTasksOptions) {
  const resolvers = useTaskResolvers(given);
  const listName = useListName();
  const assigneesKey = assignees ? assignees.join(',') : undefined;
  const variables = useMemo(() => {
    const vars: Record<string, unknown> = { first: TASKS_PAGE_SIZE, skip: 0 };
    if (projectId) vars.project = projectId;
    if (stateProject) vars.stateProject = stateProject;
    if (assigneesKey !== undefined) vars.assignees = assigneesKey ? assigneesKey.split(',') : [];
    if (duedate) vars.duedate = duedate;
    if (sort) vars.sort = sort;
    if (sortDirection) vars.sortDirection = sortDirection;
    return vars;
  }, [projectId, stateProject, assigneesKey, duedate, sort, sortDirection]);

  // A column or space the server has not confirmed yet has no tasks to ask for.
  const query = useQuery<TasksData>(GET_TASKS, { variables, skip: skip || isTempId(stateProject) || isTempId(projectId) });
  const { data, fetchMore, refetch } = query;
  // A further page has its own flag; `loading` is the column's own load.
  const loading = query.loading && query.networkStatus !== NetworkStatus.fetchMore;
  const page = data?.getTasksNew ?? undefined;

  const rawTasks = useMemo(() => (page ?? []).filter(Boolean).map((task) => resolveTask(task, resolvers)), [page, resolvers]);
  // The filters count by their content, not their identity.
  const filtersText = JSON.stringify(filters ?? null);
  const tasks = useMemo(() => {
    const now = Date.now();
    const inColumn = rawTasks.filter(
      (task) =>
        !!task.stateProject &&
        (!stateProject || task.stateProject.id === stateProject) &&
        inList(task, listId) &&
        (!duedate || duedate === 'recently' || getTaskDueDateCategory(task, now) === duedate),
    );
    return filters ? orderTasks(withListNames(filterTasks(inColumn, filters), filters, listName), filters) : inColumn;
  }, [rawTasks, stateProject, listId, duedate, filtersText, listName]);

  // Paging restarts when the server's variables change; the list and the filters act on the client only.
  const pagingKey = JSON.stringify(variables);
  const [paging, setPaging] = useState({ key: pagingKey, end: false, next: 1 });
  const current = paging.key === pagingKey ? paging : { key: pagingKey, end: false, next: 1 };
  if (current !== paging) setPaging(current);
  const [loadingMore, setLoadingMore] = useState(false);
  const inFlight = useRef(false);

  const hasMore = !current.end && (page?.length ?? 0) >= TASKS_PAGE_SIZE;

  const loadMore = useCallback(async () => {
    if (!hasMore || loading || inFlight.current) return;
    inFlight.current = true;
    setLoadingMore(true);
    const key = current.key;
    try {
      const result = await fetchMore({ variables: { ...variables, skip: current.next * TASKS_PAGE_SIZE } });
      const count = (result.data as TasksData | undefined)?.getTasksNew?.length ?? 0;
      setPaging((p) =>
        p.key === key ? { ...p, end: p.end || count < TASKS_PAGE_SIZE, next: count > 0 ? p.next + 1 : p.next } : p,
      );
    } catch {
      // A failed page leaves the paging as it was; the next attempt asks for the same page.
    } finally {
      inFlight.current = false;
      setLoadingMore(false);
    }
  }, [hasMore, loading, fetchMore, variables, current.key, current.next]);

  return { tasks, rawTasks, loading, loadingMore, hasMore, loadMore, refetch };
}
