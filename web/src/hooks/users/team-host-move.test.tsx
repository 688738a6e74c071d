// @vitest-environment-options {"url": "https://app.tessarune.example/overview"}
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderHook, waitFor } from '@testing-library/react';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { resetInitializeUserForTests, useInitializeUser } from './use-initialize-user';
import { ALEX, fakeServer, fullUser, ME, SEED_TEAM, team, user, watchSignedInPage, wrapper } from './workspace-fixture';

// The page is served from a product host here, not from a development origin.
const page = watchSignedInPage();
beforeEach(() => resetInitializeUserForTests());

async function firstDashboardLoad(teamUrl: string | null, route = '/overview') {
  // The welcome dialog opening shows the once-per-page steps have run with the user and the team.
  const current = team(SEED_TEAM, 'Demo', teamUrl, [ME, ALEX], { onboarding: { ...team(SEED_TEAM, '', null, []).onboarding, initialModal: false } });
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getTeam: () => current,
    configureWorkspace: () => current,
  });
  const { rerender } = renderHook(() => useInitializeUser(), { wrapper: wrapper(server, route) });
  await waitFor(() => expect(server.calls.some((c) => c.operation === 'GetTeam')).toBe(true));
  await waitFor(() => expect(server.client.cache.extract()).toHaveProperty(`Team:${SEED_TEAM}`));
  if (!route.includes('meetingroom')) await waitFor(() => expect(useDashboardStore.getState().modal?.type).toBe('welcomeuser'));
  rerender();
  await new Promise((r) => setTimeout(r, 20));
}

describe('arriving on a host', () => {
  it.each([
    ["another team's host moves to the root of its own", 'tessarune.example', 'acme', '/overview', 'https://acme.tessarune.example/'],
    ['the team host stays', 'tessarune.example', 'app', '/overview', null],
    ['a team without an address belongs on app', 'tessarune.example', null, '/overview', null],
    ['a meeting-room page stays', 'tessarune.example', 'acme', '/meetingroom/5eed00000000000000000099', null],
    ['a build without the web domain setting stays, silently', '', 'acme', '/overview', null],
  ])('%s', async (_label, domain, teamUrl, route, target) => {
    vi.stubEnv('VITE_WEB_DOMAIN', domain);
    await firstDashboardLoad(teamUrl, route);
    if (target) expect(page.assign).toHaveBeenCalledWith(target);
    expect(page.assign).toHaveBeenCalledTimes(target ? 1 : 0);
    expect(page.toasts).toEqual([]);
  });
});
