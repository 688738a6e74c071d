import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';

const statsig = vi.hoisted(() => ({ logEvent: vi.fn(), updateUserSync: vi.fn() }));
vi.mock('../../utils/analytics/statsig', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../utils/analytics/statsig')>()),
  getStatsigClient: () => statsig,
}));

import { useDashboardStore } from '../../components/stores/dashboard-state';
import type { DialogParams } from '../../vestrel';
import { registerDialogService } from '../../vestrel/service/global-service';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, space, user, wrapper } from '../users/workspace-fixture';
import { sortProjects } from './sort-projects';
import { useSpaceCreate } from './use-space-create';
import { useSpaceData } from './use-space-data';
import { useSpaceDelete } from './use-space-delete';
import { useSpaceUpdate } from './use-space-update';

const A = '5eed00000000000000000020';
const B = '5eed00000000000000000021';
const P = '5eed00000000000000000022';
const C = '5eed00000000000000000023';
const FOREIGN = '5eed00000000000000000024';

beforeEach(() => {
  // Events carry the page's path; the memory router leaves it alone.
  window.history.replaceState(null, '', '/overview');
  signIn();
  statsig.logEvent.mockClear();
});
afterEach(() => {
  signOut();
  registerDialogService(null);
});

function workspace(spaces: ReturnType<typeof space>[], ediProject?: (v: Record<string, unknown>) => unknown) {
  let stored = spaces;
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getProjects: () => stored,
    setProject: (v) => {
      const created = space('5eed000000000000000000aa', String(v.name), v.users as string[], { position: 4 });
      stored = [...stored, created];
      return created;
    },
    delProject: (v) => ({ __typename: 'Project', id: v.project }),
    ediProject: ediProject ?? ((v) => ({ ...stored.find((s) => s.id === v.id)!, ...(v.name ? { name: v.name } : {}) })),
  });
  return server;
}

describe('space order', () => {
  it('puts placed spaces by position, then the personal one, then the rest as given', () => {
    const list = [
      { id: 'three', position: 3 },
      { id: 'personal', position: 0, isPersonal: true },
      { id: 'one', position: 1 },
      { id: 'other', position: 0 },
      { id: 'none' },
    ];
    expect(sortProjects(list).map((s) => s.id)).toEqual(['one', 'three', 'personal', 'other', 'none']);
  });
});

describe('space data', () => {
  it("lists the user's spaces in order with resolved members; others resolve but are not listed", async () => {
    const server = workspace([
      space(A, 'Three', [ME, ALEX], { position: 3 }),
      space(P, 'Mine', [ME], { position: 0, isPersonal: true }),
      space(B, 'One', [ME], { position: 1 }),
      space(C, 'Other', [ME], { position: 0 }),
      space(FOREIGN, 'Not mine', [ALEX], { position: 2 }),
    ]);
    const { result } = renderHook(() => useSpaceData({ projectId: A }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.spaces).toHaveLength(4));
    await waitFor(() => expect(result.current.space?.users?.[1]?.firstname).toBe('Alex'));
    expect(result.current.spaces!.map((s) => s.name)).toEqual(['One', 'Three', 'Mine', 'Other']);
    expect(result.current.personalSpace?.id).toBe(P);
    expect(result.current.resolveProject({ id: FOREIGN })?.name).toBe('Not mine');
    expect(result.current.resolveProject({ id: 'x', name: 'as given' })?.name).toBe('as given');
    expect(result.current.resolveProject({})).toBeUndefined();
  });

  it('with skip gives only the space, unsorted and unresolved', async () => {
    const server = workspace([space(A, 'Three', [ME, ALEX], { position: 3 })]);
    const { result } = renderHook(() => useSpaceData({ projectId: A, skip: true }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.space?.name).toBe('Three'));
    expect(result.current.spaces).toBeUndefined();
    expect(result.current.space?.users?.[1]).not.toHaveProperty('firstname');
    expect(server.calls.map((c) => c.operation)).toEqual(['GetProjects']);
  });
});

describe('space create', () => {
  it('shows the new space at once, before the other unplaced ones, and keeps it after the answer', async () => {
    const server = workspace([space(B, 'One', [ME], { position: 0 })]);
    const { result } = renderHook(() => ({ data: useSpaceData(), create: useSpaceCreate() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.data.spaces).toHaveLength(1));
    const gate = server.hold('SetProject');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.create.setProject({ variables: { name: 'Launch', users: [ME], color: '#FB8C72', logo: 'data:image/png;base64,AAAA' } });
    });
    // Unplaced until the server places it, it leads the unplaced spaces.
    await waitFor(() => expect(result.current.data.spaces?.map((s) => s.name)).toEqual(['Launch', 'One']));
    expect(result.current.data.spaces![0].id).toMatch(/^temp-/);
    gate.release();
    await act(() => done);
    expect(result.current.data.spaces?.map((s) => [s.id, s.name])).toEqual([
      ['5eed000000000000000000aa', 'Launch'],
      [B, 'One'],
    ]);
    await waitFor(() => expect(statsig.logEvent).toHaveBeenCalled());
    expect(statsig.logEvent).toHaveBeenCalledWith('space_created', undefined, {
      path: '/overview',
      name: 'Launch',
      users: ME,
      color: '#FB8C72',
    });
  });
});

