import { beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';

const statsig = vi.hoisted(() => ({ logEvent: vi.fn(), updateUserSync: vi.fn() }));
vi.mock('../../utils/analytics/statsig', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../utils/analytics/statsig')>()),
  getStatsigClient: () => statsig,
}));

import { useDashboardStore } from '../../components/stores/dashboard-state';
import type { DialogParams } from '../../vestrel/service/dialog-context';
import { registerDialogService } from '../../vestrel/service/global-service';
import { BRAIN_USER_ID } from '../users/brain-user';
import { resetInitializeUserForTests, useInitializeUser } from '../users/use-initialize-user';
import { ALEX, fakeServer, fullUser, ME, SEED_TEAM, team, user, watchSignedInPage, wrapper } from '../users/workspace-fixture';
import { useConfigureWorkspace } from './use-configure-workspace';
import { useTeam } from './use-team';
import { useTeamCurrent } from './use-team-current';

const OTHER = '5eed00000000000000000002';
const page = watchSignedInPage();
beforeEach(() => {
  statsig.logEvent.mockClear();
  statsig.updateUserSync.mockClear();
});

function teamsServer(teams: ReturnType<typeof team>[], overrides: Record<string, (v: Record<string, unknown>) => unknown> = {}) {
  let current = teams[0];
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getTeam: () => current,
    getTeams: () => teams,
    updateTeam: (v) => {
      const named = teams.find((t) => t.id === v.team)!;
      if (v.user) current = named;
      return { ...named, ...(v.name ? { name: v.name } : {}), ...(v.url ? { url: v.url } : {}) };
    },
    leaveTeam: (v) => ({ ...teams.find((t) => t.id === v.team)!, users: [{ __typename: 'User', id: ALEX }] }),
    configureWorkspace: (v) => ({ ...current, onboarding: { ...current.onboarding, ...(v.onboarding as object) } }),
    ...overrides,
  });
}

const demo = team(SEED_TEAM, 'Demo', 'app', [ME, ALEX]);
const second = team(OTHER, 'Second', 'second', [ME]);

describe('current team', () => {
  it('lists the members, the assistant among them, as the team\u2019s invited', async () => {
    const server = teamsServer([demo]);
    const { result } = renderHook(() => useTeamCurrent(), { wrapper: wrapper(server) });
    expect(result.current.team.invited.map((u) => u.id)).toEqual([BRAIN_USER_ID]);
    expect(result.current.team.id).toBeUndefined();
    await waitFor(() => expect(result.current.team.name).toBe('Demo'));
    await waitFor(() => expect(result.current.users).toHaveLength(3));
    expect(result.current.team.invited.map((u) => u.firstname)).toEqual(['Dana', 'Alex', 'Tessarune']);
  });
});

