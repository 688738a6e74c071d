import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ME, onboardingServer, SEED_TEAM, team, watchSignedInPage, wrapper, type FakeServer, type Handler } from '../../../hooks/users/workspace-fixture';
import { useChecklistStore } from '../../stores/checklist-state';
import { ChecklistPopup } from '.';
import { configuredAnswers, customUrl } from './ConfigureWorkspaceInline';
import { inviteProblem } from './invite';

const page = watchSignedInPage();

const ANSWERS = { role: 'founder', teamSize: 'just_me', workType: ['sales'], currentTools: [], interestedFeatures: ['tasks'], setupWorkspace: true, initialModal: true };

const server = (checklist: Record<string, boolean> = {}, onboarding: Record<string, unknown> = {}, handlers: Record<string, Handler> = {}) =>
  onboardingServer(checklist, onboarding, {
    checkEmail: (v) => (v.email === 'sam@acme.test' ? JSON.stringify({ id: 'u2', firstname: 'Sam', profileImg: null }) : 'No Registered'),
    addUserTeam: () => team(SEED_TEAM, 'Acme', null, [ME]),
    updateTeam: (v) => team(SEED_TEAM, v.name as string, v.url as string, [ME]),
    configureWorkspace: (v) => team(SEED_TEAM, 'Acme', null, [ME], { onboarding: { __typename: 'TeamOnboarding', ...(v.onboarding as object) } }),
    ...handlers,
  });

const edits = (s: FakeServer) => s.calls.filter((c) => c.operation === 'EdiUser').map((c) => c.variables);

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

describe('custom workspace address', () => {
  it.each([
    ['My Team', 'myteam'],
    ['ACME-Labs_2026!', 'acme-labs2026'],
    ['ça va?', 'ava'],
    ['good-one', 'good-one'],
  ])('%j becomes %j', (typed, url) => expect(customUrl(typed)).toBe(url));

  it('the configuration keeps the stored answers and marks the step', () => {
    expect(configuredAnswers({ ...ANSWERS, configureWorkspace: false })).toEqual({ ...ANSWERS, configureWorkspace: true });
  });
});

