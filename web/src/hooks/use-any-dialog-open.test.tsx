import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAnyDialogOpen, useDialogCoversAiBar } from './use-any-dialog-open';

// Mutation records arrive after a microtask.
const settle = () => act(async () => await Promise.resolve());

function dialog(state: string, role = 'dialog') {
  const el = document.createElement('div');
  el.setAttribute('role', role);
  el.setAttribute('data-state', state);
  return el;
}

describe('useAnyDialogOpen', () => {
  afterEach(() => {
    document.body.innerHTML = '';
    vi.restoreAllMocks();
  });

  it('follows dialogs as they open, close, come and go, alone or inside what is added', async () => {
    const { result, unmount } = renderHook(() => useAnyDialogOpen());
    expect(result.current).toBe(false);
    const own = document.body.appendChild(dialog('closed'));
    await settle();
    expect(result.current).toBe(false);
    own.setAttribute('data-state', 'open');
    await settle();
    expect(result.current).toBe(true);
    own.setAttribute('data-state', 'closed');
    await settle();
    expect(result.current).toBe(false);
    const portal = document.createElement('div');
    portal.appendChild(document.createElement('span')).appendChild(dialog('open', 'alertdialog'));
    document.body.appendChild(portal);
    await settle();
    expect(result.current).toBe(true);
    portal.remove();
    await settle();
    expect(result.current).toBe(false);
    unmount();
  });

  it('is true from the start when a dialog is already open, for every reader', async () => {
    document.body.appendChild(dialog('open'));
    const first = renderHook(() => useAnyDialogOpen());
    const second = renderHook(() => useAnyDialogOpen());
    expect([first.result.current, second.result.current]).toEqual([true, true]);
    first.unmount();
    second.unmount();
  });

  it('does not search the page again for changes that touch no dialog', async () => {
    const { result, unmount } = renderHook(() => useAnyDialogOpen());
    const search = vi.spyOn(document, 'querySelector');
    const list = document.body.appendChild(document.createElement('ul'));
    for (let i = 0; i < 50; i++) {
      const row = list.appendChild(document.createElement('li'));
      row.setAttribute('data-state', 'unchecked');
      row.setAttribute('data-state', 'checked');
    }
    list.remove();
    await settle();
    expect(search).not.toHaveBeenCalled();
    expect(result.current).toBe(false);
    unmount();
  });
});

describe('useDialogCoversAiBar', () => {
  afterEach(() => {
    document.body.innerHTML = '';
  });

  /** A kit dialog as it is drawn: a portal holding the overlay and the content. */
  function kitDialog(): HTMLElement {
    const portal = document.createElement('div');
    const overlay = document.createElement('div');
    overlay.setAttribute('data-dialog-overlay', '');
    overlay.setAttribute('data-state', 'open');
    const content = dialog('open');
    portal.append(overlay, content);
    return portal;
  }

  it('a task dialog (the bar lines up with it) leaves the bar over it; any other dialog covers it, also over a task dialog', async () => {
    const { result } = renderHook(() => useDialogCoversAiBar());
    expect(result.current).toBe(false);
    // The task dialog's column (the bar's anchor) comes once its task has loaded.
    const task = kitDialog();
    document.body.appendChild(task);
    await settle();
    expect(result.current).toBe(true);
    const column = document.createElement('div');
    column.setAttribute('data-ai-bar-anchor', '');
    task.lastElementChild!.appendChild(column);
    await settle();
    expect(result.current).toBe(false);
    const confirm = kitDialog();
    document.body.appendChild(confirm);
    await settle();
    expect(result.current).toBe(true);
    confirm.remove();
    await settle();
    expect(result.current).toBe(false);
  });
});