describe('team hook', () => {
  async function ready(server: ReturnType<typeof teamsServer>, route = '/overview/tasks?x=1') {
    const hook = renderHook(() => useTeam(), { wrapper: wrapper(server, route) });
    await waitFor(() => expect(hook.result.current.teams?.length).toBeGreaterThan(0));
    await waitFor(() => expect(hook.result.current.team.id).toBe(SEED_TEAM));
    await waitFor(() => expect((server.client.cache.extract() as Record<string, unknown>)['ROOT_QUERY']).toHaveProperty('getUser'));
    return hook;
  }

  it("a change of team makes it current and loads the other team's host with the section and query", async () => {
    const server = teamsServer([demo, second]);
    const { result } = await ready(server);
    await act(() => result.current.changeTeam(second));
    expect(server.calls.find((c) => c.operation === 'UpdateTeam')?.variables).toEqual({ team: OTHER, user: ME });
    // jsdom's page is a development origin: the team's host is the page's own.
    expect(page.assign).toHaveBeenCalledWith(`${window.location.origin}/overview/tasks?x=1`);
    await waitFor(() => expect(statsig.logEvent).toHaveBeenCalledWith('team_updated', undefined, expect.objectContaining({ team: OTHER, user: ME })));
    expect(statsig.updateUserSync.mock.lastCall?.[0].custom).toMatchObject({ teamId: OTHER, teamsCount: 2 });
  });

  it('refuses to load a team host whose stored address is not a plain host label', async () => {
    const evil = team(OTHER, 'Evil', 'evil.example/x?', [ME]);
    const server = teamsServer([demo, evil]);
    const { result } = await ready(server);
    await act(() => result.current.changeTeam(evil));
    expect(page.assign).not.toHaveBeenCalled();
    expect(page.toasts).toContainEqual(expect.objectContaining({ variant: 'error', description: "This team's address is not valid, so it cannot be opened." }));
  });

  it('a failed change stays where it was', async () => {
    const server = teamsServer([demo, second], { updateTeam: () => new Error('Forbidden') });
    const { result } = await ready(server);
    await act(() => result.current.changeTeam(second));
    expect(page.assign).not.toHaveBeenCalled();
    expect(result.current.team.name).toBe('Demo');
  });

  it('renaming sends no user and reloads nothing; a new address reloads /overview on it', async () => {
    const server = teamsServer([demo, second]);
    const { result } = await ready(server, '/overview?tab=1');
    await act(() => result.current.handleSubmit('Renamed', 'app'));
    expect(server.calls.filter((c) => c.operation === 'UpdateTeam').at(-1)?.variables).toEqual({ team: SEED_TEAM, name: 'Renamed', url: 'app' });
    expect(page.assign).not.toHaveBeenCalled();
    await waitFor(() => expect(result.current.team.name).toBe('Renamed'));
    await act(() => result.current.handleSubmit('Renamed', 'acme'));
    expect(server.calls.filter((c) => c.operation === 'UpdateTeam').at(-1)?.variables).toEqual({ team: SEED_TEAM, name: 'Renamed', url: 'acme', user: ME });
    expect(page.assign).toHaveBeenCalledWith(`${window.location.origin}/overview?tab=1`);
  });

  it("creates a team from the dialog, lists it at once with the default logo, then loads the new team's overview in full", async () => {
    vi.stubEnv('VITE_DEFAULT_TEAM_LOGO', 'https://files.example.test/team.png');
    const created = team('5eed00000000000000000003', 'Fresh', 'fresh', [ME]);
    const server = teamsServer([demo], { setTeam: () => created });
    const opened: DialogParams[] = [];
    registerDialogService({ openDialog: (p) => opened.push(p), showToast: () => undefined });
    try {
      const { result } = await ready(server, '/5eed00000000000000000020/docs');
      act(() => result.current.handleCreate());
      expect(opened[0]).toMatchObject({
        variant: 'creation',
        title: 'Create Team',
        description: "Input your team's name",
        primaryButton: { text: 'Create' },
        secondaryButton: { text: 'Discard' },
      });
      const gate = server.hold('SetTeam');
      act(() => opened[0].primaryButton.onClick?.({ primaryValue: 'Fresh', secondaryValue: '' }));
      await waitFor(() => expect(result.current.teams?.map((t) => t.name)).toEqual(['Demo', 'Fresh']));
      expect(result.current.teams?.[1]).toMatchObject({ id: expect.stringMatching(/^temp-team-/), logo: 'https://files.example.test/team.png' });
      // Nothing loads before the server has switched teams.
      expect(page.assign).not.toHaveBeenCalled();
      gate.release();
      await waitFor(() => expect(page.assign).toHaveBeenCalledTimes(1));
      // jsdom's page is a development origin: the new team's host is the page's own.
      expect(page.assign).toHaveBeenCalledWith(`${window.location.origin}/overview`);
      expect(server.location.pathname).toBe('/5eed00000000000000000020/docs');
      expect(result.current.teams?.map((t) => t.id)).toEqual([SEED_TEAM, created.id]);
      expect(server.calls.find((c) => c.operation === 'SetTeam')?.variables).toEqual({ name: 'Fresh' });
      await waitFor(() => expect(statsig.logEvent).toHaveBeenCalledWith('team_created', undefined, { path: expect.any(String) }));
    } finally {
      registerDialogService(null);
    }
  });

  it('a failed creation loads nothing', async () => {
    const server = teamsServer([demo], { setTeam: () => new Error('Forbidden') });
    const opened: DialogParams[] = [];
    registerDialogService({ openDialog: (p) => opened.push(p), showToast: () => undefined });
    try {
      const { result } = await ready(server);
      act(() => result.current.handleCreate());
      act(() => opened[0].primaryButton.onClick?.({ primaryValue: 'Fresh', secondaryValue: '' }));
      await waitFor(() => expect(server.calls.some((c) => c.operation === 'SetTeam')).toBe(true));
      await waitFor(() => expect(result.current.teams?.map((t) => t.name)).toEqual(['Demo']));
      expect(page.assign).not.toHaveBeenCalled();
    } finally {
      registerDialogService(null);
    }
  });

  it('refuses to leave the last team without sending anything', async () => {
    const server = teamsServer([demo]);
    const { result } = await ready(server);
    await act(() => result.current.handleLeave());
    expect(server.calls.some((c) => c.operation === 'LeaveTeam')).toBe(false);
    expect(page.toasts).toEqual([{ variant: 'warning', title: 'Team', description: 'This is your last Team. You cannot leave your last team.' }]);
  });

  it("leaving one of several teams takes it off the list, then loads the overview in full", async () => {
    const server = teamsServer([demo, second]);
    const { result } = await ready(server, `/${'5eed00000000000000000020'}/docs`);
    await act(() => result.current.handleLeave());
    expect(server.calls.find((c) => c.operation === 'LeaveTeam')?.variables).toEqual({ team: SEED_TEAM });
    expect(page.assign).toHaveBeenCalledTimes(1);
    expect(page.assign).toHaveBeenCalledWith(`${window.location.origin}/overview`);
    await waitFor(() => expect(result.current.teams?.map((t) => t.id)).toEqual([OTHER]));
    expect(page.toasts).toEqual([{ variant: 'success', title: 'Team', description: 'You have successfully left the team' }]);
    await waitFor(() => expect(statsig.logEvent).toHaveBeenCalledWith('team_left', undefined, { path: expect.any(String) }));
  });

  it('a refused leave stays on the page and keeps the team', async () => {
    const server = teamsServer([demo, second], { leaveTeam: () => new Error('Wrong team') });
    const { result } = await ready(server);
    await act(() => result.current.handleLeave());
    expect(page.assign).not.toHaveBeenCalled();
    await waitFor(() => expect(result.current.teams?.map((t) => t.id)).toEqual([SEED_TEAM, OTHER]));
    expect(page.toasts.some((t) => t.variant === 'success')).toBe(false);
  });
});

