import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('../utils/analytics/tag-manager', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../utils/analytics/tag-manager')>()),
  initializeAnalytics: vi.fn(),
}));
vi.mock('../utils/analytics/sentry', () => ({ initializeSentry: vi.fn() }));
const statsig = vi.hoisted(() => ({ logEvent: vi.fn(), updateUserSync: vi.fn() }));
vi.mock('../utils/analytics/statsig', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../utils/analytics/statsig')>()),
  getStatsigClient: () => statsig,
}));

import { handoffValues } from '../components/auth/handoff-values';
import { authEvents } from '../hooks/auth/auth-helpers';
import { initializeAnalytics } from '../utils/analytics/tag-manager';
import { initializeSentry } from '../utils/analytics/sentry';
import { startUp } from './start-up';

const originalLog = console.log;

afterEach(() => {
  console.log = originalLog;
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
});

describe('startUp', () => {
  it('outside development silences console.log only, starts reporting and sets the theme, and defers the tag manager to idle time', () => {
    vi.stubEnv('DEV', false);
    vi.stubEnv('PROD', true);
    vi.stubEnv('MODE', 'production');
    const idle = vi.spyOn(window, 'requestIdleCallback');
    const warn = console.warn;
    startUp();
    expect(console.log).not.toBe(originalLog);
    expect(console.warn).toBe(warn);
    expect(initializeSentry).toHaveBeenCalledTimes(1);
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
    expect(initializeAnalytics).not.toHaveBeenCalled();
    expect(idle).toHaveBeenCalledWith(expect.any(Function), { timeout: 3000 });
    idle.mock.calls[0][0]({ didTimeout: true, timeRemaining: () => 0 });
    expect(initializeAnalytics).toHaveBeenCalledTimes(1);
  });

  it('keeps console.log in development', () => {
    startUp();
    expect(console.log).toBe(originalLog);
  });

  it('connects the signed-out forms to the tracker, so their usage and sign-up events are sent', async () => {
    vi.stubEnv('DEV', false);
    vi.stubEnv('PROD', true);
    vi.stubEnv('MODE', 'production');
    const page = window as Window & { dataLayer?: unknown[] };
    page.dataLayer = [];
    window.history.replaceState(null, '', '/signin');
    try {
      startUp();
      authEvents.track('auth_login_attempted', { email: 'ana@example.com' });
      authEvents.track('auth_logout');
      authEvents.signupEvent('userCreated', { id: 'u1', email: 'ana@example.com' });
      await vi.waitFor(() => expect(statsig.logEvent).toHaveBeenCalledTimes(2));
      expect(statsig.logEvent.mock.calls).toEqual([
        ['auth_login_attempted', undefined, { path: '/signin', email: 'ana@example.com' }],
        ['auth_logout', undefined, { path: '/signin' }],
      ]);
      await vi.waitFor(() => expect(page.dataLayer).toContainEqual(expect.objectContaining({ event: 'getStartedFlow', eventAction: 'userCreated', customerId: 'u1' })));
    } finally {
      delete page.dataLayer;
    }
  });

  it.each([
    ['/redirect?token=SECRET&email=ana%40example.com', '/redirect?email=ana%40example.com', { token: 'SECRET', email: 'ana@example.com' }],
    ['/mobile/login?token=SECRET', '/mobile/login', { token: 'SECRET', email: null }],
    ['/signup/verify?email=ana%40example.com&token=SECRET', '/signup/verify?email=ana%40example.com&token=SECRET', { token: null, email: null }],
  ])('on %s the hand-off token leaves the address before error reporting starts', (start, left, kept) => {
    window.history.replaceState(null, '', start);
    let seen = '';
    vi.mocked(initializeSentry).mockImplementationOnce(() => {
      seen = window.location.pathname + window.location.search;
    });
    startUp();
    expect(seen).toBe(left);
    if (kept.token) expect(handoffValues()).toEqual(kept);
  });
});
