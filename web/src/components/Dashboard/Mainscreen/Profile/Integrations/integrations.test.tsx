import { act, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useGithubInstallations } from '../../../../../hooks/integrations/use-github-installations';
import { fakeServer, fullUser, ME, SEED_TEAM, space, team, watchSignedInPage, wrapper, type FakeServer } from '../../../../../hooks/users/workspace-fixture';
import Integrations from '.';
import { configureAddress, connectionReturn, INSTALL_WINDOW_NAME, installAddress, installWindowFeatures } from './github';

const page = watchSignedInPage();
const ROUTE = '/overview/profile/integrations';

const installation = (extra: Record<string, unknown> = {}): Record<string, unknown> => ({
  __typename: 'GithubInstallation',
  id: '41000000',
  accountLogin: 'tessarune',
  targetType: 'Organization',
  syncPrStatus: null,
  autoLinkByTaskId: null,
  createTasksFromIssues: null,
  issuesProjectId: null,
  repositories: [{ __typename: 'GithubRepository', id: 'r1', fullName: 'tessarune/web', htmlUrl: 'https://github.com/tessarune/web', project: null }],
  ...extra,
});

/** A team with one installation whose stored options follow the changes, unless `refuse` says why not. */
function server(refuse?: string): FakeServer {
  let stored = installation();
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getTeam: () => team(SEED_TEAM, 'Acme', 'acme', [ME]),
    getProjects: () => [space('p1', 'Engineering', [ME])],
    getUsers: () => [],
    getGithubInstallations: () => [stored],
    updateGithubInstallationSettings: (v) => {
      if (refuse) return new Error(refuse);
      const { installationId: _id, ...change } = v;
      stored = { ...stored, ...change, issuesProjectId: change.issuesProjectId === '' ? null : ((change.issuesProjectId as string | undefined) ?? stored.issuesProjectId) };
      return stored;
    },
    disconnectGithubInstallation: () => (refuse ? new Error(refuse) : { __typename: 'GithubInstallation', id: stored.id }),
  });
}

const box = (option: string) => screen.getByTestId(`github-option-${option}`).querySelector('input') as HTMLInputElement;
const calls = (s: FakeServer, operation: string) => s.calls.filter((c) => c.operation === operation);

describe('GitHub addresses', () => {
  it('centres the 600 by 700 installation window on the screen', () => {
    expect(installWindowFeatures({ width: 1920, height: 1080 })).toBe('width=600,height=700,left=660,top=190,resizable=yes,scrollbars=yes');
  });

  it.each([
    ['with a team', 'team-1', 'https://api.example/api/github/install?team=team-1&redirectUri=https%3A%2F%2Fapp.example%2Foverview%2Fprofile%2Fintegrations'],
    ['without a team', undefined, 'https://api.example/api/github/install?redirectUri=https%3A%2F%2Fapp.example%2Foverview%2Fprofile%2Fintegrations'],
  ])('the installation starts at the server %s', (_what, teamId, want) => {
    expect(installAddress(teamId, 'https://app.example/overview/profile/integrations', 'https://api.example/')).toBe(want);
  });

  it.each([
    ['Organization', 'https://github.com/organizations/acme/settings/installations/41'],
    ['User', 'https://github.com/settings/installations/41'],
  ])('an installation on a %s is configured on GitHub', (targetType, want) => {
    expect(configureAddress({ id: '41', accountLogin: 'acme', targetType })).toBe(want);
  });

  it.each([
    ['?github=41', { connected: '41' }],
    ['?github=41&error=Nope', null],
    ['?tab=x', null],
  ])('the return %s', (search, want) => expect(connectionReturn(search)).toEqual(want));
});

