import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Task } from '../../js/types';

const KEY = 'collapsed-columns-storage';

async function freshCollapsedStore() {
  vi.resetModules();
  return (await import('./collapsed-columns-state')).useCollapsedColumnsStore;
}

describe('collapsed columns', () => {
  beforeEach(() => localStorage.clear());

  it('stores each space as an array under one versioned record', async () => {
    const store = await freshCollapsedStore();
    store.getState().toggleCollapsed('personal', 'c1');
    store.getState().setCollapsed('space1', 'c2', true);
    store.getState().setCollapsed('space1', 'c3', true);
    store.getState().toggleCollapsed('space1', 'c2');
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual({
      state: { collapsedByProject: { personal: ['c1'], space1: ['c3'] } },
      version: 0,
    });
    expect(store.getState().isCollapsed('space1', 'c3')).toBe(true);
    expect(store.getState().isCollapsed('space1', 'c2')).toBe(false);
    expect(store.getState().isCollapsed('personal', 'c3')).toBe(false);
  });

  it('reads the stored record back into sets at start', async () => {
    localStorage.setItem(KEY, JSON.stringify({ state: { collapsedByProject: { personal: ['c1', 'c2'] } }, version: 0 }));
    const store = await freshCollapsedStore();
    expect(store.getState().collapsedByProject.personal).toEqual(new Set(['c1', 'c2']));
    expect(store.getState().isCollapsed('personal', 'c2')).toBe(true);
  });

  it('replaces the set of a space instead of changing it in place', async () => {
    const store = await freshCollapsedStore();
    store.getState().setCollapsed('s', 'a', true);
    const before = store.getState().collapsedByProject.s;
    store.getState().setCollapsed('s', 'b', true);
    expect(store.getState().collapsedByProject.s).not.toBe(before);
    expect(before).toEqual(new Set(['a']));
  });

  it('starts empty from a broken record', async () => {
    localStorage.setItem(KEY, '{not json');
    const store = await freshCollapsedStore();
    expect(store.getState().collapsedByProject).toEqual({});
  });
});

describe('board store', () => {
  async function freshBoardStore() {
    vi.resetModules();
    return (await import('./task-board-state')).useTaskBoardStore;
  }
  const child = (id: string, parent?: string): Task => ({ id, parentTask: parent ? { id: parent } : null });

  it('publishes the sum of every column’s subtask counts; an empty column withdraws its part', async () => {
    const store = await freshBoardStore();
    store.getState().updateColumnSubtaskCounts('c1', [child('1', 'p'), child('2', 'p'), child('3'), child('4', 'q')]);
    store.getState().updateColumnSubtaskCounts('c2', [child('5', 'p')]);
    expect(store.getState().subtaskCounts).toEqual({ p: 3, q: 1 });
    store.getState().updateColumnSubtaskCounts('c1', []);
    expect(store.getState().subtaskCounts).toEqual({ p: 1 });
  });

  it('toggles selection and leaves an empty selection as it is when cleared', async () => {
    const store = await freshBoardStore();
    const empty = store.getState().selectedTaskById;
    store.getState().clearTaskSelection();
    expect(store.getState().selectedTaskById).toBe(empty);
    store.getState().toggleTaskSelection({ id: 'a' });
    store.getState().toggleTaskSelection({ id: 'b' });
    store.getState().toggleTaskSelection({ id: 'a' });
    expect(Object.keys(store.getState().selectedTaskById)).toEqual(['b']);
    store.getState().clearTaskSelection();
    expect(store.getState().selectedTaskById).toEqual({});
  });
});