describe('workspace set-up', () => {
  it('shows new onboarding answers at once and keeps them when the server confirms', async () => {
    const server = teamsServer([demo]);
    const { result } = renderHook(() => ({ current: useTeamCurrent(), configure: useConfigureWorkspace() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.current.team.id).toBe(SEED_TEAM));
    const gate = server.hold('ConfigureWorkspace');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.configure.configureWorkspace(SEED_TEAM, { role: 'Design', teamSize: '11-50', initialModal: true });
    });
    await waitFor(() => expect(result.current.current.team.onboarding?.role).toBe('Design'));
    gate.release();
    await act(() => done);
    expect(result.current.current.team.onboarding).toMatchObject({ role: 'Design', teamSize: '11-50', initialModal: true });
  });

  it('opens the welcome dialog once per team whose first-run mark is unset, and marks it', async () => {
    resetInitializeUserForTests();
    const fresh = team(SEED_TEAM, 'Demo', 'app', [ME], {
      onboarding: { ...demo.onboarding, initialModal: false, role: null, workType: null },
    });
    const server = teamsServer([fresh]);
    useDashboardStore.getState().setStep(2);
    const { rerender } = renderHook(() => useInitializeUser(), { wrapper: wrapper(server) });
    await waitFor(() => expect(useDashboardStore.getState().modal?.type).toBe('welcomeuser'));
    expect(useDashboardStore.getState().step).toBe(0);
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'ConfigureWorkspace')).toBe(true));
    expect(server.calls.find((c) => c.operation === 'ConfigureWorkspace')?.variables).toEqual({
      team: SEED_TEAM,
      onboarding: { role: '', teamSize: '2-10', workType: [], currentTools: [], interestedFeatures: [], initialModal: true },
    });
    useDashboardStore.getState().setModal();
    rerender();
    await new Promise((r) => setTimeout(r, 30));
    expect(useDashboardStore.getState().modal).toBeUndefined();
    expect(server.calls.filter((c) => c.operation === 'ConfigureWorkspace')).toHaveLength(1);
    await waitFor(() => expect(statsig.logEvent).toHaveBeenCalledWith('auth_login_successful', undefined, expect.objectContaining({ userId: ME })));
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
    expect(localStorage.getItem('darkmode')).toBe('false');
  });

  it('does not open it for a team already marked', async () => {
    resetInitializeUserForTests();
    const server = teamsServer([demo]);
    renderHook(() => useInitializeUser(), { wrapper: wrapper(server) });
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'GetTeam')).toBe(true));
    await new Promise((r) => setTimeout(r, 50));
    expect(useDashboardStore.getState().modal).toBeUndefined();
    expect(server.calls.some((c) => c.operation === 'ConfigureWorkspace')).toBe(false);
  });
});