describe('integrations tab', () => {
  it('an installation without stored options has all three ticked, its repositories and the default-space picker', async () => {
    render(<Integrations />, { wrapper: wrapper(server(), ROUTE) });
    await waitFor(() => expect(screen.getByTestId('github-account').textContent).toBe('tessarune'));
    expect(['syncPrStatus', 'autoLinkByTaskId', 'createTasksFromIssues'].map((o) => box(o).checked)).toEqual([true, true, true]);
    expect(screen.getByTestId('github-installation').textContent).toContain('Organization');
    expect(screen.getAllByTestId('github-repository').map((r) => r.textContent)).toEqual(['tessarune/web']);
    expect(screen.getByTestId('github-default-space').textContent).toBe('Select a space');
    expect(screen.getByTestId('github-contact-support')).toBeTruthy();
  });

  it('turning "Create tasks from GitHub issues" off sends that option alone and hides the picker', async () => {
    const s = server();
    render(<Integrations />, { wrapper: wrapper(s, ROUTE) });
    await waitFor(() => expect(box('createTasksFromIssues').checked).toBe(true));
    fireEvent.click(box('createTasksFromIssues'));
    await waitFor(() => expect(screen.queryByTestId('github-default-space')).toBeNull());
    expect(calls(s, 'UpdateGithubInstallationSettings').map((c) => c.variables)).toEqual([{ installationId: 41000000, createTasksFromIssues: false }]);
    expect(box('createTasksFromIssues').checked).toBe(false);
  });

  it('choosing and clearing the default space sends its id, then an empty text', async () => {
    const s = server();
    render(<Integrations />, { wrapper: wrapper(s, ROUTE) });
    const openMenu = () => fireEvent.pointerDown(screen.getByTestId('github-default-space'), { button: 0, ctrlKey: false });
    await waitFor(() => expect(screen.getByTestId('github-default-space')).toBeTruthy());
    openMenu();
    fireEvent.click(await screen.findByText('Engineering'));
    await waitFor(() => expect(screen.getByTestId('github-default-space').textContent).toContain('Engineering'));
    openMenu();
    fireEvent.click(await screen.findByText('Clear Space'));
    await waitFor(() => expect(screen.getByTestId('github-default-space').textContent).toBe('Select a space'));
    expect(calls(s, 'UpdateGithubInstallationSettings').map((c) => c.variables.issuesProjectId)).toEqual(['p1', '']);
  });

  it('a refused change shows "Error" and re-reads the installations, so the box shows what is stored', async () => {
    const s = server('Your role in this team does not allow this');
    render(<Integrations />, { wrapper: wrapper(s, ROUTE) });
    await waitFor(() => expect(box('syncPrStatus').checked).toBe(true));
    const reads = calls(s, 'GetGithubInstallations').length;
    fireEvent.click(box('syncPrStatus'));
    await waitFor(() => expect(page.toasts).toHaveLength(1));
    expect(page.toasts[0]).toMatchObject({ variant: 'error', title: 'Error', description: 'Failed to update sync settings.' });
    await waitFor(() => expect(calls(s, 'GetGithubInstallations').length).toBe(reads + 1));
    expect(box('syncPrStatus').checked).toBe(true);
  });

  it('"Install App" opens the server\'s start of the installation in a centred window, and the focus re-reads the list', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const s = server();
    render(<Integrations />, { wrapper: wrapper(s, ROUTE) });
    await waitFor(() => expect(screen.getByTestId('github-account')).toBeTruthy());
    fireEvent.click(screen.getByTestId('github-install'));
    const [url, name, features] = open.mock.calls[0];
    const start = new URL(String(url));
    expect(start.pathname).toBe('/api/github/install');
    expect(Object.fromEntries(start.searchParams)).toEqual({ team: SEED_TEAM, redirectUri: `${window.location.origin}${window.location.pathname}` });
    expect([name, features]).toEqual([INSTALL_WINDOW_NAME, installWindowFeatures(window.screen)]);

    const reads = calls(s, 'GetGithubInstallations').length;
    act(() => void window.dispatchEvent(new Event('focus')));
    await waitFor(() => expect(calls(s, 'GetGithubInstallations').length).toBe(reads + 1));
  });

  it('a blocked "Configure" tab shows "Popup Blocked"; an open one leaves for GitHub without opener', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    render(<Integrations />, { wrapper: wrapper(server(), ROUTE) });
    fireEvent.click(await screen.findByTestId('github-configure'));
    expect(page.toasts).toEqual([expect.objectContaining({ variant: 'error', title: 'Popup Blocked', description: 'Please allow popups to configure GitHub installation.' })]);

    const tab = document.implementation.createHTMLDocument('');
    const followed: { href: string; rel: string }[] = [];
    tab.addEventListener('click', (e) => {
      const a = e.target as HTMLAnchorElement;
      followed.push({ href: a.href, rel: a.rel });
      e.preventDefault();
    });
    const opened = { opener: window, document: tab } as unknown as Window;
    open.mockReturnValue(opened);
    fireEvent.click(screen.getByTestId('github-configure'));
    expect(opened.opener).toBeNull();
    expect(followed).toEqual([{ href: 'https://github.com/organizations/tessarune/settings/installations/41000000', rel: 'noreferrer noopener' }]);
  });

  it('a connected account in the installation window closes it and leaves the address', async () => {
    const close = vi.spyOn(window, 'close').mockImplementation(() => undefined);
    vi.stubGlobal('opener', {});
    const s = server();
    render(<Integrations />, { wrapper: wrapper(s, ROUTE + '?github=41000001') });
    await waitFor(() => expect(s.location.search).toBe(''));
    vi.unstubAllGlobals();
    expect(close).toHaveBeenCalledTimes(1);
    expect(page.toasts).toEqual([]);
  });

  it('a refusal is left to the dashboard, which shows every returned error once: no toast of its own, the window stays', async () => {
    const close = vi.spyOn(window, 'close').mockImplementation(() => undefined);
    vi.stubGlobal('opener', {});
    const s = server();
    render(<Integrations />, { wrapper: wrapper(s, ROUTE + '?error=Your%20role%20in%20this%20team%20does%20not%20allow%20this') });
    await waitFor(() => expect(calls(s, 'GetGithubInstallations').length).toBeGreaterThan(0));
    vi.unstubAllGlobals();
    expect(close).not.toHaveBeenCalled();
    expect(page.toasts).toEqual([]);
    expect(s.location.search).toContain('error=');
  });
});

describe('disconnecting', () => {
  it.each([
    [undefined, 'success', 'Disconnected', 'GitHub account disconnected successfully.'],
    ['Wrong GitHub installation', 'error', 'Error', 'Failed to disconnect GitHub account.'],
  ])('with the answer %s', async (refuse, variant, title, description) => {
    const s = server(refuse);
    const { result } = renderHook(() => useGithubInstallations(), { wrapper: wrapper(s, ROUTE) });
    await waitFor(() => expect(result.current.installations).toHaveLength(1));
    const reads = calls(s, 'GetGithubInstallations').length;
    await act(() => result.current.disconnect({ id: '41000000' }));
    expect(calls(s, 'DisconnectGithubInstallation').map((c) => c.variables)).toEqual([{ installationId: 41000000 }]);
    expect(page.toasts).toEqual([expect.objectContaining({ variant, title, description })]);
    await waitFor(() => expect(calls(s, 'GetGithubInstallations').length).toBe(reads + (refuse ? 0 : 1)));
    expect(result.current.disconnecting).toBeNull();
  });
});
