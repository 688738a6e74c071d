import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ME, onboardingServer, watchSignedInPage, wrapper, type FakeServer } from '../../../../hooks/users/workspace-fixture';
import { useChecklistStore } from '../../../stores/checklist-state';
import { SideDrawer, readImage } from './SideDrawer';

watchSignedInPage();

const ALL_DONE = {
  learnBasics: true, inviteTeam: true, joinCommunity: true, checkoutAiAgents: true, askAiForHelp: true, downloadApp: true, personalizePlatform: true,
};

const server = (checklist: Record<string, boolean>, onboarding: Record<string, unknown> = {}) => onboardingServer(checklist, onboarding);

const draw = (s: FakeServer, route: string) => render(<SideDrawer />, { wrapper: wrapper(s, route) });

describe('settings side drawer', () => {
  it('counts personal and team steps: 4 personal and a set-up workspace are 5/9', async () => {
    const s = server({ learnBasics: true, inviteTeam: true, joinCommunity: true, downloadApp: true }, { setupWorkspace: true, configureWorkspace: false });
    draw(s, '/overview/profile');
    await waitFor(() => expect(screen.getByTestId('profile-onboarding-count').textContent).toBe('5/9'));
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('56');
  });

  it('hides the progress once all nine are done', async () => {
    const s = server(ALL_DONE, { setupWorkspace: true, configureWorkspace: true });
    draw(s, '/overview/profile');
    await waitFor(() => expect(screen.getByTestId('profile-name').textContent).toBe('Dana Test'));
    expect(screen.queryByTestId('profile-onboarding')).toBeNull();
  });

  it('"Open" brings a hidden checklist back and opens its main view', async () => {
    useChecklistStore.getState().reset();
    const s = server({ dismissed: true }, { setupWorkspace: false, configureWorkspace: false });
    draw(s, '/overview/profile');
    fireEvent.click(await screen.findByTestId('profile-onboarding-open'));
    expect(useChecklistStore.getState().modalType).toBe('main');
    await waitFor(() => expect(s.calls.find((c) => c.operation === 'EdiUser')?.variables).toMatchObject({ id: ME, onboardingChecklist: { dismissed: false } }));
  });

  it.each([
    ['/overview/profile/members', 'members'],
    ['/overview/profile', ''],
    ['/abc/profile/recently-deleted', 'recently-deleted'],
  ])('on %s the tab "%s" is highlighted', async (route, tab) => {
    draw(server({}), route);
    const current = await screen.findAllByTestId('profile-tab');
    expect(current.filter((b) => b.dataset.current).map((b) => b.dataset.tab)).toEqual([tab]);
  });

  it('choosing a tab goes to the profile route of the same space', async () => {
    const s = server({});
    draw(s, '/overview/profile/members');
    const tabs = await screen.findAllByTestId('profile-tab');
    fireEvent.click(tabs.find((b) => b.dataset.tab === '')!);
    await waitFor(() => expect(s.location.pathname).toBe('/overview/profile'));
    fireEvent.click(tabs.find((b) => b.dataset.tab === 'recently-deleted')!);
    await waitFor(() => expect(s.location.pathname).toBe('/overview/profile/recently-deleted'));
  });

  it('a non-image photo is ignored; a PNG is read as a data address', async () => {
    expect(await readImage(new File(['x'], 'a.txt', { type: 'text/plain' }))).toBeNull();
    expect(await readImage(new File(['x'], 'a.png', { type: 'image/png' }))).toMatch(/^data:image\/png;base64,/);
    const s = server({});
    draw(s, '/overview/profile');
    const input = (await screen.findByTestId('profile-photo-input')) as HTMLInputElement;
    await act(async () => {
      fireEvent.change(input, { target: { files: [new File(['x'], 'a.pdf', { type: 'application/pdf' })] } });
    });
    expect(document.getElementById('image-update-modal')).toBeNull();
    expect(input.value).toBe('');
  });
});
