import { afterEach, describe, expect, it, vi } from 'vitest';

afterEach(() => {
  localStorage.clear();
  vi.resetModules();
});

async function freshStore() {
  return (await import('./dashboard-state')).useDashboardStore;
}

describe('dashboard store', () => {
  it.each([
    [null, 260],
    ['', 260],
    ['wide', 260],
    ['1000', 400],
    ['100', 220],
    ['300', 300],
  ])('stored sidebar-width %j opens the panel %i px wide', async (stored, width) => {
    if (stored !== null) localStorage.setItem('sidebar-width', stored);
    expect((await freshStore()).getState().sidebarWidth).toBe(width);
  });

  it.each([
    [null, 440],
    ['', 440],
    ['Infinity', 440],
    ['200', 350],
    ['1e3', 600],
    ['500', 500],
  ])('stored slidebar-width %j opens the drawer %i px wide', async (stored, width) => {
    if (stored !== null) localStorage.setItem('slidebar-width', stored);
    expect((await freshStore()).getState().slidebarWidth).toBe(width);
  });

  it('a width set on one page is the width of the next', async () => {
    (await freshStore()).getState().setSlidebarWidth(512);
    vi.resetModules();
    expect((await freshStore()).getState().slidebarWidth).toBe(512);
  });

  it('clamps and stores new widths', async () => {
    const store = await freshStore();
    store.getState().setSidebarWidth(100);
    expect(store.getState().sidebarWidth).toBe(220);
    expect(localStorage.getItem('sidebar-width')).toBe('220');
    store.getState().setSlidebarWidth(900);
    expect(store.getState().slidebarWidth).toBe(600);
    expect(localStorage.getItem('slidebar-width')).toBe('600');
  });

  it('one dialog at a time; an empty type closes it', async () => {
    const store = await freshStore();
    store.getState().setModal('inviteUser', 'space1');
    store.getState().setModal('search');
    expect(store.getState().modal).toEqual({ type: 'search', file: undefined });
    store.getState().setModal('');
    expect(store.getState().modal).toBeUndefined();
  });

  it('the quick chat and the calendar drawer replace each other', async () => {
    const store = await freshStore();
    store.getState().setSlidebar('calendar');
    store.getState().setChat('c1');
    expect(store.getState()).toMatchObject({ chatId: 'c1', slidebar: undefined });
    store.getState().setSlidebar('calendar');
    expect(store.getState()).toMatchObject({ chatId: undefined, slidebar: 'calendar' });
  });

  it('tracks folders being processed', async () => {
    const store = await freshStore();
    store.getState().setFolderProcessing('f1', 'moving');
    store.getState().setFolderProcessing('f2', 'duplicating');
    store.getState().setFolderProcessing('f1');
    expect(store.getState().processingFolders).toEqual({ f2: 'duplicating' });
  });
});
