import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';

const statsig = vi.hoisted(() => ({ logEvent: vi.fn(), updateUserSync: vi.fn() }));
vi.mock('../../utils/analytics/statsig', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../utils/analytics/statsig')>()),
  getStatsigClient: () => statsig,
}));

import { useCelebration } from '../../components/stores/celebration-state';
import { useTaskBoardStore } from '../../components/stores/task-board-state';
import { findTaskInCache } from '../../utils/cache-update';
import type { DialogParams, ToastParams } from '../../vestrel';
import { registerDialogService } from '../../vestrel/service/global-service';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, user, wrapper, type FakeServer } from '../users/workspace-fixture';
import { column, columnOrder, loadBoard, PERSONAL, SPACE, state, task } from './task-fixture';
import { useSubtaskPosition } from './use-subtask-position';
import { useTaskCreate } from './use-task-create';
import { useTaskDelete } from './use-task-delete';
import { useTaskDialogs } from './use-task-dialogs';
import { useTaskFollow } from './use-task-follow';
import { useTaskStateCreate } from './use-task-state-create';
import { useTaskStateDelete } from './use-task-state-delete';
import { useTaskStateUpdate } from './use-task-state-update';
import { useTaskUpdate } from './use-task-update';
import { useAddTimeEntry, useRemoveTimeEntry } from './use-time-entries';

type Rec = Record<string, any>;

const TODO = state('s1', 'To do', 1);
const DOING = state('s2', 'In Progress', 2, 113);
const SHIPPED = state('s3', 'Shipped', 3, 132);
const STATES = [TODO, DOING, SHIPPED];

let toasts: ToastParams[];
let dialogs: DialogParams[];
let celebrate: ReturnType<typeof vi.fn<() => void>>;

beforeEach(() => {
  window.history.replaceState(null, '', `/${SPACE}/tasks`);
  signIn();
  toasts = [];
  dialogs = [];
  registerDialogService({ openDialog: (p) => dialogs.push(p), showToast: (p) => toasts.push(p) });
  celebrate = vi.fn<() => void>();
  useCelebration.setState({ celebrate });
});
afterEach(() => {
  signOut();
  registerDialogService(null);
});

/** A board of three columns; `tasks` is the server's store, changed by the handlers as a server would. */
function board(initial: Rec[], handlers: Record<string, (v: Rec) => unknown> = {}, states: Rec[] = STATES) {
  let tasks = initial;
  let columns = states;
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getStatesProject: () => columns,
    getTasksNew: (v) => tasks.filter((t) => t.stateProject.id === v.stateProject && !t.deletedAt),
    setTask: (v) => {
      const s = columns.find((c) => c.id === v.stateProject)!;
      const made = task(String(v.id), String(v.name), s, { idCode: '9' });
      tasks = [...tasks, made];
      return made;
    },
    ediTask: (v) => {
      const old = tasks.find((t) => t.id === v.id)!;
      const s = v.stateProject ? columns.find((c) => c.id === v.stateProject)! : null;
      const next = {
        ...old,
        ...(s ? { stateProject: { __typename: 'StateProject', id: s.id, icon: s.icon, value: s.value } } : {}),
        ...(v.project ? { project: { __typename: 'Project', id: v.project } } : {}),
        ...(v.users ? { users: (v.users as string[]).map((id) => ({ __typename: 'User', id })) } : {}),
        ...('deadline' in v ? { deadline: v.deadline } : {}),
      };
      tasks = tasks.map((t) => (t.id === v.id ? next : t));
      return next;
    },
    delTask: (v) => ({ __typename: 'Task', id: v.task }),
    updateStates: (v) => {
      const at = new Map((v.ids as string[]).map((id, i) => [id, (v.positions as number[])[i]]));
      columns = columns.map((c) => ({ ...c, position: at.get(c.id) ?? c.position }));
      return true;
    },
    ...handlers,
  });
  return server;
}

