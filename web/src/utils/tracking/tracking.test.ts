import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const client = vi.hoisted(() => ({ logEvent: vi.fn(), updateUserSync: vi.fn() }));
vi.mock('../analytics/statsig', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../analytics/statsig')>()),
  getStatsigClient: () => client,
}));

import { authEvents } from '../../hooks/auth/auth-helpers';
import { browserOf, deviceType, getDefaultUserData, osOf } from './device';
import { EventNames, type EventName } from './event-names';
import { openReferralWidget } from './referral';
import { buildStatsigUser, track, updateTeam, updateUser } from './tracker';
import { pushAuthEvent } from './use-analytics';
import { connectAuthEvents } from './connect';

const sent = () => client.logEvent.mock.calls.map(([name, value, metadata]) => ({ name, value, metadata }));

beforeEach(() => {
  client.logEvent.mockClear();
  client.updateUserSync.mockClear();
  window.history.replaceState(null, '', '/overview');
});

describe('usage events', () => {
  it('never hands a password to the adapter, whatever the caller passes', async () => {
    track(EventNames.USER_PROFILE_UPDATED, {
      id: 'u1',
      firstname: 'Dana',
      password: 'hunter2-very-secret',
      profileImg: 'data:image/png;base64,AAAA',
      resume: { name: 'cv.pdf' },
    });
    await vi.waitFor(() => expect(client.logEvent).toHaveBeenCalledTimes(1));
    expect(sent()[0]).toEqual({ name: 'user_profile_updated', value: undefined, metadata: { path: '/overview', id: 'u1', firstname: 'Dana' } });
    expect(JSON.stringify(client.logEvent.mock.calls)).not.toContain('hunter2');
  });

  it.each<[EventName, Record<string, unknown>, Record<string, string>]>([
    ['search_results', { query: 'abc', results: 3 }, { path: '/overview', query: 'abc', results: '3' }],
    ['github_sync_setting_changed', { setting: 'syncPrStatus', value: false }, { path: '/overview', setting: 'syncPrStatus', value: 'false' }],
    ['chat_message_sent', { id: 'm1', privat: 'p1', body: '[{"text":"private words"}]', isThread: true }, { path: '/overview', id: 'm1', privat: 'p1', isThread: 'true' }],
    ['ai_message_sent', { type: 'docs', action: 'improve', message: 'my whole draft' }, { path: '/overview', type: 'docs', action: 'improve' }],
    ['user_device_token_updated', { token: 'push-token-123' }, { path: '/overview' }],
    ['doc_updated', { wall: 'w1', title: 'Plan', description: '{"blocks":[]}' }, { path: '/overview', wall: 'w1', title: 'Plan' }],
    ['file_uploaded', { name: 'a.png', url: 'https://files.example/a.png?X-Amz-Signature=abc', size: 12 }, { path: '/overview', name: 'a.png', size: '12' }],
    ['team_user_added', { email: 'a@b.co', text: 'welcome aboard' }, { path: '/overview', email: 'a@b.co' }],
    ['team_created', { name: 'ignored' }, { path: '/overview' }],
    ['space_deleted', { spaceId: 's1', path: '/custom' }, { path: '/custom', spaceId: 's1' }],
  ])('%s sends only its allowed properties, all as text', async (name, properties, metadata) => {
    track(name, properties);
    await vi.waitFor(() => expect(client.logEvent).toHaveBeenCalledTimes(1));
    expect(sent()[0]).toEqual({ name, value: undefined, metadata });
  });

  it('sends in the order of the calls, with the path of the moment', async () => {
    track(EventNames.MEETING_JOINED);
    window.history.replaceState(null, '', '/5eed00000000000000000014/tasks');
    track(EventNames.MEETING_LEFT);
    await vi.waitFor(() => expect(client.logEvent).toHaveBeenCalledTimes(2));
    expect(sent().map((e) => [e.name, e.metadata.path])).toEqual([
      ['meeting_joined', '/overview'],
      ['meeting_left', '/5eed00000000000000000014/tasks'],
    ]);
  });

  it('is what the signed-out forms report through once connected', async () => {
    connectAuthEvents();
    authEvents.track('auth_password_updated', { email: 'a@b.co', password: 'new-secret' });
    await vi.waitFor(() => expect(client.logEvent).toHaveBeenCalledTimes(1));
    expect(sent()[0].metadata).toEqual({ path: '/overview', email: 'a@b.co' });
  });
});

