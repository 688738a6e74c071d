import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { fakeServer, ME, signIn, signOut, user, wrapper } from './users/workspace-fixture';
import { SHOW_TOAST_EVENT, type ToastParams } from '../vestrel/service/dialog-context';
import useDragSystem, { DRAGGING_CLASS, dropDestination, EXPAND_HOVER_MS } from './use-drag-system';

type Rec = Record<string, any>;
const SPACE = '5eed00000000000000000020';
const OTHER = '5eed00000000000000000021';
const folder = (id: string, name: string) => ({ __typename: 'Folder', id, name });
const spaceTarget = (id: string, name: string) => ({ __typename: 'Project', id, name });

/** A drag event whose data transfer keeps what is written, as a browser's does during one drag. */
function dragEvent(data: Record<string, string> = {}) {
  const store = { ...data };
  return {
    preventDefault: vi.fn(),
    stopPropagation: vi.fn(),
    currentTarget: document.createElement('div'),
    relatedTarget: null,
    dataTransfer: {
      get types() {
        return Object.keys(store);
      },
      setData: (k: string, v: string) => void (store[k] = v),
      getData: (k: string) => store[k] ?? '',
      setDragImage: vi.fn(),
      effectAllowed: '',
      dropEffect: '',
    },
    store,
  } as any;
}

describe('where a drop goes', () => {
  it.each([
    [{ folder: '', project: SPACE }, spaceTarget(SPACE, 'Eng'), null],
    [{ folder: 'd1', project: SPACE }, spaceTarget(SPACE, 'Eng'), { project: SPACE, folder: null }],
    [{ folder: '', project: SPACE }, spaceTarget(OTHER, 'Design'), { project: OTHER, folder: null }],
    [{ folder: 'd1', project: SPACE }, folder('d1', 'Specs'), null],
    [{ folder: '', project: SPACE }, folder('d1', 'Specs'), { folder: 'd1' }],
  ])('from %o onto %o: %o', (from, target, destination) => {
    expect(dropDestination(from, target)).toEqual(destination);
  });
});

describe('the drag system', () => {
  let toasts: ToastParams[];
  const listen = (e: Event) => toasts.push((e as CustomEvent<ToastParams>).detail);
  beforeEach(() => {
    signIn();
    toasts = [];
    window.addEventListener(SHOW_TOAST_EVENT, listen);
  });
  afterEach(() => {
    signOut();
    window.removeEventListener(SHOW_TOAST_EVENT, listen);
    vi.useRealTimers();
  });

  const fileRec = (id: string, extra: Rec = {}) => ({ __typename: 'File', id, name: `${id}.txt`, project: { __typename: 'Project', id: SPACE }, ...extra });

  function setup(refuse: string[] = []) {
    const server = fakeServer({
      getUsers: () => [user(ME, 'Dana')],
      getProjects: () => [],
      ediFile: (v) => (refuse.includes(String(v.file)) ? new Error('Wrong file') : { ...fileRec(String(v.file)), folder: v.folder ? { __typename: 'Folder', id: v.folder } : null }),
      updateWall: (v) => ({ __typename: 'Wall', id: v.wall, title: 'Plan', folder: v.folder ? { __typename: 'Folder', id: v.folder } : null, project: { __typename: 'Project', id: v.project ?? SPACE } }),
    });
    const hook = renderHook(() => useDragSystem(SPACE), { wrapper: wrapper(server, `/${SPACE}/files`) });
    return { server, hook };
  }

  it('drags files only, marks the body, dims them, and drops them into a folder with one toast after the answers', async () => {
    const { server, hook } = setup();
    const start = dragEvent();
    act(() => hook.result.current.handleDragStart(start, [folder('d9', 'x'), fileRec('f1'), fileRec('f2')] as never, null));
    expect(start.store).toEqual({ ids: 'f1,f2', type: 'File', folder: '', project: SPACE });
    expect(document.body.classList.contains(DRAGGING_CLASS)).toBe(true);
    expect([...hook.result.current.draggedIdSet]).toEqual(['f1', 'f2']);

    await act(async () => {
      await hook.result.current.handleDrop(dragEvent(start.store), folder('d1', 'Specs'));
    });
    expect(server.calls.filter((c) => c.operation === 'EdiFile').map((c) => c.variables)).toEqual([
      { file: 'f1', folder: 'd1' },
      { file: 'f2', folder: 'd1' },
    ]);
    expect(toasts.map((t) => [t.variant, t.title, t.description])).toEqual([['success', 'Moved to Specs', '2 items']]);
    expect(document.body.classList.contains(DRAGGING_CLASS)).toBe(false);
    expect(hook.result.current.draggedIdSet.size).toBe(0);
  });

  it('a drag of folders alone does not start', () => {
    const { hook } = setup();
    const start = dragEvent();
    act(() => hook.result.current.handleDragStart(start, [folder('d9', 'x')] as never));
    expect(start.preventDefault).toHaveBeenCalled();
    expect(start.store).toEqual({});
  });

  it('docs move to another space out of their folder; a refused move is reported as failed', async () => {
    const { server, hook } = setup(['f2']);
    await act(async () => {
      await hook.result.current.handleDrop(dragEvent({ ids: 'w1', type: 'Wall', folder: 'd1', project: SPACE }), spaceTarget(OTHER, 'Design'));
    });
    expect(server.calls.filter((c) => c.operation === 'UpdateWall').map((c) => c.variables)).toEqual([{ wall: 'w1', project: OTHER, folder: null }]);
    await act(async () => {
      await hook.result.current.handleDrop(dragEvent({ ids: 'f1,f2', type: 'File', folder: '', project: SPACE }), folder('d1', 'Specs'));
    });
    expect(toasts.map((t) => [t.variant, t.title, t.description])).toEqual([
      ['success', 'Moved to Design', undefined],
      ['success', 'Moved to Specs', undefined],
      ['error', 'Move failed', '1 items'],
    ]);
  });

  it('dropping where the items already are does nothing', async () => {
    const { server, hook } = setup();
    await act(async () => {
      await hook.result.current.handleDrop(dragEvent({ ids: 'f1', type: 'File', folder: 'd1', project: SPACE }), folder('d1', 'Specs'));
    });
    expect(server.calls.filter((c) => c.operation === 'EdiFile')).toEqual([]);
    expect(toasts).toEqual([]);
  });

  it('desktop files are not its business; a target hovered for a second is opened', () => {
    vi.useFakeTimers();
    const { hook } = setup();
    const desktop = dragEvent({ Files: '' });
    act(() => hook.result.current.handleDragOver(desktop, folder('d1', 'Specs')));
    expect(desktop.preventDefault).not.toHaveBeenCalled();
    expect(hook.result.current.dragOverFolder).toBe(null);

    act(() => hook.result.current.handleDragOver(dragEvent({ ids: 'f1' }), folder('d1', 'Specs')));
    expect(hook.result.current.dragOverFolder).toBe('d1');
    act(() => void vi.advanceTimersByTime(EXPAND_HOVER_MS - 1));
    expect(hook.result.current.expandedFolders).toEqual([]);
    act(() => void vi.advanceTimersByTime(1));
    expect(hook.result.current.expandedFolders).toEqual(['d1']);
  });
});
