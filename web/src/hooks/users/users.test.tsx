import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';

const statsig = vi.hoisted(() => ({ logEvent: vi.fn(), updateUserSync: vi.fn() }));
vi.mock('../../utils/analytics/statsig', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../utils/analytics/statsig')>()),
  getStatsigClient: () => statsig,
}));

import { GET_USER } from '../../js/graphql/workspace';
import { BRAIN_USER_ID } from './brain-user';
import { checklistOf } from './use-onboarding-checklist';
import { useCurrentUser } from './use-current-user';
import { useOnboardingChecklist } from './use-onboarding-checklist';
import { useUserUpdate } from './use-user-update';
import { useUsers } from './use-users';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, user, wrapper } from './workspace-fixture';

beforeEach(() => {
  window.history.replaceState(null, '', '/overview');
  signIn();
  statsig.logEvent.mockClear();
});
afterEach(() => signOut());

describe('current user', () => {
  it('asks for nothing while the user cookie is absent', async () => {
    signOut();
    const server = fakeServer({ getUser: () => fullUser(ME, 'Dana') });
    const { result } = renderHook(() => useCurrentUser(), { wrapper: wrapper(server) });
    await new Promise((r) => setTimeout(r, 20));
    expect(result.current.user).toBeUndefined();
    expect(server.calls).toEqual([]);
  });

  it('fetches once, then reads the cache', async () => {
    const server = fakeServer({ getUser: () => fullUser(ME, 'Dana') });
    const first = renderHook(() => useCurrentUser(), { wrapper: wrapper(server) });
    await waitFor(() => expect(first.result.current.user?.firstname).toBe('Dana'));
    const second = renderHook(() => useCurrentUser('cache-only'), { wrapper: wrapper(server) });
    expect(second.result.current.user?.id).toBe(ME);
    expect(server.calls.map((c) => c.operation)).toEqual(['GetUser']);
  });
});

describe('members', () => {
  it('adds the assistant last when the server does not list it', async () => {
    const server = fakeServer({ getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')] });
    const { result } = renderHook(() => useUsers(), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.users).toHaveLength(3));
    expect(result.current.users.map((u) => u.firstname)).toEqual(['Dana', 'Alex', 'Tessarune']);
    expect(result.current.usersMap.get(BRAIN_USER_ID)?.lastname).toBe('Brain');
  });

  it('shows a listed assistant once, with the built-in name and the server fields it lacks', async () => {
    const server = fakeServer({
      getUsers: () => [user(BRAIN_USER_ID, 'Bot', { lastname: 'Server', email: 'brain@example.test' }), user(ME, 'Dana')],
    });
    const { result } = renderHook(() => useUsers(), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.loadingUsers).toBe(false));
    await waitFor(() => expect(result.current.users).toHaveLength(2));
    expect(result.current.users[0]).toMatchObject({ id: BRAIN_USER_ID, firstname: 'Tessarune', lastname: 'Brain', email: 'brain@example.test' });
  });

  it('resolves authors: members, former members, the assistant before the list loads', async () => {
    const server = fakeServer({ getUsers: () => [user(ME, 'Dana')] });
    const { result } = renderHook(() => useUsers(), { wrapper: wrapper(server) });
    expect(result.current.resolveUser({ id: BRAIN_USER_ID })?.firstname).toBe('Tessarune');
    await waitFor(() => expect(result.current.users).toHaveLength(2));
    const gone = { id: '5eed00000000000000000099', firstname: 'Gone' };
    expect(result.current.resolveUser({ id: ME })?.firstname).toBe('Dana');
    expect(result.current.resolveUser(gone)).toBe(gone);
    expect(result.current.resolveUser({ firstname: 'No id' })).toBeUndefined();
    expect(result.current.resolveUsers([{ id: ME }, null, gone]).map((u) => u.firstname)).toEqual(['Dana', 'Gone']);
    expect(result.current.resolveUsers('nope')).toEqual([]);
  });
});