describe('identity', () => {
  it('builds the Statsig user from the user record, settings and device defaults', () => {
    const user = buildStatsigUser(
      {
        id: 'u1',
        email: 'dana@example.com',
        firstname: 'Dana',
        settings: [
          { name: 'darkmode', active: true },
          { name: 'email-tasks', active: false },
        ],
      },
      getDefaultUserData(),
    ) as Record<string, unknown> & { custom: Record<string, unknown> };
    expect(user).toMatchObject({ userID: 'u1', email: 'dana@example.com', appVersion: '1.0.0' });
    expect(user.custom).toMatchObject({ id: 'u1', firstname: 'Dana', setting_darkmode: true, 'setting_email-tasks': false });
    expect(user.firstname).toBe('Dana');
    expect(user.custom).not.toHaveProperty('lastname');
  });

  it('keeps the team on later user updates and forgets it on sign-out', () => {
    updateUser({ id: 'u1', email: 'a@b.co' });
    updateTeam({ id: 't1', name: 'Demo', url: 'app' }, [{ id: 't1' }, { id: 't2' }]);
    expect(client.updateUserSync.mock.lastCall?.[0]).toMatchObject({ userID: 'u1', custom: { teamId: 't1', teamsCount: 2 } });
    updateUser({ id: 'u1', email: 'a@b.co', firstname: 'Dana' });
    expect(client.updateUserSync.mock.lastCall?.[0].custom).toMatchObject({ teamId: 't1', firstname: 'Dana' });
    updateUser({});
    expect(client.updateUserSync.mock.lastCall?.[0].userID).toBeUndefined();
    expect(client.updateUserSync.mock.lastCall?.[0].custom).not.toHaveProperty('teamId');
  });
});

describe('device defaults', () => {
  const CHROME_MAC =
    'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0.0.0 Safari/537.36';
  it.each([
    [`${CHROME_MAC} Edg/126.0.2592.87`, 'Edge', '126.0.2592.87'],
    [`${CHROME_MAC} OPR/111.0.0.0`, 'Opera', '111.0.0.0'],
    [CHROME_MAC, 'Chrome', '126.0.0.0'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Safari/605.1.15', 'Safari', '17.5'],
    ['Mozilla/5.0 (X11; Linux x86_64; rv:127.0) Gecko/20100101 Firefox/127.0', 'Firefox', '127.0'],
    ['curl/8.0', 'Unknown', ''],
  ])('browser of %s', (ua, browserName, browserVersion) => {
    expect(browserOf(ua)).toEqual({ browserName, browserVersion });
  });

  it.each([
    [CHROME_MAC, 'macOS', '10.15.7', 'desktop'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/126.0', 'Windows', '10.0', 'desktop'],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) Mobile/15E148', 'iOS', '17.5', 'mobile'],
    ['Mozilla/5.0 (iPad; CPU OS 16_1 like Mac OS X)', 'iOS', '16.1', 'tablet'],
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8) Chrome/126.0 Mobile Safari/537.36', 'Android', '14', 'mobile'],
    ['Mozilla/5.0 (Linux; Android 13; SM-X700) Chrome/126.0 Safari/537.36', 'Android', '13', 'tablet'],
    ['Mozilla/5.0 (X11; Linux x86_64)', 'Linux', '', 'desktop'],
  ])('system of %s', (ua, osName, osVersion, type) => {
    expect(osOf(ua)).toEqual({ osName, osVersion });
    expect(deviceType(ua)).toBe(type);
  });

  it.each([
    ['en-US', 'en-US', 'US'],
    ['fr', 'fr', undefined],
  ])('browser language %s', (language, locale, country) => {
    const nav = { userAgent: CHROME_MAC, language, languages: [language], platform: 'MacIntel' } as unknown as Navigator;
    const data = getDefaultUserData(nav, { width: 1440, height: 900 });
    expect(data).toMatchObject({ locale, country });
    expect(data.custom).toMatchObject({ screenResolution: '1440x900', platform: 'MacIntel', browserName: 'Chrome' });
  });
});

