import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { onboardingServer, SEED_TEAM, team, ME, watchSignedInPage, wrapper, type Handler } from '../../../../hooks/users/workspace-fixture';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { useOnboardingStore } from '../../../stores/onboarding-state';
import * as icons from 'simple-icons';
import type { SimpleIcon } from 'simple-icons';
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

describe('the tools question', () => {
  it('shows each tool beside its own brand mark at 20 px, and a neutral initial for a brand the icon package lacks', async () => {
    const s = onboardingServer({}, { setupWorkspace: false, initialModal: true }, {});
    useOnboardingStore.getState().setAnswers(ANSWERS);
    const store = useDashboardStore.getState();
    store.setModal('welcomeuser');
    store.setStep(1);
    render(<Onboarding />, { wrapper: wrapper(s) });
    for (let i = 0; i < 3; i++) fireEvent.click(await screen.findByTestId('onboarding-next'));
    await waitFor(() => expect(screen.getByTestId('onboarding-question')).toHaveAttribute('data-question', 'tools'));

    const tiles = screen.getAllByTestId('onboarding-choice');
    expect(tiles).toHaveLength(18);
    const marks = Object.values(icons) as SimpleIcon[];
    const paths = new Set<string>();
    for (const tile of tiles) {
      const label = tile.textContent ?? '';
      const logo = tile.querySelector('[data-testid="tool-logo"]');
      expect(logo, label).not.toBeNull();
      expect([logo!.getAttribute('width'), logo!.getAttribute('height')], label).toEqual(['20', '20']);
      const brand = marks.find((m) => m.title.toLowerCase() === label.toLowerCase());
      if (brand) {
        expect(logo!.querySelector('path')?.getAttribute('d'), label).toBe(brand.path);
        expect(logo!.getAttribute('fill'), label).toBe(brand.hex === '000000' ? 'currentColor' : `#${brand.hex}`);
        paths.add(brand.path);
      } else {
        expect(logo!.getAttribute('data-logo'), label).toBe('none');
        expect(logo!.textContent, label).toBe(label.charAt(0).toUpperCase());
      }
    }
    // Every tool the package knows is drawn, each with a mark of its own.
    expect(paths.size).toBe(15);
  });
});