describe('space update', () => {
  it('an answer with deletedAt set takes the space out of the list and the cache', async () => {
    const server = workspace([space(A, 'Gone', [ME], { position: 1 }), space(B, 'Kept', [ME], { position: 2 })], (v) =>
      space(String(v.id), 'Gone', [ME], { position: 1, deletedAt: '2026-02-01T00:00:00.000Z' }),
    );
    const { result } = renderHook(() => ({ data: useSpaceData(), update: useSpaceUpdate() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.data.spaces).toHaveLength(2));
    await act(() => result.current.update.ediProject({ variables: { id: A, name: 'Gone' } }));
    await waitFor(() => expect(result.current.data.spaces?.map((s) => s.name)).toEqual(['Kept']));
    expect(server.client.cache.extract()).not.toHaveProperty(`Project:${A}`);
  });

  it('renames at once with the given optimistic answer, and tracks the change', async () => {
    const server = workspace([space(A, 'Old', [ME], { position: 1 })]);
    const { result } = renderHook(() => ({ data: useSpaceData(), update: useSpaceUpdate() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.data.spaces).toHaveLength(1));
    const gate = server.hold('EdiProject');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.update.ediProject({
        variables: { id: A, name: 'New' },
        optimisticResponse: { ediProject: { ...space(A, 'New', [ME], { position: 1 }) } as never },
      });
    });
    await waitFor(() => expect(result.current.data.spaces?.map((s) => s.name)).toEqual(['New']));
    gate.release();
    await act(() => done);
    await waitFor(() => expect(statsig.logEvent).toHaveBeenCalledWith('space_updated', undefined, { path: '/overview', id: A, name: 'New' }));
  });
});

describe('leaving a space', () => {
  it.each([
    [[A, B], A, `/${B}`],
    [[A, B], B, `/${A}`],
    [[A], A, '/'],
  ])('with spaces %j, leaving %s goes to %s', async (ids, leaving, to) => {
    const server = workspace(ids.map((id, i) => space(id, `S${i}`, [ME], { position: i + 1 })));
    useDashboardStore.getState().setModal('project', { id: leaving });
    const { result } = renderHook(() => ({ data: useSpaceData(), del: useSpaceDelete() }), { wrapper: wrapper(server, `/${leaving}/tasks`) });
    await waitFor(() => expect(result.current.data.spaces).toHaveLength(ids.length));
    act(() => result.current.del.leave({ id: leaving }));
    expect(server.location.pathname).toBe(to);
    expect(useDashboardStore.getState().modal).toBeUndefined();
    await waitFor(() => expect(result.current.data.spaces?.map((s) => s.id)).toEqual(ids.filter((id) => id !== leaving)));
    expect(server.calls.find((c) => c.operation === 'DelProject')?.variables).toEqual({ project: leaving });
    // Gone from the cache too, not only from the list.
    await waitFor(() => expect(server.client.cache.extract()).not.toHaveProperty(`Project:${leaving}`));
    await waitFor(() => expect(statsig.logEvent).toHaveBeenCalledWith('space_deleted', undefined, { path: '/overview', spaceId: leaving }));
  });

  it('asks first, naming the space, and leaves on the danger button', async () => {
    const opened: DialogParams[] = [];
    registerDialogService({ openDialog: (p) => opened.push(p), showToast: () => undefined });
    const server = workspace([space(A, 'Engineering', [ME], { position: 1 }), space(B, 'Marketing', [ME], { position: 2 })]);
    const { result } = renderHook(() => ({ data: useSpaceData(), del: useSpaceDelete() }), { wrapper: wrapper(server, `/${A}`) });
    await waitFor(() => expect(result.current.data.spaces).toHaveLength(2));
    act(() => result.current.del.handleDelete(result.current.data.spaces![0]));
    expect(opened).toHaveLength(1);
    expect(opened[0]).toMatchObject({
      title: 'Engineering',
      body: 'Are you sure you want to leave this Space?',
      primaryButton: { text: 'Leave', variant: 'cancel' },
      secondaryButton: { text: 'Cancel' },
    });
    expect(server.calls.some((c) => c.operation === 'DelProject')).toBe(false);
    act(() => opened[0].primaryButton.onClick?.({ primaryValue: '', secondaryValue: '' }));
    expect(server.location.pathname).toBe(`/${B}`);
  });
});
