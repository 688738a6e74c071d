import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { GET_STATES_PROJECT, GET_TASKS } from '../../js/graphql/lists';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, space, user, wrapper } from '../users/workspace-fixture';
import { PERSONAL, SPACE, state, task } from './task-fixture';
import { useTaskColumns } from './use-task-columns';
import { useTaskData } from './use-task-data';
import { useTaskStatesData } from './use-task-states-data';

const todo = state('5eed00000000000000000030', 'To do', 1);
const done = state('5eed00000000000000000031', 'Done', 2);
const personalTodo = state('5eed00000000000000000032', 'Inbox', 1);
const alex = { __typename: 'User', id: ALEX };
const me = { __typename: 'User', id: ME };

beforeEach(() => signIn());
afterEach(() => signOut());

function workspace(tasks: ReturnType<typeof task>[]) {
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getProjects: () => [space(SPACE, 'Engineering', [ME, ALEX]), space(PERSONAL, 'Personal', [ME], { isPersonal: true })],
    getStatesProject: (v) => (v.project === PERSONAL ? [personalTodo] : [todo, done]),
    getTasksNew: () => tasks,
    getTask: (v) => tasks.find((t) => t.id === v.id) ?? task(String(v.id), 'Fetched alone', todo, { project: { __typename: 'Project', id: PERSONAL } }),
  });
}

describe('useTaskColumns', () => {
  it('section: the states of the given states space, else of the space', async () => {
    const server = workspace([]);
    const { result, rerender } = renderHook(({ states }: { states?: string }) => useTaskColumns('section', SPACE, states), {
      initialProps: {},
      wrapper: wrapper(server, `/${SPACE}/tasks`),
    });
    await waitFor(() => expect(result.current.columns.map((c) => c.value)).toEqual(['To do', 'Done']));
    expect(result.current.refetchColumns).toBeTypeOf('function');
    rerender({ states: PERSONAL });
    await waitFor(() => expect(result.current.columns.map((c) => c.value)).toEqual(['Inbox']));
  });

  it.each([
    { route: `/${SPACE}/tasks`, values: ['today', 'next7days', 'overdue', 'later', 'unassigned'] },
    { route: `/${SPACE}`, values: ['today', 'next7days', 'overdue', 'later'] },
  ])('duedate on $route: the fixed columns, never loading, with the state list beside them', async ({ route, values }) => {
    const server = workspace([]);
    const { result } = renderHook(() => useTaskColumns('duedate', SPACE), { wrapper: wrapper(server, route) });
    expect(result.current.columns.map((c) => c.value)).toEqual(values);
    expect(result.current.loading).toBe(false);
    expect(result.current.refetchColumns).toBeUndefined();
    await waitFor(() => expect(result.current.sectionStates.map((s) => s.value)).toEqual(['To do', 'Done']));
  });

  it('assignee: columns from the recent tasks that have a state, asked with duedate recently', async () => {
    const server = workspace([
      task('1', 'One', todo, { users: [alex, me] }),
      task('2', 'Two', todo, { users: [] }),
      task('3', 'Three', todo, { users: [me, alex] }),
      task('4', 'Stateless', todo, { users: [alex], stateProject: null }),
    ]);
    const { result } = renderHook(() => useTaskColumns('assignee', SPACE), { wrapper: wrapper(server, `/${SPACE}/tasks`) });
    await waitFor(() => expect(result.current.columns.map((c) => c.value)).toEqual(['Alex, Dana', 'No Assignees']));
    expect(server.calls.find((c) => c.operation === 'GetTasksNew')?.variables).toEqual({ project: SPACE, duedate: 'recently' });
  });

  it('assignee without a space asks nothing and has no columns', async () => {
    const server = workspace([task('1', 'One', todo, { users: [alex] })]);
    const { result } = renderHook(() => useTaskColumns('assignee', undefined, PERSONAL), { wrapper: wrapper(server, '/overview/tasks') });
    await act(async () => {});
    expect(result.current.columns).toEqual([]);
    expect(server.calls.map((c) => c.operation)).not.toContain('GetTasksNew');
  });
});