async function hooks(server: FakeServer) {
  await loadBoard(server, STATES);
  await server.client.query({ query: (await import('../../js/graphql/workspace')).GET_USER });
  return renderHook(
    () => ({
      ...useTaskCreate(),
      ...useTaskUpdate(),
      ...useTaskDelete(),
      ...useTaskDialogs(),
      ...useTaskStateUpdate(),
      ...useTaskStateDelete(),
      ...useTaskStateCreate(),
      ...useSubtaskPosition(),
      add: useAddTimeEntry().addTimeEntry,
      remove: useRemoveTimeEntry().removeTimeEntry,
    }),
    { wrapper: wrapper(server, `/${SPACE}/tasks`) },
  ).result;
}

const sent = (server: FakeServer, operation: string) => server.calls.filter((c) => c.operation === operation).map((c) => c.variables);

describe('create', () => {
  it('shows the task in its column before the server answers, keeps it after, and sends only the given fields', async () => {
    const server = board([task('t1', 'First', TODO)]);
    const result = await hooks(server);
    const hold = server.hold('SetTask');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.setTask({ variables: { id: 'cnew', name: 'Quick', stateProject: TODO.id, project: SPACE, deadline: null } });
    });
    await waitFor(() => expect(column(server, TODO.id)).toEqual(['First', 'Quick']));
    hold.release();
    await act(() => done);
    expect(column(server, TODO.id)).toEqual(['First', 'Quick']);
    expect(sent(server, 'SetTask')).toEqual([{ id: 'cnew', name: 'Quick', stateProject: TODO.id, project: SPACE, deadline: null }]);
  });

  it('a refused creation disappears again', async () => {
    const server = board([], { setTask: () => new Error('Quota exceeded') });
    const result = await hooks(server);
    await act(async () => {
      await result.current.setTask({ variables: { id: 'cnew', name: 'Too much', stateProject: TODO.id, project: SPACE } }).catch(() => undefined);
    });
    expect(column(server, TODO.id)).toEqual([]);
  });
});

describe('update', () => {
  it.each([
    ['into a right-most column named "Shipped"', DOING, SHIPPED, true],
    ['within non-finishing columns', TODO, DOING, false],
  ])('moving %s celebrates and stamps completedAt optimistically: %s', async (_case, from, to, finishing) => {
    const server = board([task('t1', 'Move me', from)]);
    const result = await hooks(server);
    const hold = server.hold('EdiTask');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.updateTask({ variables: { id: 't1', stateProject: to.id } });
    });
    await waitFor(() => expect(column(server, to.id)).toEqual(['Move me']));
    expect(column(server, from.id)).toEqual([]);
    expect(celebrate).toHaveBeenCalledTimes(finishing ? 1 : 0);
    expect(!!findTaskInCache(server.client, 't1')?.completedAt).toBe(finishing);
    hold.release();
    await act(() => done);
  });

  it('from "Done" to "Completed" does not celebrate; another field of a finished task neither', async () => {
    const done = state('d1', 'Done', 1, 132);
    const completed = state('d2', 'Completed', 2, 132);
    const server = board([task('t1', 'Finished', done)], {}, [done, completed]);
    await loadBoard(server, [done, completed]);
    const result = await hooks(server);
    await act(() => result.current.updateTask({ variables: { id: 't1', stateProject: completed.id } }));
    await act(() => result.current.updateTask({ variables: { id: 't1', priority: 2 } }));
    expect(celebrate).not.toHaveBeenCalled();
  });

  it("the board's own state list decides the finishing column when it holds the target", async () => {
    const backlog = state('b1', 'Backlog', 1);
    const shipped = state('b2', 'Shipped', 2, 132);
    // The task's space has no cached state list; the board shows the states of another.
    const server = board([task('t1', 'Elsewhere', TODO, { project: { __typename: 'Project', id: 'elsewhere' } })], {}, [...STATES, backlog, shipped]);
    const result = await hooks(server);
    useTaskBoardStore.setState({ sectionStates: [backlog, shipped] as never });
    try {
      await act(() => result.current.updateTask({ variables: { id: 't1', stateProject: shipped.id } }));
    } finally {
      useTaskBoardStore.setState({ sectionStates: [] });
    }
    expect(celebrate).toHaveBeenCalledTimes(1);
  });

  it('a cleared due date is sent as null; fields left undefined are not sent', async () => {
    const server = board([task('t1', 'Dated', TODO, { deadline: '2026-05-01T00:00:00.000Z' })]);
    const result = await hooks(server);
    await act(() => result.current.updateTask({ variables: { id: 't1', deadline: null, priority: undefined } }));
    expect(sent(server, 'EdiTask')).toEqual([{ id: 't1', deadline: null }]);
  });

  it('a refused update puts the task back and resolves without throwing', async () => {
    const server = board([task('t1', 'Stay', TODO)], { ediTask: () => new Error('Wrong Task') });
    const result = await hooks(server);
    let outcome: Rec | undefined;
    await act(async () => {
      outcome = await result.current.updateTask({ variables: { id: 't1', stateProject: DOING.id } });
    });
    expect(outcome?.error).toBeTruthy();
    expect(column(server, TODO.id)).toEqual(['Stay']);
    expect(column(server, DOING.id)).toEqual([]);
  });
});

