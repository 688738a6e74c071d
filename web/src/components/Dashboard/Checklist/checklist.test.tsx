import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ME, onboardingServer, SEED_TEAM, team, watchSignedInPage, wrapper, type FakeServer } from '../../../hooks/users/workspace-fixture';
import { useChecklistStore } from '../../stores/checklist-state';
import { ChecklistPopup } from '.';
import { inviteProblem } from './invite';

watchSignedInPage();

const server = (checklist: Record<string, boolean> = {}, onboarding: Record<string, unknown> = {}) =>
  onboardingServer(checklist, onboarding, {
    checkEmail: (v) => (v.email === 'sam@acme.test' ? JSON.stringify({ id: 'u2', firstname: 'Sam', profileImg: null }) : 'No Registered'),
    addUserTeam: () => team(SEED_TEAM, 'Acme', null, [ME]),
  });

const draw = (s: FakeServer) => render(<ChecklistPopup />, { wrapper: wrapper(s, '/overview') });

describe('invitation addresses', () => {
  it.each([
    ['  ', 'emailRequired'],
    ['dana@example.test', 'emailInTeam'],
    ['Sam@Acme.test ', 'emailAdded'],
    ['not-an-address', 'invalidEmail'],
    ['lee@acme.test', null],
  ])('%j: %s', (typed, problem) => expect(inviteProblem(typed, ['dana@example.test'], ['sam@acme.test'])).toBe(problem));
});

describe('getting-started checklist', () => {
  it('counts personal and team steps: nothing done is 0/9, in the listed order', async () => {
    useChecklistStore.getState().reset();
    draw(server({}, { setupWorkspace: false, configureWorkspace: false }));
    expect((await screen.findByTestId('checklist-count')).textContent).toBe('0/9');
    expect(screen.getAllByTestId('checklist-item').map((i) => i.dataset.item)).toEqual([
      'learnBasics', 'inviteTeam', 'joinCommunity', 'personalizePlatform', 'checkoutAiAgents', 'askAiForHelp', 'downloadApps', 'setupWorkspace', 'configureWorkspace',
    ]);
  });

  it('is hidden once dismissed', async () => {
    const s = server({ dismissed: true });
    draw(s);
    await waitFor(() => expect(s.calls.some((c) => c.operation === 'GetUser')).toBe(true));
    await new Promise((r) => setTimeout(r, 50));
    expect(screen.queryByTestId('checklist')).toBeNull();
  });

  it('the invitation step refuses the same address twice before any second request, and a malformed one without any', async () => {
    useChecklistStore.getState().setModalType('inviteTeam');
    const s = server();
    const held = s.hold('CheckEmailMutation');
    draw(s);
    const field = await screen.findByTestId('invite-email');
    fireEvent.change(field, { target: { value: 'sam@acme.test' } });
    fireEvent.click(screen.getByTestId('invite-add'));
    // A second add while the first is still being checked.
    fireEvent.click(screen.getByTestId('invite-add'));
    expect((await screen.findByTestId('invite-error')).textContent).toBe('Email already added');
    held.release();
    await waitFor(() => expect(screen.getAllByTestId('invite-listed').map((l) => l.textContent)).toEqual([expect.stringMatching(/Sam$/)]));
    fireEvent.change(field, { target: { value: 'SAM@acme.test' } });
    fireEvent.click(screen.getByTestId('invite-add'));
    expect(screen.getByTestId('invite-error').textContent).toBe('Email already added');
    fireEvent.change(field, { target: { value: 'lee@' } });
    fireEvent.click(screen.getByTestId('invite-add'));
    expect(screen.getByTestId('invite-error').textContent).toBe('Invalid email');
    expect(s.calls.filter((c) => c.operation === 'CheckEmailMutation').map((c) => c.variables.email)).toEqual(['sam@acme.test']);
  });

  it('"Skip" with no addresses marks the step done and returns to the list', async () => {
    useChecklistStore.getState().setModalType('inviteTeam');
    const s = server();
    draw(s);
    fireEvent.click(await screen.findByText('Skip'));
    await waitFor(() => expect(s.calls.find((c) => c.operation === 'EdiUser')?.variables).toMatchObject({ onboardingChecklist: { inviteTeam: true } }));
    expect(useChecklistStore.getState().modalType).toBe('main');
  });

  it('the personalise panel: its cross leaves the step open, a theme is saved at once, "Done" marks the step', async () => {
    useChecklistStore.getState().setModalType('personalizePlatform');
    const s = server();
    draw(s);
    fireEvent.click((await screen.findAllByTestId('personalize-theme')).find((b) => b.dataset.themeId === 'plum')!);
    await waitFor(() => expect(s.calls.filter((c) => c.operation === 'EdiUser').map((c) => c.variables)).toEqual([{ id: ME, theme: 'plum' }]));
    fireEvent.click(screen.getByTestId('checklist-personalize-close'));
    expect(useChecklistStore.getState().modalType).toBe('main');
    expect(s.calls.filter((c) => c.operation === 'EdiUser')).toHaveLength(1);
    useChecklistStore.getState().setModalType('personalizePlatform');
    fireEvent.click(await screen.findByTestId('personalize-done'));
    await waitFor(() => expect(s.calls.filter((c) => c.operation === 'EdiUser')[1]?.variables).toMatchObject({ onboardingChecklist: { personalizePlatform: true } }));
  });
});
