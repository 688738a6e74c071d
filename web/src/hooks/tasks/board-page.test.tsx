import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, render, renderHook, waitFor } from '@testing-library/react';
import { CompletionBurst } from '../../components/basics/CompletionBurst';
import { assigneeFaces } from '../../components/Dashboard/Mainscreen/Tasks/task-parts';
import { emptyImage, getColumnVariables } from '../../components/Dashboard/Mainscreen/Tasks/State';
import { quickTaskVariables } from '../../components/Dashboard/Mainscreen/Tasks/QuickTask';
import { useCelebration } from '../../components/stores/celebration-state';
import type { StateProject } from '../../js/types';
import { buildDueDateColumns } from '../../utils/helpers/task-due-date';
import type { DialogParams, ToastParams } from '../../vestrel';
import i18n from '../../utils/i18n';
import { registerDialogService } from '../../vestrel/service/global-service';
import { fakeServer, fullUser, ME, signIn, signOut, user, wrapper } from '../users/workspace-fixture';
import { loadBoard, SPACE, state, task } from './task-fixture';
import { dropFields, reorderColumns } from './use-task-dragging';
import { useTasksBulkActions } from './use-tasks-bulk-actions';

type Rec = Record<string, any>;

const TODO = state('s1', 'To do', 1) as StateProject;
const DONE = state('s2', 'Done', 2, 132) as StateProject;

describe('drop rules', () => {
  const now = new Date(2031, 2, 12, 15, 30);
  const midnight = (days: number) => new Date(2031, 2, 12 + days).toISOString();
  it.each([
    ['overdue', midnight(-1)],
    ['today', midnight(0)],
    ['next7days', midnight(7)],
    ['later', midnight(14)],
    ['unassigned', null],
  ])('a drop into the due-date column %s sets the deadline %s', (value, deadline) => {
    const column = buildDueDateColumns(true, now).find((c) => c.value === value)!;
    expect(dropFields('duedate', column, now)).toEqual({ deadline });
  });

  it('a drop sets the assignees of an assignee column (none for "No Assignees") or the state of a state column', () => {
    expect(dropFields('assignee', { id: 'a-b', ids: ['a', 'b'] })).toEqual({ users: ['a', 'b'] });
    expect(dropFields('assignee', { id: 'no-assignees', ids: [] })).toEqual({ users: [] });
    expect(dropFields('section', { id: 's2' })).toEqual({ stateProject: 's2' });
  });

  it('a column reorder numbers every column 1..n, unmoved ones included', () => {
    expect(reorderColumns([{ id: 'a' }, { id: 'b' }, { id: 'c' }, { id: 'd' }], 3, 1)).toEqual({ ids: ['a', 'd', 'b', 'c'], positions: [1, 2, 3, 4] });
  });

  it('a column asks for its state, due-date bucket or assignees', () => {
    expect(getColumnVariables('section', { id: 's1', value: 'To do' })).toEqual({ stateProject: 's1' });
    expect(getColumnVariables('duedate', { id: '1', value: 'today' })).toEqual({ duedate: 'today' });
    expect(getColumnVariables('assignee', { id: 'no-assignees', value: 'No Assignees' })).toEqual({ assignees: [] });
  });

  it.each([
    [7, 'StateTask5.svg'],
    [2, 'StateTask2.svg'],
    [null, 'StateTask5.svg'],
  ])('an empty column at position %s shows %s', (position, image) => {
    expect(emptyImage(position)).toBe(`/images/collages/${image}`);
  });
});