describe('move to another space', () => {
  it.each([
    ['the personal space makes the current user the only assignee', { id: PERSONAL, name: 'Mine', isPersonal: true }, { id: 't1', project: PERSONAL, users: [ME] }],
    ['another space leaves the assignees alone', { id: 'other', name: 'Design', isPersonal: false }, { id: 't1', project: 'other' }],
  ])('%s, then says so with a link to the task', async (_case, space, variables) => {
    const server = board([task('t1', 'Travel', TODO, { users: [{ __typename: 'User', id: ALEX }] })]);
    const result = await hooks(server);
    await act(() => result.current.moveProject({ id: 't1' }, space));
    expect(sent(server, 'EdiTask')).toEqual([variables]);
    expect(toasts).toHaveLength(1);
    expect(toasts[0]).toMatchObject({ variant: 'success', title: 'Task', description: `Task was successfully moved to ${space.name}` });
    act(() => toasts[0].action!.onClick());
    expect(server.location).toEqual({ pathname: `/${space.id}/tasks/`, search: '?t=t1' });
  });

  it('a refused move shows no success and puts the task back', async () => {
    const server = board([task('t1', 'Travel', TODO)], { ediTask: () => new Error('Wrong Project') });
    const result = await hooks(server);
    await act(() => result.current.moveProject({ id: 't1' }, { id: 'other', name: 'Design' }));
    expect(toasts).toEqual([]);
    expect(findTaskInCache(server.client, 't1')?.project?.id).toBe(SPACE);
    expect(column(server, TODO.id)).toEqual(['Travel']);
  });
});

