import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { GET_TAGS } from '../../js/graphql/lists';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, space, user, wrapper } from '../users/workspace-fixture';
import { SPACE, state, task } from './task-fixture';
import type { TaskResolvers } from './task-resolvers';
import { TASKS_PAGE_SIZE, useColumnTasks, type ColumnTasksOptions } from './use-column-tasks';

const todo = state('5eed00000000000000000030', 'To do', 1);
const doing = state('5eed00000000000000000031', 'Doing', 2);
const names = (list: { name?: string | null }[]) => list.map((t) => t.name);

beforeEach(() => signIn());
afterEach(() => signOut());

/** A server whose column list answers `pages[n]` for the n-th page (skip / 10); an Error answers as an error. */
function board(pages: (ReturnType<typeof task>[] | Error)[]) {
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getProjects: () => [space(SPACE, 'Engineering', [ME, ALEX])],
    getTasksNew: (v) => pages[Number(v.skip ?? 0) / TASKS_PAGE_SIZE] ?? [],
  });
}

const tenTasks = (from = 0) => Array.from({ length: 10 }, (_, i) => task(`t${from + i}`, `Task ${from + i}`, todo, { positionSection: from + i }));
const pageSkips = (server: ReturnType<typeof board>) => server.calls.filter((c) => c.operation === 'GetTasksNew').map((c) => c.variables.skip);

function renderColumn(server: ReturnType<typeof board>, initial: ColumnTasksOptions, route = `/${SPACE}/tasks`) {
  return renderHook((props: ColumnTasksOptions) => useColumnTasks(props), { initialProps: initial, wrapper: wrapper(server, route) });
}

describe('paging', () => {
  it.each([
    { name: 'an empty second page', second: [], more: false },
    { name: 'a short second page', second: [task('x', 'X', todo)], more: false },
    { name: 'a full second page', second: tenTasks(10), more: true },
  ])('a full first page has more; $name', async ({ second, more }) => {
    const server = board([tenTasks(), second, tenTasks(20)]);
    const { result } = renderColumn(server, { projectId: SPACE, stateProject: todo.id });
    await waitFor(() => expect(result.current.tasks).toHaveLength(10));
    expect(result.current.hasMore).toBe(true);
    await act(() => result.current.loadMore());
    await waitFor(() => expect(result.current.tasks).toHaveLength(10 + second.length));
    expect(result.current.hasMore).toBe(more);
    await act(() => result.current.loadMore());
    expect(pageSkips(server)).toEqual(more ? [0, 10, 20] : [0, 10]);
  });

  it('a short first page has no more', async () => {
    const server = board([tenTasks().slice(0, 9)]);
    const { result } = renderColumn(server, { projectId: SPACE });
    await waitFor(() => expect(result.current.tasks).toHaveLength(9));
    expect(result.current.hasMore).toBe(false);
    await act(() => result.current.loadMore());
    expect(pageSkips(server)).toEqual([0]);
  });

  it('a failed page is swallowed and asked again next time', async () => {
    const server = board([tenTasks(), new Error('busy')]);
    const { result } = renderColumn(server, { projectId: SPACE });
    await waitFor(() => expect(result.current.hasMore).toBe(true));
    await act(() => result.current.loadMore());
    expect(result.current.hasMore).toBe(true);
    expect(result.current.loadingMore).toBe(false);
    await act(() => result.current.loadMore());
    expect(pageSkips(server)).toEqual([0, 10, 10]);
  });

  it('admits one load at a time', async () => {
    const server = board([tenTasks(), tenTasks(10)]);
    const { result } = renderColumn(server, { projectId: SPACE });
    await waitFor(() => expect(result.current.hasMore).toBe(true));
    await act(() => Promise.all([result.current.loadMore(), result.current.loadMore()]));
    expect(pageSkips(server)).toEqual([0, 10]);
  });

  it('the list and the filters keep the page counter; the sort resets it', async () => {
    const server = board([tenTasks(), tenTasks(10), tenTasks(20)]);
    const { result, rerender } = renderColumn(server, { projectId: SPACE });
    await waitFor(() => expect(result.current.hasMore).toBe(true));
    await act(() => result.current.loadMore());
    await waitFor(() => expect(result.current.rawTasks).toHaveLength(20));

    rerender({ projectId: SPACE, listId: 'unassigned', filters: { filter: 'all' } });
    await act(() => result.current.loadMore());
    expect(pageSkips(server)).toEqual([0, 10, 20]);

    rerender({ projectId: SPACE, sort: 'name' });
    await waitFor(() => expect(server.calls.at(-1)?.variables).toEqual({ project: SPACE, first: 10, skip: 0, sort: 'name' }));
    await waitFor(() => expect(result.current.hasMore).toBe(true));
    await act(() => result.current.loadMore());
    expect(pageSkips(server)).toEqual([0, 10, 20, 0, 10]);
  });

  it('asks nothing while held back', async () => {
    const server = board([tenTasks()]);
    const { result, rerender } = renderColumn(server, { projectId: SPACE, skip: true });
    await act(async () => {});
    expect(pageSkips(server)).toEqual([]);
    expect(result.current.tasks).toEqual([]);
    rerender({ projectId: SPACE });
    await waitFor(() => expect(result.current.tasks).toHaveLength(10));
  });
});