describe('quick creation', () => {
  const base = { name: 'Write tests', states: [TODO, DONE], spaceId: SPACE, userId: ME };
  it('lands on top of the column: each key one below its lowest, -1 in an empty column', () => {
    const shown = [task('a', 'A', TODO, { positionSection: 3, positionDuedate: -2, positionAsignee: 8 }), task('b', 'B', TODO, { positionSection: 1, positionDuedate: 5, positionAsignee: 9 })];
    const v = quickTaskVariables({ ...base, column: DONE, group: 'section', shown: shown as never, listId: 'L1' });
    expect(v).toMatchObject({ stateProject: 's2', positionSection: 0, positionDuedate: -3, positionAsignee: 7, sprint: 'L1', users: [ME], project: SPACE, deadline: null });
    const empty = quickTaskVariables({ ...base, column: TODO, group: 'section', shown: [], listId: 'unassigned' });
    expect(empty).toMatchObject({ positionSection: -1, positionDuedate: -1, positionAsignee: -1, length: { hours: 0, days: 0, weeks: 0 } });
    expect(empty.sprint).toBeUndefined();
  });

  it('takes the due date of a due-date column and the assignees of an assignee column, in the first state', () => {
    const today = buildDueDateColumns(true)[0];
    expect(quickTaskVariables({ ...base, column: today, group: 'duedate', shown: [] })).toMatchObject({ deadline: today.date!.toISOString(), stateProject: 's1' });
    expect(quickTaskVariables({ ...base, column: { id: 'no-assignees', ids: [] }, group: 'assignee', shown: [] }).users).toEqual([]);
  });
});

describe('assignee avatars', () => {
  const people = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `u${i}`, profileImg: `/p${i}.png` }));
  it('four with pictures show two and "+2"; three show three and no tile', () => {
    expect(assigneeFaces(people(4))).toMatchObject({ faces: [{ id: 'u0' }, { id: 'u1' }], more: 2 });
    expect(assigneeFaces(people(3))).toMatchObject({ faces: people(3), more: 0 });
    expect(assigneeFaces([{ id: 'x', profileImg: null }, ...people(1)]).faces.map((u) => u.id)).toEqual(['u0']);
  });
});

describe('completion burst', () => {
  const media = (reduced: boolean) =>
    vi.fn((query: string) => ({ matches: reduced && query.includes('reduce'), addEventListener: vi.fn(), removeEventListener: vi.fn() }));
  afterEach(() => {
    act(() => useCelebration.getState().dismiss());
    vi.unstubAllGlobals();
  });

  it.each([
    [false, 1],
    [true, 0],
  ])('with reduced motion %s draws %s burst where the pointer was last released', (reduced, drawn) => {
    vi.stubGlobal('matchMedia', media(reduced));
    render(<CompletionBurst />);
    window.dispatchEvent(new MouseEvent('pointerup', { clientX: 120, clientY: 80 }));
    act(() => useCelebration.getState().celebrate());
    expect(document.querySelectorAll('[data-testid="completion-burst"]')).toHaveLength(drawn);
    expect(useCelebration.getState().burst).toMatchObject({ x: 120, y: 80 });
  });
});