describe('the checklist\'s learn, agents and configure panels', () => {
  it('learn the basics: the video cover and a guide mark the step once; the guide opens its setting; "Done" leaves without marking', async () => {
    vi.stubEnv('VITE_GUIDE_TASKS_URL', 'https://help.example.test/tasks');
    const opened = vi.spyOn(window, 'open').mockImplementation(() => null);
    vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue(undefined);
    useChecklistStore.getState().setModalType('learnBasics');
    const s = server();
    draw(s);
    fireEvent.click(await screen.findByTestId('learn-watch'));
    expect(screen.queryByTestId('learn-watch')).toBeNull();
    expect((screen.getByTestId('learn-video') as HTMLVideoElement).controls).toBe(true);
    await waitFor(() => expect(edits(s)).toEqual([{ id: ME, onboardingChecklist: expect.objectContaining({ learnBasics: true }) }]));
    fireEvent.click(screen.getAllByTestId('learn-guide').find((g) => g.dataset.guide === 'tasks')!);
    expect(opened).toHaveBeenCalledWith('https://help.example.test/tasks', '_blank', 'noopener');
    fireEvent.click(screen.getByTestId('learn-done'));
    expect(useChecklistStore.getState().modalType).toBe('main');
    expect(edits(s)).toHaveLength(1);
  });

  it('learn the basics: "Done" alone leaves the step open', async () => {
    useChecklistStore.getState().setModalType('learnBasics');
    const s = server();
    draw(s);
    fireEvent.click(await screen.findByTestId('learn-done'));
    expect(await screen.findByTestId('checklist-count')).toBeTruthy();
    expect(edits(s)).toEqual([]);
  });

  it.each([['agents-done'], ['checklist-agents-close']])('AI agents: an agent\'s view shows its demo and features; %s marks the step', async (leave) => {
    useChecklistStore.getState().setModalType('aiAgents');
    const s = server();
    draw(s);
    fireEvent.click((await screen.findAllByTestId('agents-card')).find((c) => c.dataset.agent === 'dailyReporter')!);
    const view = screen.getByTestId('agents-view');
    expect(view.textContent).toContain('Daily Reporter');
    expect(view.querySelectorAll('li')).toHaveLength(5);
    fireEvent.click(screen.getByText('Play Video'));
    expect((screen.getByTestId('agents-video') as HTMLVideoElement).src).toMatch(/agent_2_demo\.mp4$/);
    fireEvent.click(screen.getByText('Hide Video'));
    expect(screen.queryByTestId('agents-video')).toBeNull();
    fireEvent.click(screen.getByTestId('checklist-agents-back'));
    expect(screen.getAllByTestId('agents-card')).toHaveLength(2);
    expect(edits(s)).toEqual([]);
    fireEvent.click(screen.getByTestId(leave));
    expect(useChecklistStore.getState().modalType).toBe('main');
    await waitFor(() => expect(edits(s)).toEqual([{ id: ME, onboardingChecklist: expect.objectContaining({ checkoutAiAgents: true }) }]));
  });

  it('configure: unchanged fields send only the configuration, the answers unchanged, and count the team step (setup was done: 2/9)', async () => {
    useChecklistStore.getState().setModalType('configureWorkspace');
    const s = server({}, { ...ANSWERS, configureWorkspace: false });
    draw(s);
    await waitFor(() => expect((screen.getByTestId('configure-name') as HTMLInputElement).value).toBe('Acme'));
    fireEvent.click(screen.getByTestId('configure-save'));
    expect(await screen.findByTestId('checklist-count')).toHaveProperty('textContent', '2/9');
    expect(s.calls.filter((c) => c.operation === 'UpdateTeam')).toEqual([]);
    expect(s.calls.find((c) => c.operation === 'ConfigureWorkspace')?.variables).toEqual({ team: SEED_TEAM, onboarding: { ...ANSWERS, configureWorkspace: true } });
  });

  it('configure: a new name and address update the team first, then the configuration, before the page moves to the new host', async () => {
    useChecklistStore.getState().setModalType('configureWorkspace');
    const s = server({}, { configureWorkspace: false });
    draw(s);
    await waitFor(() => expect((screen.getByTestId('configure-name') as HTMLInputElement).value).toBe('Acme'));
    fireEvent.change(screen.getByTestId('configure-name'), { target: { value: 'Acme Labs' } });
    fireEvent.change(screen.getByTestId('configure-url'), { target: { value: 'Acme Labs!' } });
    expect((screen.getByTestId('configure-url') as HTMLInputElement).value).toBe('acmelabs');
    fireEvent.click(screen.getByTestId('configure-save'));
    await waitFor(() => expect(page.assign).toHaveBeenCalled());
    const sent = s.calls.filter((c) => ['UpdateTeam', 'ConfigureWorkspace'].includes(c.operation));
    expect(sent.map((c) => c.operation)).toEqual(['UpdateTeam', 'ConfigureWorkspace']);
    expect(sent[0].variables).toMatchObject({ team: SEED_TEAM, name: 'Acme Labs', url: 'acmelabs', user: ME });
  });

  it.each([
    ['the team update', { updateTeam: () => new Error('Forbidden') }],
    ['the configuration', { configureWorkspace: () => new Error('Wrong team') }],
  ])('configure: when %s fails, a toast shows and the panel stays', async (_, failing) => {
    useChecklistStore.getState().setModalType('configureWorkspace');
    const s = server({}, { configureWorkspace: false }, failing);
    draw(s);
    await waitFor(() => expect((screen.getByTestId('configure-name') as HTMLInputElement).value).toBe('Acme'));
    fireEvent.change(screen.getByTestId('configure-name'), { target: { value: 'Acme Labs' } });
    fireEvent.click(screen.getByTestId('configure-save'));
    await waitFor(() => expect(page.toasts.map((t) => t.title)).toContain('Could not save workspace settings'));
    expect(screen.getByTestId('checklist-configure')).toBeTruthy();
    expect(useChecklistStore.getState().modalType).toBe('configureWorkspace');
  });
});