describe('user update', () => {
  it('shows the change at once, keeps it after the answer, and never tracks the password', async () => {
    let stored = fullUser(ME, 'Dana');
    const server = fakeServer({
      getUser: () => stored,
      ediUser: (v) => (stored = { ...stored, firstname: String(v.firstname) }),
    });
    const { result } = renderHook(() => ({ me: useCurrentUser(), update: useUserUpdate() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.me.user?.firstname).toBe('Dana'));
    const gate = server.hold('EdiUser');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.update.updateUser({ id: ME, firstname: 'Danielle', password: 'correct-horse-battery' });
    });
    await waitFor(() => expect(result.current.me.user?.firstname).toBe('Danielle'));
    expect((server.client.cache.extract(true) as Record<string, unknown>)[`User:${ME}`]).not.toHaveProperty('password');
    gate.release();
    await act(() => done);
    expect(result.current.me.user?.firstname).toBe('Danielle');
    expect(server.calls.find((c) => c.operation === 'EdiUser')?.variables.password).toBe('correct-horse-battery');
    await waitFor(() => expect(statsig.logEvent).toHaveBeenCalled());
    expect(statsig.logEvent).toHaveBeenCalledWith('user_profile_updated', undefined, { path: '/overview', id: ME, firstname: 'Danielle' });
    expect(JSON.stringify(statsig.logEvent.mock.calls)).not.toContain('correct-horse');
  });

  it('tracks nothing when the server refuses', async () => {
    const server = fakeServer({ getUser: () => fullUser(ME, 'Dana'), ediUser: () => new Error('Not allowed') });
    const { result } = renderHook(() => ({ me: useCurrentUser(), update: useUserUpdate() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.me.user).toBeDefined());
    await act(async () => {
      await expect(result.current.update.updateUser({ id: ME, firstname: 'X' })).rejects.toThrow('Not allowed');
    });
    expect(result.current.me.user?.firstname).toBe('Dana');
    await new Promise((r) => setTimeout(r, 20));
    expect(statsig.logEvent).not.toHaveBeenCalled();
  });
});

describe('getting-started checklist', () => {
  const NO_ANSWERS = {
    __typename: 'OnboardingChecklist',
    learnBasics: null,
    inviteTeam: null,
    joinCommunity: null,
    checkoutAiAgents: null,
    askAiForHelp: null,
    downloadApp: null,
    personalizePlatform: null,
    dismissed: null,
  };

  it.each([
    ['2026-02-16T23:59:59Z', null, true],
    ['2026-02-17T00:00:00Z', null, false],
    [null, null, false],
    ['2025-01-01T00:00:00Z', { dismissed: false, inviteTeam: true }, false],
  ])('created %s with stored %j: dismissed %s', (createdAt, stored, dismissed) => {
    const checklist = checklistOf({ createdAt, onboardingChecklist: stored });
    expect(checklist.dismissed).toBe(dismissed);
    expect(checklist.inviteTeam).toBe(!!stored?.inviteTeam);
  });

  it('sends the whole checklist with the one change', async () => {
    const server = fakeServer({
      getUser: () => fullUser(ME, 'Dana', { onboardingChecklist: { ...NO_ANSWERS, learnBasics: true, dismissed: false } }),
      ediUser: (v) => fullUser(ME, 'Dana', { onboardingChecklist: { __typename: 'OnboardingChecklist', ...(v.onboardingChecklist as object) } }),
    });
    const { result } = renderHook(() => useOnboardingChecklist(), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.completedCount).toBe(1));
    expect(result.current).toMatchObject({ totalCount: 7, isAllCompleted: false, isDismissed: false });
    await act(async () => {
      await result.current.markComplete('downloadApp');
    });
    expect(server.calls.at(-1)?.variables).toEqual({
      id: ME,
      onboardingChecklist: {
        learnBasics: true,
        inviteTeam: false,
        joinCommunity: false,
        checkoutAiAgents: false,
        askAiForHelp: false,
        downloadApp: true,
        personalizePlatform: false,
        dismissed: false,
      },
    });
    expect(result.current.isCompleted('downloadApp')).toBe(true);
    expect(server.client.readQuery({ query: GET_USER })?.getUser?.onboardingChecklist?.downloadApp).toBe(true);
  });
});
