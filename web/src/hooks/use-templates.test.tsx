import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { GET_TEMPLATES } from '../js/graphql/tags';
import type { ToastParams } from '../vestrel';
import { registerDialogService } from '../vestrel/service/global-service';
import { fakeServer, wrapper } from './users/workspace-fixture';
import { getTemplateKind, syncSpaceStates, useTemplates } from './use-templates';

type Rec = Record<string, any>;

const template = (id: string, name: string, extra: Rec = {}) => ({
  __typename: 'Template',
  id,
  name,
  type: null,
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
  deletedAt: null,
  tasks: [],
  docs: [],
  lists: [],
  spaces: [],
  ...extra,
});

let toasts: ToastParams[];
beforeEach(() => {
  toasts = [];
  registerDialogService({ openDialog: () => undefined, showToast: (p) => toasts.push(p) });
});
afterEach(() => registerDialogService(null));

describe('template kind', () => {
  const t1 = { id: 't1' };
  it.each([
    [{ type: 'doc', tasks: [t1] }, 'doc'],
    [{ tasks: [t1] }, 'task'],
    [{ tasks: [t1, { id: 't2' }] }, 'list'],
    [{ spaces: [{ id: 'p' }], tasks: [t1] }, 'space'],
    [{ docs: [{ id: 'd' }] }, 'doc'],
    [{ lists: [{ id: 'l' }] }, 'list'],
    [{}, 'list'],
  ])('%j is of kind %s', (parts, kind) => {
    expect(getTemplateKind(parts as never)).toBe(kind);
  });
});

/** A space whose states the handlers change as a server would. */
function spaceServer(names: string[]) {
  let states = names.map((value, i) => ({ __typename: 'StateProject', id: `s${i + 1}`, value, position: i + 1, icon: 100 }));
  let made = 0;
  const server = fakeServer({
    getStatesProject: () => states,
    updateState: (v) => {
      states = states.map((s) => (s.id === v.state ? { ...s, ...(v.value !== undefined ? { value: v.value } : {}), ...(v.icon !== undefined ? { icon: v.icon } : {}), ...(v.position !== undefined ? { position: v.position } : {}) } : s)) as typeof states;
      return states.find((s) => s.id === v.state);
    },
    createState: (v) => {
      const s = { __typename: 'StateProject', id: `new${++made}`, value: String(v.value), position: Number(v.position), icon: 100 };
      states = [...states, s];
      return s;
    },
    deleteState: (v) => {
      const gone = states.find((s) => s.id === v.state);
      states = states.filter((s) => s.id !== v.state);
      return gone;
    },
  });
  return { server, states: () => [...states].sort((a, b) => a.position - b.position).map((s) => [s.value, s.icon, s.position]) };
}

describe('aligning a space with wanted states', () => {
  it('five states and three wanted: the first three renamed, re-iconed and numbered, the other two deleted', async () => {
    const { server, states } = spaceServer(['A', 'B', 'C', 'D', 'E']);
    await syncSpaceStates(server.client, 'p', [{ name: 'Backlog', icon: 1 }, { name: 'Doing', icon: 3 }, { name: 'Done', icon: 7 }]);
    expect(states()).toEqual([['Backlog', 1, 1], ['Doing', 3, 2], ['Done', 7, 3]]);
    expect(server.calls.filter((c) => c.operation === 'DeleteState').map((c) => c.variables.state).sort()).toEqual(['s4', 's5']);
    // Read once more at the end, so the cache holds the final list.
    expect(server.calls.at(-1)?.operation).toBe('GetStatesProject');
  });

  it('more wanted than there are: the missing ones created, then given their icons', async () => {
    const { server, states } = spaceServer(['To do']);
    await syncSpaceStates(server.client, 'p', [{ name: 'Backlog', icon: 1 }, { name: 'Review', icon: 4 }]);
    expect(states()).toEqual([['Backlog', 1, 1], ['Review', 4, 2]]);
  });

  it('applying states drops blank names and does nothing when none remain', async () => {
    const { server, states } = spaceServer(['To do', 'Done']);
    const { result } = renderHook(() => useTemplates({ skipQuery: true }), { wrapper: wrapper(server) });
    await act(() => result.current.applySpaceStates('p', [{ name: '  ', icon: 1 }]));
    expect(server.calls).toEqual([]);
    await act(() => result.current.applySpaceStates('p', [{ name: ' Ready ', icon: 5 }, { name: '', icon: 1 }]));
    expect(states()).toEqual([['Ready', 5, 1]]);
  });
});

describe('template operations', () => {
  it('a created template comes first in the list with a toast; a refused one shows none', async () => {
    let stored = [template('a', 'Old')];
    const server = fakeServer({
      getTemplates: () => stored,
      setTemplate: (v) => {
        if (v.name === 'Bad') return new Error('Wrong template');
        const made = template('b', String(v.name), { type: v.type });
        stored = [made, ...stored];
        return made;
      },
      delTemplate: (v) => ({ __typename: 'Template', id: v.id }),
    });
    const { result } = renderHook(() => useTemplates(), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.templates.map((x) => x.name)).toEqual(['Old']));
    await act(() => result.current.createTemplate({ name: 'New', type: 'list', tasks: [] }));
    expect(result.current.templates.map((x) => x.name)).toEqual(['New', 'Old']);
    expect(toasts.map((x) => x.title)).toEqual(['Template created']);
    await act(() => result.current.createTemplate({ name: 'Bad', type: 'list' }));
    expect(toasts.map((x) => x.title)).toEqual(['Template created']);
    await act(() => result.current.deleteTemplate('a'));
    expect(result.current.templates.map((x) => x.name)).toEqual(['New']);
    expect(toasts.map((x) => x.title)).toEqual(['Template created', 'Template deleted']);
    const cached = server.client.readQuery({ query: GET_TEMPLATES }) as { getTemplates: Rec[] };
    expect(cached.getTemplates.map((x) => x.id)).toEqual(['b']);
  });
});
