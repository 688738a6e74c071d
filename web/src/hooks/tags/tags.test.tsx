import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { GET_TAGS, GET_TASKS } from '../../js/graphql/lists';
import type { DialogParams } from '../../vestrel';
import { registerDialogService } from '../../vestrel/service/global-service';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { fakeServer, wrapper } from '../users/workspace-fixture';
import { columnVariables, SPACE, state, task } from '../tasks/task-fixture';
import { useTagCreate } from './use-tag-create';
import { useTagData } from './use-tag-data';
import { useTagDelete } from './use-tag-delete';
import { useTagUpdate } from './use-tag-update';
import i18n from '../../utils/i18n';

const tag = (id: string, name: string, isSprint = false) => ({ __typename: 'Tag', id, name, color: '#eee', isSprint, deletedAt: null });
const TODO = state('s1', 'To do', 1);

let dialogs: DialogParams[];
beforeEach(() => {
  dialogs = [];
  registerDialogService({ openDialog: (p) => dialogs.push(p), showToast: () => undefined });
});
afterEach(() => {
  registerDialogService(null);
  useDashboardStore.getState().setModal();
});

function space(tags = [tag('t1', 'bug'), tag('l1', 'Sprint 3', true), { ...tag('l0', 'Old', true), deletedAt: '2026-01-01T00:00:00.000Z' }]) {
  let stored = tags;
  const server = fakeServer({
    getTags: () => stored,
    getTasksNew: () => [task('k1', 'In the sprint', TODO, { sprint: { __typename: 'Tag', id: 'l1' }, tags: [{ __typename: 'Tag', id: 't1' }] })],
    delTag: (v) => {
      const gone = stored.find((x) => x.id === v.id)!;
      stored = stored.filter((x) => x.id !== v.id);
      return { ...gone, deletedAt: '2026-02-01T00:00:00.000Z' };
    },
    ediTag: (v) => ({ ...stored.find((x) => x.id === v.id)!, name: v.name }),
  });
  return server;
}

describe('tags and lists of a space', () => {
  it('tells lists from tags and hides deleted ones; the overview asks for nothing', async () => {
    const server = space();
    const { result } = renderHook(() => useTagData({ projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/tasks`) });
    await waitFor(() => expect(result.current.allTags).toHaveLength(2));
    expect(result.current.lists.map((l) => l.name)).toEqual(['Sprint 3']);
    expect(result.current.spaceTags.map((l) => l.name)).toEqual(['bug']);
    renderHook(() => useTagData({ projectId: 'overview' }), { wrapper: wrapper(server, '/overview/tasks') });
    expect(server.calls.filter((c) => c.operation === 'GetTags')).toHaveLength(1);
  });

  it('deleting a list asks first, titled with its kind and name, then leaves every cached list', async () => {
    const server = space();
    await server.client.query({ query: GET_TAGS, variables: { project: SPACE } });
    await server.client.query({ query: GET_TASKS, variables: columnVariables('s1') });
    const { result } = renderHook(() => useTagDelete({ projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/tasks`) });
    act(() => result.current.handleDeleteTag({ id: 'l1', name: 'Sprint 3' }, true));
    expect(dialogs[0].title).toBe('Delete List Sprint 3');
    expect(server.calls.filter((c) => c.operation === 'delTag')).toEqual([]);
    act(() => dialogs[0].primaryButton.onClick?.({ primaryValue: '', secondaryValue: '' }));
    await waitFor(() => expect(server.calls.filter((c) => c.operation === 'delTag').map((c) => c.variables)).toEqual([{ id: 'l1' }]));
    await waitFor(() => {
      const cached = server.client.readQuery({ query: GET_TAGS, variables: { project: SPACE } }) as { getTags: { id: string }[] };
      expect(cached.getTags.map((x) => x.id)).toEqual(['t1']);
    });
    // The board still reads its tasks; the task no longer shows the list.
    const board = server.client.readQuery({ query: GET_TASKS, variables: columnVariables('s1') }) as { getTasksNew: { sprint: unknown }[] } | null;
    expect(board?.getTasksNew[0].sprint ?? null).toBeNull();
    act(() => result.current.handleDeleteTag({ id: 't1', name: 'bug' }));
    expect(dialogs[1].title).toBe('Delete Tag bug');
    await i18n.changeLanguage('de');
    try {
      act(() => result.current.handleDeleteTag({ id: 't1', name: 'bug' }));
      expect(dialogs[2].title).toBe('Tag bug löschen');
    } finally {
      await i18n.changeLanguage('en');
    }
  });

  it('a renamed tag shows its new name at once', async () => {
    const server = space();
    await server.client.query({ query: GET_TAGS, variables: { project: SPACE } });
    const hold = server.hold('EdiTag');
    const { result } = renderHook(() => ({ update: useTagUpdate({ projectId: SPACE }), data: useTagData({ projectId: SPACE }) }), {
      wrapper: wrapper(server, `/${SPACE}/tasks`),
    });
    act(() => void result.current.update.ediTag({ id: 'l1', name: 'Sprint 4' }));
    await waitFor(() => expect(result.current.data.lists.map((l) => l.name)).toEqual(['Sprint 4']));
    hold.release();
    await waitFor(() => expect(server.calls.map((c) => c.operation)).toContain('EdiTag'));
  });

  it('a new list opens the new-list dialog with the space and the caller', () => {
    const server = space();
    const { result } = renderHook(() => useTagCreate({ projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/tasks`) });
    const callback = () => undefined;
    act(() => result.current.handleNewTag(true, callback));
    expect(useDashboardStore.getState().modal).toEqual({ type: 'newList', file: { projectId: SPACE, callback } });
    expect(dialogs).toEqual([]);
  });
});