describe('useTaskStatesData', () => {
  const tasks = [task('1', 'One', todo, { positionSection: 2 }), task('2', 'Two', todo, { positionSection: 1 }), task('3', 'Three', done)];

  it('has the columns in its first render when tasks and states are cached', async () => {
    const server = workspace(tasks);
    await server.client.query({ query: GET_STATES_PROJECT, variables: { project: SPACE } });
    await server.client.query({ query: GET_TASKS, variables: { project: SPACE, first: 10 } });
    const renders: string[][] = [];
    renderHook(
      () => {
        const { states } = useTaskStatesData({ group: 'section', order: 'default' });
        renders.push(states.map((s) => `${s.value}:${s.tasks?.map((t) => t.name).join('+')}`));
      },
      { wrapper: wrapper(server, `/${SPACE}/tasks`) },
    );
    expect(renders[0]).toEqual(['To do:Two+One', 'Done:Three']);
  });

  it('computes once both queries answer, and again when the filters change', async () => {
    const server = workspace(tasks);
    const { result, rerender } = renderHook(({ search }: { search: string }) => useTaskStatesData({ group: 'section', search }), {
      initialProps: { search: '' },
      wrapper: wrapper(server, `/${SPACE}/tasks`),
    });
    expect(result.current.states).toEqual([]);
    await waitFor(() => expect(result.current.states.map((s) => s.nTasks)).toEqual([2, 1]));
    rerender({ search: 'tw' });
    await waitFor(() => expect(result.current.states.map((s) => s.tasks?.map((t) => t.name))).toEqual([['Two'], []]));
    expect(result.current.states.map((s) => s.nTasks)).toEqual([2, 1]);
    expect(result.current.projectStates.map((s) => s.value)).toEqual(['To do', 'Done']);
    expect(server.calls.find((c) => c.operation === 'GetTasksNew')?.variables).toEqual({ project: SPACE, first: 10 });
  });

  it('reads the route list: only its tasks are counted', async () => {
    const server = workspace([...tasks, task('4', 'In list', todo, { sprint: { __typename: 'Tag', id: 'list1' } })]);
    const { result } = renderHook(() => useTaskStatesData({ group: 'section' }), { wrapper: wrapper(server, `/${SPACE}/tasks/list1`) });
    await waitFor(() => expect(result.current.states.map((s) => s.tasks?.map((t) => t.name))).toEqual([['In list'], []]));
  });

  it('shows the latest filters after quick changes', async () => {
    const many = Array.from({ length: 250 }, (_, i) => task(`t${i}`, i % 2 ? `odd ${i}` : `even ${i}`, todo));
    const server = workspace(many);
    const { result, rerender } = renderHook(({ search }: { search: string }) => useTaskStatesData({ group: 'section', search }), {
      initialProps: { search: '' },
      wrapper: wrapper(server, `/${SPACE}/tasks`),
    });
    // Generous waits: 250 tasks pass through the cache and two background recomputations.
    await waitFor(() => expect(result.current.states[0]?.tasks).toHaveLength(250), { timeout: 10_000 });
    rerender({ search: 'odd' });
    rerender({ search: 'even' });
    await waitFor(() => expect(result.current.states[0]?.tasks?.[0]?.name).toBe('even 0'), { timeout: 10_000 });
    await act(() => new Promise((r) => setTimeout(r, 50)));
    expect(result.current.states[0]?.tasks).toHaveLength(125);
    expect(result.current.states[0]?.tasks?.every((t) => t.name?.startsWith('even'))).toBe(true);
  }, 30_000);
});

describe('useTaskData', () => {
  it('lists the space’s tasks with a state, the subtasks of a task, and the task from the list', async () => {
    const server = workspace([
      task('p', 'Parent', todo, { users: [alex] }),
      task('c', 'Child', todo, { parentTask: { __typename: 'Task', id: 'p', name: 'Parent' } }),
      task('x', 'Stateless', todo, { stateProject: null, parentTask: { __typename: 'Task', id: 'p', name: 'Parent' } }),
    ]);
    const { result } = renderHook(() => useTaskData({ projectId: SPACE, taskId: 'p' }), { wrapper: wrapper(server, `/${SPACE}/tasks`) });
    await waitFor(() => expect(result.current.tasks.map((t) => t.name)).toEqual(['Parent', 'Child']));
    expect(result.current.subtasks.map((t) => t.name)).toEqual(['Child', 'Stateless']);
    await waitFor(() => expect(result.current.task?.users?.[0]?.firstname).toBe('Alex'));
    expect(server.calls.map((c) => c.operation)).not.toContain('GetTask');
  });

  it('with forceTask fetches the task alone and lists its space', async () => {
    const server = workspace([task('y', 'Other', personalTodo, { project: { __typename: 'Project', id: PERSONAL } })]);
    const { result } = renderHook(() => useTaskData({ taskId: 'alone', forceTask: true }), { wrapper: wrapper(server, '/overview') });
    await waitFor(() => expect(result.current.task?.name).toBe('Fetched alone'));
    await waitFor(() => expect(server.calls.find((c) => c.operation === 'GetTasksNew')?.variables).toEqual({ project: PERSONAL }));
  });

  it.each([
    { name: 'no space', options: {}, asks: false },
    { name: 'skip', options: { projectId: SPACE, skip: true }, asks: false },
    { name: 'skipTasks false wins over skip', options: { projectId: SPACE, skip: true, skipTasks: false }, asks: true },
    { name: 'skipTasks true', options: { projectId: SPACE, skipTasks: true }, asks: false },
  ])('the list is asked by the rule of the options: $name', async ({ options, asks }) => {
    const server = workspace([]);
    renderHook(() => useTaskData(options), { wrapper: wrapper(server, '/overview') });
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(server.calls.some((c) => c.operation === 'GetTasksNew')).toBe(asks);
  });
});
