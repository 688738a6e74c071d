import type { StateProject, Task, User } from '../../js/types';
import type { DisplayFilters } from '../../utils/helpers/display-item';
import { filterItems } from '../../utils/helpers/filter-items';
import { sortedItems } from '../../utils/helpers/sort-items';
import { buildDueDateColumns, getTaskDueDateCategory, type StateType } from '../../utils/helpers/task-due-date';

export type BoardFilters = DisplayFilters & { search?: string };

/** The tasks that the display filters and the name search show. */
export function filterTasks(tasks: readonly Task[], filters: BoardFilters | null | undefined): Task[] {
  if (!filters) return tasks.slice();
  const search = (filters.search ?? '').trim().toLowerCase();
  return tasks.filter((task) => filterItems(task, filters) && (!search || (task.name ?? '').toLowerCase().includes(search)));
}

/** A copy in the display order when the filters have an order entry at all; else as given. */
export function orderTasks(tasks: readonly Task[] | undefined, filters: BoardFilters | null | undefined): Task[] {
  if (!tasks) return [];
  return filters && 'order' in filters ? sortedItems(tasks, filters) : tasks.slice();
}

/** Looks up a list's name by its id. */
export type ListName = (id: string) => string | null | undefined;

/**
 * The tasks with their list's name filled in when the order is by list: the task field list carries only
 * the list's id. Each list is looked up once.
 */
export function withListNames(tasks: Task[], filters: BoardFilters | null | undefined, listName?: ListName): Task[] {
  if (!listName || filters?.order !== 'sprint') return tasks;
  const names = new Map<string, string | null | undefined>();
  return tasks.map((task) => {
    const id = task.sprint?.id;
    if (!id || task.sprint?.name) return task;
    if (!names.has(id)) names.set(id, listName(id));
    const name = names.get(id);
    return name ? { ...task, sprint: { ...task.sprint!, name } } : task;
  });
}

/** The assignees' ids sorted as text and joined with `-`; `no-assignees` for none. */
export function createAssigneeKey(users: readonly (Pick<User, 'id'> | null | undefined)[] | null | undefined): string {
  const ids = (users ?? []).map((u) => u?.id).filter((id): id is string => !!id);
  return ids.length ? ids.sort().join('-') : 'no-assignees';
}

/** One column per distinct set of assignees, in the order their first task is met. */
export function buildAssigneeColumns(tasks: readonly Task[]): StateType[] {
  const columns = new Map<string, StateType>();
  for (const task of tasks) {
    const key = createAssigneeKey(task.users);
    if (columns.has(key)) continue;
    const users = (task.users ?? []).filter((u): u is User => !!u?.id);
    columns.set(key, {
      id: key,
      icon: 6,
      position: task.positionAsignee ?? undefined,
      value: users.length ? users.map((u) => u.firstname ?? '').join(', ') : 'No Assignees',
      users,
      ids: users.map((u) => u.id),
    });
  }
  return [...columns.values()];
}

const isCompletedState = (task: Task) => (task.stateProject?.value ?? '').toLowerCase() === 'completed';

function countBy<K>(tasks: readonly Task[], keyOf: (task: Task) => K | undefined): Map<K, number> {
  const counts = new Map<K, number>();
  for (const task of tasks) {
    const key = keyOf(task);
    if (key !== undefined) counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return counts;
}

function groupBy<K>(tasks: readonly Task[], keyOf: (task: Task) => K | undefined): Map<K, Task[]> {
  const groups = new Map<K, Task[]>();
  for (const task of tasks) {
    const key = keyOf(task);
    if (key === undefined) continue;
    const group = groups.get(key);
    if (group) group.push(task);
    else groups.set(key, [task]);
  }
  return groups;
}

/**
 * The board's columns under the filters' grouping, each with the tasks it shows and `nTasks`, the
 * number of all given tasks that belong to it before filtering.
 */
export function computeStates(
  tasks: readonly Task[],
  states: readonly StateProject[],
  filters: BoardFilters | null | undefined,
  hasCategory: boolean,
  now: Date | number = Date.now(),
  listName?: ListName,
): StateType[] {
  const group = filters?.group ?? 'section';
  const shown = withListNames(filterTasks(tasks, filters), filters, listName);
  const withOrder = (list: Task[] | undefined) => orderTasks(list, filters);

  if (group === 'section') {
    const byState = groupBy(shown, (t) => t.stateProject?.id);
    const counts = countBy(tasks, (t) => t.stateProject?.id);
    return states.map((state) => ({ ...state, tasks: withOrder(byState.get(state.id)), nTasks: counts.get(state.id) ?? 0 }));
  }
  if (group === 'duedate') {
    const bucket = (t: Task): string | undefined => (isCompletedState(t) || !t.project ? undefined : getTaskDueDateCategory(t, now));
    const byBucket = groupBy(shown, bucket);
    const counts = countBy(tasks, bucket);
    return buildDueDateColumns(hasCategory, now).map((c) => ({ ...c, tasks: withOrder(byBucket.get(c.value ?? '')), nTasks: counts.get(c.value ?? '') ?? 0 }));
  }
  if (group === 'assignee') {
    const byKey = groupBy(shown, (t) => createAssigneeKey(t.users));
    const counts = countBy(tasks, (t) => createAssigneeKey(t.users));
    return buildAssigneeColumns(shown).map((c) => ({ ...c, tasks: withOrder(byKey.get(c.id)), nTasks: counts.get(c.id) ?? 0 }));
  }
  return [];
}