describe('referral widget', () => {
  type W = Window & { gr?: (...args: unknown[]) => void; referralWidget?: { show: () => void } };
  afterEach(() => {
    delete (window as W).gr;
    delete (window as W).referralWidget;
    vi.useRealTimers();
  });

  it('loads with the server-made token and shows once the widget appears', async () => {
    vi.useFakeTimers();
    const gr = vi.fn();
    (window as W).gr = gr;
    const fetchToken = vi.fn(async () => 'signed.jwt.token');
    await openReferralWidget({ email: 'dana@example.com', firstname: 'Dana' }, { id: 't1', name: 'Demo' }, fetchToken);
    expect(gr).toHaveBeenCalledWith('loadReferralWidget', {
      product_id: 'tessarune',
      auth_token: 'signed.jwt.token',
      user_details: { email: 'dana@example.com', first_name: 'Dana', last_name: '', company_id: 't1', company_name: 'Demo' },
    });
    const show = vi.fn();
    vi.advanceTimersByTime(600);
    // A load still under way is not started again.
    await openReferralWidget({ email: 'dana@example.com' }, null, fetchToken);
    expect(fetchToken).toHaveBeenCalledTimes(1);
    (window as W).referralWidget = { show };
    vi.advanceTimersByTime(300);
    expect(show).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(3000);
    expect(show).toHaveBeenCalledTimes(1);
  });

  it('recovers after a refused or empty token and after a widget that never appears', async () => {
    vi.useFakeTimers();
    const gr = vi.fn();
    (window as W).gr = gr;
    const user = { email: 'dana@example.com' };
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    // A refused query: the call resolves, and the next click asks again.
    const refused = vi.fn(async (): Promise<string> => {
      throw new Error('Forbidden');
    });
    await expect(openReferralWidget(user, null, refused)).resolves.toBeUndefined();
    expect(warn).toHaveBeenCalled();
    const empty = vi.fn(async () => null);
    await openReferralWidget(user, null, empty);
    expect(empty).toHaveBeenCalledTimes(1);
    expect(gr).not.toHaveBeenCalled();
    // A token, but the widget never comes: after ten seconds the next click loads it again.
    const fetchToken = vi.fn(async () => 'signed.jwt.token');
    await openReferralWidget(user, null, fetchToken);
    await openReferralWidget(user, null, fetchToken);
    expect(fetchToken).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(10_200);
    await openReferralWidget(user, null, fetchToken);
    expect(fetchToken).toHaveBeenCalledTimes(2);
    expect(gr).toHaveBeenCalledTimes(2);
    const show = vi.fn();
    (window as W).referralWidget = { show };
    vi.advanceTimersByTime(300);
    expect(show).toHaveBeenCalledTimes(1);
  });

  it('does nothing without an e-mail or without the affiliate tracker; an open widget is just shown', async () => {
    const fetchToken = vi.fn(async () => 'x');
    await openReferralWidget({ email: 'a@b.co' }, null, fetchToken);
    (window as W).gr = vi.fn();
    await openReferralWidget({ email: '' }, null, fetchToken);
    expect(fetchToken).not.toHaveBeenCalled();
    const show = vi.fn();
    (window as W).referralWidget = { show };
    await openReferralWidget({ email: 'a@b.co' }, null, fetchToken);
    expect(show).toHaveBeenCalled();
    expect(fetchToken).not.toHaveBeenCalled();
  });
});

describe('sign-up milestones', () => {
  type DL = Window & { dataLayer?: unknown[] };
  afterEach(() => {
    vi.unstubAllEnvs();
    delete (window as DL).dataLayer;
  });

  it('pushes getStartedFlow with the hashed e-mail and the team figures in production', async () => {
    vi.stubEnv('DEV', false);
    vi.stubEnv('PROD', true);
    vi.stubEnv('MODE', 'production');
    (window as DL).dataLayer = [];
    await pushAuthEvent({
      eventAction: 'userConfirmed',
      eventLabel: 'google',
      user: { id: 'u1', email: 'dana@example.com' },
      team: { id: 't1', invited: [{}, {}, {}], storage: 5400000 },
    });
    await pushAuthEvent({ eventAction: 'userCreated', user: { id: 'u2' } });
    const [confirmed, created] = (window as DL).dataLayer as Record<string, unknown>[];
    expect(confirmed).toMatchObject({
      event: 'getStartedFlow',
      eventAction: 'userConfirmed',
      eventLabel: 'google',
      customerId: 'u1',
      teamInvitedCount: 3,
      teamId: 't1',
      teamStorage: 5400000,
    });
    expect(confirmed.hashedEmail).toMatch(/^[0-9a-f]{64}$/);
    expect(confirmed).not.toHaveProperty('email');
    expect(created).toMatchObject({ eventAction: 'userCreated', customerId: 'u2', teamInvitedCount: 0, hashedEmail: undefined });
  });

  it('pushes nothing in development', async () => {
    (window as DL).dataLayer = [];
    await pushAuthEvent({ eventAction: 'userCreated', user: { id: 'u1', email: 'a@b.co' } });
    expect((window as DL).dataLayer).toEqual([]);
  });
});