describe('what a column shows', () => {
  it('sends only the variables it is given', async () => {
    const server = board([[]]);
    renderColumn(server, { assignees: [], duedate: 'today' }, '/overview/tasks');
    await waitFor(() => expect(pageSkips(server)).toEqual([0]));
    expect(server.calls.find((c) => c.operation === 'GetTasksNew')?.variables).toEqual({ first: 10, skip: 0, assignees: [], duedate: 'today' });
  });

  it('keeps tasks with a state, of the column, in the list, passing the filters and the search, in order', async () => {
    const server = board([
      [
        task('1', 'Write the report', todo, { positionSection: 3, sprint: { __typename: 'Tag', id: 'list1' }, priority: 2 }),
        task('2', 'Read the report', todo, { positionSection: 1, sprint: { __typename: 'Tag', id: 'list1' }, priority: 2 }),
        task('3', 'Report elsewhere', doing, { sprint: { __typename: 'Tag', id: 'list1' }, priority: 2 }),
        task('4', 'Report in no list', todo, { priority: 2 }),
        task('5', 'Report, low', todo, { sprint: { __typename: 'Tag', id: 'list1' }, priority: 0 }),
        task('6', 'Unrelated', todo, { sprint: { __typename: 'Tag', id: 'list1' }, priority: 2 }),
        task('7', 'Report without state', todo, { stateProject: null }),
      ],
    ]);
    const filters = { search: ' REPORT', filter: 'high', order: 'default', asc: true, group: 'section' as const };
    const { result } = renderColumn(server, { projectId: SPACE, stateProject: todo.id, listId: 'list1', filters });
    await waitFor(() => expect(result.current.rawTasks).toHaveLength(7));
    expect(names(result.current.tasks)).toEqual(['Read the report', 'Write the report']);
  });

  it('narrows a due-date column to its bucket, except for the recent tasks', async () => {
    const soon = new Date(Date.now() + 3 * 86_400_000).toISOString();
    const tasks = [task('1', 'Undated', todo), task('2', 'Soon', todo, { deadline: soon })];
    const server = board([tasks]);
    const { result, rerender } = renderColumn(server, { projectId: SPACE, duedate: 'next7days' });
    await waitFor(() => expect(names(result.current.tasks)).toEqual(['Soon']));
    rerender({ projectId: SPACE, duedate: 'recently' });
    await waitFor(() => expect(names(result.current.tasks)).toEqual(['Undated', 'Soon']));
  });

  it('resolves assignees, followers and the space through the given resolvers, keeping unknown references', async () => {
    const server = board([[task('1', 'One', todo, { users: [{ __typename: 'User', id: ALEX }, { __typename: 'User', id: 'gone' }], followers: [{ __typename: 'User', id: ME }] })]]);
    const resolvers: TaskResolvers = {
      resolveUser: (ref) => (ref?.id === ALEX ? { id: ALEX, firstname: 'Alex' } : (ref as never)),
      resolveUsers: (refs) => (refs as { id: string }[]).map((r) => (r.id === ALEX ? { id: ALEX, firstname: 'Alex' } : r)),
      resolveProject: (ref) => ({ id: ref!.id!, name: 'Engineering' }),
    };
    const { result } = renderColumn(server, { projectId: SPACE, resolvers });
    await waitFor(() => expect(result.current.tasks).toHaveLength(1));
    const [one] = result.current.tasks;
    expect(one.users?.map((u) => u.firstname ?? u.id)).toEqual(['Alex', 'gone']);
    expect(one.project?.name).toBe('Engineering');
    // Given resolvers, the column does not ask for the member list itself.
    expect(server.calls.map((c) => c.operation)).not.toContain('GetUsers');
  });

  it('orders by the names of the cached lists, which the task list does not carry', async () => {
    const list = (id: string, name: string) => ({ __typename: 'Tag', id, name, color: null, isSprint: true, deletedAt: null });
    const server = board([
      [
        task('1', 'In Zeta', todo, { sprint: { __typename: 'Tag', id: 'z' } }),
        task('2', 'In no list', todo),
        task('3', 'In Alpha', todo, { sprint: { __typename: 'Tag', id: 'a' } }),
      ],
    ]);
    server.client.writeQuery({ query: GET_TAGS, variables: { project: SPACE }, data: { getTags: [list('z', 'Zeta'), list('a', 'Alpha')] } });
    const { result } = renderColumn(server, { projectId: SPACE, filters: { order: 'sprint', asc: true } });
    await waitFor(() => expect(names(result.current.tasks)).toEqual(['In no list', 'In Alpha', 'In Zeta']));
  });

  it('resolves through the member list when no resolvers are given', async () => {
    const server = board([[task('1', 'One', todo, { users: [{ __typename: 'User', id: ALEX }] })]]);
    const { result } = renderColumn(server, { projectId: SPACE });
    await waitFor(() => expect(result.current.tasks[0]?.users?.[0]?.firstname).toBe('Alex'));
  });
});