describe('delete', () => {
  const family = () => [
    task('p', 'Parent', TODO),
    task('c1', 'Child one', TODO, { parentTask: { __typename: 'Task', id: 'p', name: 'Parent' } }),
    task('c2', 'Child two', DOING, { parentTask: { __typename: 'Task', id: 'p', name: 'Parent' } }),
  ];

  it('"Keep Subtasks" leaves the subtasks on the board as top-level tasks', async () => {
    const server = board(family());
    const result = await hooks(server);
    act(() => result.current.handleDeleteTask({ id: 'p', name: 'Parent' }));
    expect(dialogs[0]).toMatchObject({ title: 'Parent', body: 'Do you want to delete all subtasks in this task?' });
    expect(dialogs[0].secondaryButton?.text).toBe('Keep Subtasks');
    act(() => dialogs[0].secondaryButton!.onClick!());
    await waitFor(() => expect(sent(server, 'DelTask')).toEqual([{ task: 'p', delSubtasks: false }]));
    await waitFor(() => expect(column(server, TODO.id)).toEqual(['Child one']));
    expect(column(server, DOING.id)).toEqual(['Child two']);
    expect(findTaskInCache(server.client, 'c1')?.parentTask).toBeNull();
  });

  it('"Delete All" takes the subtasks off the board with their parent', async () => {
    const server = board(family());
    const result = await hooks(server);
    await act(() => result.current.delTask({ variables: { task: 'p', delSubtasks: true } }));
    expect(column(server, TODO.id)).toEqual([]);
    expect(column(server, DOING.id)).toEqual([]);
  });

  it('a task without subtasks asks the plain question', async () => {
    const server = board([task('t1', 'Alone', TODO)]);
    const result = await hooks(server);
    act(() => result.current.handleDeleteTask({ id: 't1', name: 'Alone' }));
    expect(dialogs[0].body).toBe('Are you sure you want to delete this Task? It will be moved to Recently Deleted and permanently deleted after 30 days.');
    expect(dialogs[0].primaryButton.text).toBe('Delete');
  });
});

describe('follow', () => {
  it.each([
    ['an assignee can neither follow nor unfollow', [{ __typename: 'User', id: ME }], [], 'Subscribe to Task (Auto-enabled)', "Assigned users can't unsubscribe", 0],
    ['a follower unfollows', [], [{ __typename: 'User', id: ME }], 'Subscribe to Task', 'Unsubscribe from task', 1],
    ['anyone else follows', [], [], 'Subscribe to Task', 'Subscribe to task', 1],
  ])('%s', async (_case, users, followers, label, tooltip, calls) => {
    const server = board([task('t1', 'Watched', TODO, { users, followers })], {
      followTask: () => task('t1', 'Watched', TODO, { users, followers: [...followers, { __typename: 'User', id: ME }] }),
      unfollowTask: () => task('t1', 'Watched', TODO, { users, followers: [] }),
    });
    await hooks(server);
    const { result } = renderHook(() => useTaskFollow({ taskId: 't1' }), { wrapper: wrapper(server, `/${SPACE}/tasks`) });
    await waitFor(() => expect(result.current.task).toBeTruthy());
    expect(result.current.getSwitchLabel()).toBe(label);
    expect(result.current.getTooltipText()).toBe(tooltip);
    const before = result.current.isSubscribed;
    act(() => result.current.handleSubscribeToggle());
    act(() => result.current.handleSubscribeSwitch(!before));
    await waitFor(() => expect(server.calls.filter((c) => /FollowTask/i.test(c.operation))).toHaveLength(calls));
    if (calls) await waitFor(() => expect(result.current.isSubscribed).toBe(!before));
  });
});

describe('time entries', () => {
  it('a failed addition leaves the entries as they were and says so', async () => {
    const server = board([task('t1', 'Timed', TODO)], { addTimeEntry: () => new Error('Wrong Task') });
    const result = await hooks(server);
    let entry: unknown = 'unset';
    await act(async () => {
      entry = await result.current.add('t1', 60);
    });
    expect(entry).toBeUndefined();
    expect(findTaskInCache(server.client, 't1')?.trackingTimes).toEqual([]);
    expect(toasts).toEqual([expect.objectContaining({ variant: 'error', title: 'Failed to Add Time Entry', description: 'Unable to save the time entry. Please try again.' })]);
  });

  it('an added entry joins the task and counts in its total; a removed one leaves', async () => {
    const entry = { __typename: 'TrackingTime', id: 'e1', duration: 90, startTime: '2026-01-01T00:00:00.000Z', description: null, createdAt: '2026-01-01T00:00:00.000Z', user: { __typename: 'User', id: ME } };
    const server = board([task('t1', 'Timed', TODO)], { addTimeEntry: () => entry, removeTimeEntry: (v) => v.id });
    const result = await hooks(server);
    await act(() => result.current.add('t1', 90, null, entry.startTime, 'e1'));
    expect(findTaskInCache(server.client, 't1')).toMatchObject({ trackingTimes: [expect.objectContaining({ id: 'e1' })], totalTrackedTime: 90 });
    // The task stays in its column: the writer is given the whole task.
    expect(column(server, TODO.id)).toEqual(['Timed']);
    await act(() => result.current.remove('e1', 't1'));
    expect(findTaskInCache(server.client, 't1')).toMatchObject({ trackingTimes: [], totalTrackedTime: 0 });
  });
});