describe('bulk actions', () => {
  let toasts: ToastParams[];
  let dialogs: DialogParams[];
  beforeEach(() => {
    signIn();
    window.history.replaceState(null, '', `/${SPACE}/tasks`);
    toasts = [];
    dialogs = [];
    registerDialogService({ openDialog: (p) => dialogs.push(p), showToast: (p) => toasts.push(p) });
  });
  afterEach(() => {
    signOut();
    registerDialogService(null);
  });

  const TAG = { __typename: 'Tag', id: 'tag1', name: 'bug', color: '#d5e1e4', isSprint: false, deletedAt: null };
  function setup(tasks: Rec[], refuse: string[] = []) {
    const server = fakeServer({
      getUser: () => fullUser(ME, 'Dana'),
      getUsers: () => [user(ME, 'Dana')],
      getStatesProject: () => [TODO, DONE],
      getTasksNew: (v) => tasks.filter((t) => t.stateProject.id === v.stateProject),
      getTags: () => [TAG],
      ediTask: (v) => {
        if (refuse.includes(String(v.id))) return new Error(`No access to ${v.id}`);
        const old = tasks.find((t) => t.id === v.id)!;
        return { ...old, ...(v.tags ? { tags: (v.tags as string[]).map((id) => ({ __typename: 'Tag', id })) } : {}), ...('priority' in v ? { priority: v.priority } : {}) };
      },
      delTask: (v) => (refuse.includes(String(v.task)) ? new Error(`Cannot delete ${v.task}`) : { __typename: 'Task', id: v.task }),
    });
    return server;
  }

  it('a tag goes only to the tasks without it, and the summary counts every task that has it now', async () => {
    const tasks = [task('t1', 'One', TODO), task('t2', 'Two', TODO, { tags: [{ __typename: 'Tag', id: 'tag1' }] }), task('t3', 'Three', TODO)];
    const server = setup(tasks);
    await loadBoard(server, [TODO]);
    const clear = vi.fn();
    const { result } = renderHook(() => useTasksBulkActions({ selected: tasks as never, clear, projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/tasks`) });
    await act(() => result.current.handleSetTag('tag1'));
    const sent = server.calls.filter((c) => c.operation === 'EdiTask').map((c) => c.variables);
    expect(sent).toEqual([{ id: 't1', tags: ['tag1'] }, { id: 't3', tags: ['tag1'] }]);
    expect(toasts).toEqual([expect.objectContaining({ title: '3 Tasks', description: 'Tags updated' })]);
    expect(clear).toHaveBeenCalled();
  });

  it('a refused change is left out of the summary (the transport shows its text); all refused, no summary', async () => {
    const tasks = [task('t1', 'One', TODO), task('t2', 'Two', TODO), task('t3', 'Three', TODO)];
    const server = setup(tasks, ['t2', 't3']);
    await loadBoard(server, [TODO]);
    const { result } = renderHook(() => useTasksBulkActions({ selected: tasks as never, clear: vi.fn(), projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/tasks`) });
    await act(() => result.current.handleSetPriority(3));
    expect(toasts).toEqual([expect.objectContaining({ title: '1 Task', description: 'Priority updated' })]);

    toasts.length = 0;
    const { result: onlyRefused } = renderHook(() => useTasksBulkActions({ selected: tasks.slice(1) as never, clear: vi.fn(), projectId: SPACE }), {
      wrapper: wrapper(server, `/${SPACE}/tasks`),
    });
    await act(() => onlyRefused.current.handleSetState(DONE));
    expect(toasts).toEqual([]);
  });

  it('a bulk deletion asks first, then counts only the tasks the server deleted', async () => {
    const tasks = [task('t1', 'One', TODO), task('t2', 'Two', TODO)];
    const server = setup(tasks, ['t2']);
    await loadBoard(server, [TODO]);
    const clear = vi.fn();
    const { result } = renderHook(() => useTasksBulkActions({ selected: tasks as never, clear, projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/tasks`) });
    act(() => result.current.handleRemoveAll());
    expect(dialogs).toHaveLength(1);
    expect(dialogs[0].body).toBe('Are you sure you want to delete these tasks? They will be moved to Recently Deleted and permanently deleted after 30 days.');
    // Every language says it as a sentence of its own, not with an English noun put in.
    await i18n.changeLanguage('de');
    try {
      act(() => result.current.handleRemoveAll());
      expect(dialogs[1].body).toBe('Möchtest du diese Aufgaben wirklich löschen? Sie werden in „Zuletzt gelöscht“ verschoben und nach 30 Tagen endgültig gelöscht.');
    } finally {
      await i18n.changeLanguage('en');
    }
    await act(async () => {
      await (dialogs[0].primaryButton!.onClick as () => Promise<void>)();
    });
    await waitFor(() => expect(toasts).toEqual([expect.objectContaining({ title: '1 Task', description: 'Deleted' })]));
    expect(server.calls.filter((c) => c.operation === 'DelTask').map((c) => c.variables)).toEqual([{ task: 't1' }, { task: 't2' }]);
    expect(clear).toHaveBeenCalled();
  });
});
