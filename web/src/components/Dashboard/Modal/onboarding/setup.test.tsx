import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { onboardingServer, SEED_TEAM, team, ME, watchSignedInPage, wrapper, type Handler } from '../../../../hooks/users/workspace-fixture';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useOnboardingStore } from '../../../stores/onboarding-state';
import Onboarding from '.';

const page = watchSignedInPage();

const ANSWERS = { role: 'founder', teamSize: 'just_me', workType: ['sales'], currentTools: ['slack'], interestedFeatures: ['tasks'] };

function setUp(configureWorkspace: Handler) {
  const s = onboardingServer({}, { setupWorkspace: false, initialModal: true }, {
    configureWorkspace,
    getEvents: () => [],
  });
  useOnboardingStore.getState().setAnswers(ANSWERS);
  const store = useDashboardStore.getState();
  store.setModal('welcomeuser');
  store.setStep(2);
  render(<Onboarding />, { wrapper: wrapper(s) });
  return s;
}

describe('the first-run set-up step', () => {
  it('sends the answers, reads the events again with the queries on screen, and closes', async () => {
    const s = setUp((v) => team(SEED_TEAM, 'Acme', null, [ME], { onboarding: { __typename: 'TeamOnboarding', ...(v.onboarding as object) } }));
    const held = s.hold('ConfigureWorkspace');
    const setup = await screen.findByTestId('onboarding-setup');
    // The rocket is drawn at 21 px.
    expect(setup.querySelector('svg')).toHaveClass('w-[21px]', 'h-[21px]');
    // It cannot be dismissed while the server works.
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(useDashboardStore.getState().modal?.type).toBe('welcomeuser');
    held.release();
    await waitFor(() => expect(useDashboardStore.getState().modal).toBeUndefined());
    expect(useDashboardStore.getState().step).toBe(0);
    expect(s.calls.find((c) => c.operation === 'ConfigureWorkspace')?.variables).toEqual({
      team: SEED_TEAM,
      onboarding: { ...ANSWERS, setupWorkspace: true, initialModal: true },
    });
    const configured = s.calls.findIndex((c) => c.operation === 'ConfigureWorkspace');
    expect(s.calls.slice(configured).some((c) => c.operation === 'GetEvents')).toBe(true);
    expect(page.toasts).toEqual([]);
  });

  it('a failed set-up shows "Setup failed" and still closes', async () => {
    setUp(() => new Error('Wrong team'));
    await waitFor(() => expect(useDashboardStore.getState().modal).toBeUndefined());
    expect(page.toasts.map((t) => t.title)).toContain('Setup failed');
  });
});