describe('subtask position', () => {
  it('changes at once and goes back when refused', async () => {
    const server = board([task('t1', 'Sub', TODO, { userPosition: 100 })], { updateSubtaskPosition: () => new Error('Wrong Task') });
    const result = await hooks(server);
    const hold = server.hold('UpdateSubtaskPosition');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.updateSubtaskPosition('t1', 250);
    });
    await waitFor(() => expect(findTaskInCache(server.client, 't1')?.userPosition).toBe(250));
    hold.release();
    await act(() => done);
    expect(findTaskInCache(server.client, 't1')?.userPosition).toBe(100);
  });
});

describe('states', () => {
  it('a column reorder shows at once in an optimistic layer and goes back when refused', async () => {
    const server = board([], { updateStates: () => new Error('Wrong Project') });
    const result = await hooks(server);
    const hold = server.hold('UpdateStates');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.updateTaskStatesPositions([SHIPPED.id, TODO.id, DOING.id], [1, 2, 3]);
    });
    await waitFor(() => expect(columnOrder(server)).toEqual(['Shipped', 'To do', 'In Progress']));
    // Only the optimistic layer holds the new order.
    expect(server.client.readQuery({ query: (await import('../../js/graphql/lists')).GET_STATES_PROJECT, variables: { project: SPACE } }, false))
      .toMatchObject({ getStatesProject: [{ value: 'To do' }, { value: 'In Progress' }, { value: 'Shipped' }] });
    hold.release();
    await act(() => done);
    expect(columnOrder(server)).toEqual(['To do', 'In Progress', 'Shipped']);
    expect(sent(server, 'UpdateStates')).toEqual([{ ids: [SHIPPED.id, TODO.id, DOING.id], positions: [1, 2, 3] }]);
  });

  it('a reorder the server takes stays', async () => {
    const server = board([]);
    const result = await hooks(server);
    await act(() => result.current.updateTaskStatesPositions([DOING.id, TODO.id, SHIPPED.id], [1, 2, 3]));
    expect(columnOrder(server)).toEqual(['In Progress', 'To do', 'Shipped']);
  });

  it('the last column of a space is never deleted', async () => {
    const server = board([], {}, [TODO]);
    const result = await hooks(server);
    await act(() => result.current.removeState(TODO.id));
    expect(sent(server, 'DeleteState')).toEqual([]);
    expect(toasts).toEqual([expect.objectContaining({ variant: 'info', title: 'You need ', description: 'at least one state in your Task Management, you can always change its name.' })]);
  });

  it('"New Section" creates the column after the highest one and lists it', async () => {
    const server = board([], { createState: (v) => ({ __typename: 'StateProject', id: 's9', value: v.value, position: v.position, icon: 100 }) }, [
      state('s1', 'A', 1),
      state('s2', 'B', 2),
      state('s4', 'C', 4),
    ]);
    const result = await hooks(server);
    act(() => result.current.addSection());
    expect(dialogs[0]).toMatchObject({ variant: 'creation', title: 'New Section' });
    act(() => dialogs[0].primaryButton.onClick!({ primaryValue: ' Later ', secondaryValue: '' }));
    await waitFor(() => expect(sent(server, 'CreateState')).toEqual([{ project: SPACE, value: 'Later', position: 5 }]));
    await waitFor(() => expect(columnOrder(server)).toEqual(['A', 'B', 'C', 'Later']));
  });
});
