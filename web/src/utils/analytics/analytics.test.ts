import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as Sentry from '@sentry/react';

vi.mock('@sentry/react', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@sentry/react')>()),
  init: vi.fn(),
  browserTracingIntegration: vi.fn(() => ({ name: 'BrowserTracing' })),
  replayIntegration: vi.fn((options: unknown) => ({ name: 'Replay', options })),
  captureReactException: vi.fn(() => 'event-1'),
  showReportDialog: vi.fn(),
}));
import { runStatsigSessionReplay } from '@statsig/session-replay';
import { runStatsigAutoCapture } from '@statsig/web-analytics';
import { pageShellTags } from '../page-shell';

vi.mock('@statsig/session-replay', () => ({ runStatsigSessionReplay: vi.fn() }));
vi.mock('@statsig/web-analytics', () => ({ runStatsigAutoCapture: vi.fn() }));
import { trackReditus } from './affiliate';
import { askSupport, CRISP_SCRIPT_ID, loadCrispScript, openCrisp, prepareCrisp } from './crisp';
import { getPageTitle, hashEmail, sendVirtualPageview } from './page-views';
import { SENTRY_REPLAY_OPTIONS } from './sentry-replay';
import { logUsageEvent } from './statsig';
import { createStatsigClient, initialStatsigUser, OFFLINE_OPTIONS, scrubCapturedEvent, STATSIG_REPLAY_CONFIG } from './statsig-client';
import { initializeAnalytics } from './tag-manager';

type TestWindow = Window & { dataLayer?: unknown[]; $crisp?: unknown[][]; gr?: (...args: unknown[]) => void };

function production() {
  vi.stubEnv('DEV', false);
  vi.stubEnv('PROD', true);
  vi.stubEnv('MODE', 'production');
}

beforeEach(() => {
  const w = window as TestWindow;
  delete w.dataLayer;
  delete w.$crisp;
  delete w.gr;
  document.head.innerHTML = '';
  document.cookie.split(';').forEach((c) => (document.cookie = `${c.split('=')[0].trim()}=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/`));
});
afterEach(() => {
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
});

describe('outside services are off while their setting is empty', () => {
  it('the tag manager starts nothing and pushes nothing', async () => {
    production();
    vi.stubEnv('VITE_GTM_ID', '');
    initializeAnalytics();
    expect((window as TestWindow).dataLayer).toBeUndefined();
    expect(document.querySelectorAll('script')).toHaveLength(0);
    await sendVirtualPageview({ virtualPath: '/overview', pageTitle: 'Platform' }, { id: 'u1', email: 'a@b.co' });
    expect((window as TestWindow).dataLayer).toBeUndefined();
  });

  it('with a container id in production the tag manager loads once and page views reach its data layer', async () => {
    production();
    vi.stubEnv('VITE_GTM_ID', 'GTM-ABC1234');
    initializeAnalytics();
    initializeAnalytics();
    const scripts = document.querySelectorAll('script');
    expect(scripts).toHaveLength(1);
    expect(scripts[0].src).toContain('id=GTM-ABC1234');
    await sendVirtualPageview({ virtualPath: '/overview', pageTitle: 'Platform' }, { id: 'u1', email: 'a@b.co' });
    const pushed = (window as TestWindow).dataLayer!.at(-1) as Record<string, unknown>;
    expect(pushed).toMatchObject({ event: 'virtualPageview', virtualPath: '/overview', pageTitle: 'Platform', customerId: 'u1' });
    expect(pushed.hashedEmail).toMatch(/^[0-9a-f]{64}$/);
  });

  it('the tag manager stays off in development even with a container id', () => {
    vi.stubEnv('VITE_GTM_ID', 'GTM-ABC1234');
    initializeAnalytics();
    expect((window as TestWindow).dataLayer).toBeUndefined();
  });

  it('error reports are not started without a DSN, nor in development', async () => {
    production();
    vi.stubEnv('VITE_SENTRY_DSN', '');
    const { initializeSentry, isSentryEnabled, reportRenderError } = await import('./sentry');
    initializeSentry();
    expect(isSentryEnabled()).toBe(false);
    vi.unstubAllEnvs();
    vi.stubEnv('VITE_SENTRY_DSN', 'https://0123456789abcdef0123456789abcdef@o1.ingest.example.test/1');
    initializeSentry();
    reportRenderError(new Error('x'), '');
    await new Promise((r) => setTimeout(r, 50));
    expect(Sentry.init).not.toHaveBeenCalled();
    expect(Sentry.captureReactException).not.toHaveBeenCalled();
  });

  it('error reports start in production with a DSN; replays mask inputs; boundary errors are reported', async () => {
    production();
    vi.stubEnv('VITE_SENTRY_DSN', 'https://0123456789abcdef0123456789abcdef@o1.ingest.example.test/1');
    const { initializeSentry, reportRenderError } = await import('./sentry');
    initializeSentry();
    initializeSentry();
    await vi.waitFor(() => expect(Sentry.init).toHaveBeenCalledTimes(1));
    expect(vi.mocked(Sentry.init).mock.calls[0][0]).toMatchObject({
      enabled: true,
      tracesSampleRate: 0.1,
      replaysSessionSampleRate: 0.1,
      replaysOnErrorSampleRate: 1.0,
    });
    expect(Sentry.replayIntegration).toHaveBeenCalledWith({ maskAllText: false, blockAllMedia: false, maskAllInputs: true, useCompression: false });
    const error = new Error('render failed');
    reportRenderError(error, 'at Broken');
    await vi.waitFor(() => expect(Sentry.showReportDialog).toHaveBeenCalledWith({ eventId: 'event-1' }));
    expect(Sentry.captureReactException).toHaveBeenCalledWith(error, { componentStack: 'at Broken' });
  });

  it('support chat prepares nothing and inserts no script', () => {
    vi.stubEnv('VITE_CRISP_WEBSITE_ID', '');
    vi.stubEnv('VITE_CRISP_SCRIPT_URL', '');
    prepareCrisp();
    loadCrispScript();
    openCrisp();
    expect((window as TestWindow).$crisp).toBeUndefined();
    expect(document.getElementById(CRISP_SCRIPT_ID)).toBeNull();
  });

  it('support chat, when configured, starts hidden and loads its script once', () => {
    vi.stubEnv('VITE_CRISP_WEBSITE_ID', '7c2b0e0e-1111-2222-3333-444455556666');
    vi.stubEnv('VITE_CRISP_SCRIPT_URL', 'https://chat.example.test/l.js');
    prepareCrisp();
    loadCrispScript();
    loadCrispScript();
    expect((window as TestWindow).$crisp).toEqual([['do', 'chat:hide']]);
    expect(document.querySelectorAll(`#${CRISP_SCRIPT_ID}`)).toHaveLength(1);
    openCrisp();
    expect((window as TestWindow).$crisp!.slice(1)).toEqual([['do', 'chat:show'], ['do', 'chat:open']]);
    askSupport('I need help with GitHub integration', 'Dana Demo');
    expect((window as TestWindow).$crisp!.slice(3)).toEqual([
      ['set', 'user:nickname', ['Dana Demo']],
      ['do', 'chat:show'],
      ['do', 'chat:open'],
      ['do', 'message:send', ['text', 'I need help with GitHub integration']],
    ]);
  });

  it('the web font preconnects its stylesheet host, and its files host with CORS, before the stylesheet', () => {
    const font = 'https://fonts.example.test/css2?family=Inter:wght@100..900&display=swap';
    expect(pageShellTags({ VITE_WEB_FONT_URL: font, VITE_WEB_FONT_FILES_URL: 'https://files.example.test' }).map((t) => t.attrs)).toEqual([
      { rel: 'preconnect', href: 'https://fonts.example.test' },
      { rel: 'preconnect', href: 'https://files.example.test', crossorigin: true },
      { rel: 'stylesheet', href: font },
    ]);
    expect(pageShellTags({ VITE_WEB_FONT_URL: font }).map((t) => t.attrs?.rel)).toEqual(['preconnect', 'stylesheet']);
    expect(pageShellTags({ VITE_WEB_FONT_FILES_URL: 'https://files.example.test' })).toEqual([]);
  });

  it('the affiliate tracker is left out of the page and its calls do nothing', () => {
    expect(pageShellTags({})).toEqual([]);
    expect(pageShellTags({ VITE_AFFILIATE_SCRIPT_URL: 'https://t.example.test/gr.js' })).toEqual([]);
    // Without the tracker in the page a call leaves nothing behind.
    trackReditus('pageview');
    expect((window as TestWindow).gr).toBeUndefined();
    const tags = pageShellTags({ VITE_AFFILIATE_SCRIPT_URL: 'https://t.example.test/gr.js', VITE_AFFILIATE_CUSTOMER_ID: 'c-1' });
    expect(tags).toHaveLength(1);
    // Run the page-shell script as the browser would.
    document.head.appendChild(document.createElement('script'));
    new Function(String(tags[0].children))();
    const w = window as unknown as { gr: { q: unknown[][]; ce: number } };
    expect(Array.from(w.gr.q[0])).toEqual(['initCustomer', 'c-1']);
    expect(w.gr.ce).toBe(60);
    expect(document.querySelector('script[src="https://t.example.test/gr.js"]')).not.toBeNull();
    const gr = vi.fn();
    (window as TestWindow).gr = gr;
    trackReditus('conversion', { email: 'a@b.co' });
    expect(gr).toHaveBeenCalledWith('track', 'conversion', { email: 'a@b.co' });
    trackReditus('pageview');
    expect(gr).toHaveBeenLastCalledWith('track', 'pageview');
  });

  it('the affiliate tracker loads only after the page’s own code, which takes a hand-off token out of the address', () => {
    const tags = pageShellTags({ VITE_AFFILIATE_SCRIPT_URL: 'https://t.example.test/gr.js', VITE_AFFILIATE_CUSTOMER_ID: 'c-1' });
    document.head.appendChild(document.createElement('script'));
    vi.spyOn(document, 'readyState', 'get').mockReturnValue('loading');
    new Function(String(tags[0].children))();
    const tracker = () => document.querySelector('script[src="https://t.example.test/gr.js"]');
    expect(tracker()).toBeNull();
    expect(Array.from((window as unknown as { gr: { q: unknown[][] } }).gr.q[0])).toEqual(['initCustomer', 'c-1']);
    document.dispatchEvent(new Event('DOMContentLoaded'));
    expect(tracker()).not.toBeNull();
  });

  it('feature flags run offline: no network traffic and no replay', async () => {
    production();
    vi.stubEnv('VITE_STATSIG_CLIENT_KEY', '');
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const client = createStatsigClient();
    await client.initializeAsync();
    logUsageEvent(client, 'search_results', { query: 'abc', results: 3 });
    await client.flush();
    await client.shutdown();
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(OFFLINE_OPTIONS.networkConfig?.preventAllNetworkTraffic).toBe(true);
    await new Promise((r) => setTimeout(r, 20));
    expect(runStatsigSessionReplay).not.toHaveBeenCalled();
    expect(runStatsigAutoCapture).not.toHaveBeenCalled();
  });

  it('with a client key in production, auto-capture and session replay start, replay with inputs masked', async () => {
    production();
    vi.stubEnv('VITE_STATSIG_CLIENT_KEY', 'client-0123456789abcdefghijklmnopqrstuvwxyzABCDEFG');
    const client = createStatsigClient();
    await vi.waitFor(() =>
      expect(runStatsigSessionReplay).toHaveBeenCalledWith(client, {
        rrwebConfig: expect.objectContaining({ maskAllInputs: true, maskInputOptions: { password: true } }),
      }),
    );
    await vi.waitFor(() => expect(runStatsigAutoCapture).toHaveBeenCalledWith(client, { eventFilterFunc: scrubCapturedEvent }));
  });
});

describe('adapters', () => {
  it('session replays always mask typed input', () => {
    expect(SENTRY_REPLAY_OPTIONS.maskAllInputs).toBe(true);
    expect(SENTRY_REPLAY_OPTIONS.maskAllText).toBe(false);
    expect(STATSIG_REPLAY_CONFIG.maskAllInputs).toBe(true);
    expect(STATSIG_REPLAY_CONFIG.maskInputOptions.password).toBe(true);
  });

  it.each([
    ['', { userID: 'anonymous' }],
    ['not-json', { userID: 'anonymous' }],
    [encodeURIComponent(JSON.stringify({ email: 'x@y.z' })), { userID: 'anonymous' }],
    [encodeURIComponent(JSON.stringify({ id: 'u1', email: 'x@y.z' })), { userID: 'u1', email: 'x@y.z' }],
  ])('the Statsig user of cookie %j', (cookie, user) => {
    if (cookie) document.cookie = `user=${cookie}; path=/`;
    expect(initialStatsigUser()).toEqual(user);
  });

  it('usage events carry every property as text', () => {
    const logEvent = vi.fn();
    logUsageEvent({ logEvent } as never, 'search_results', { path: '/overview', query: 'abc', results: 3, ok: true });
    expect(logEvent).toHaveBeenCalledWith('search_results', undefined, { path: '/overview', query: 'abc', results: '3', ok: 'true' });
  });

  it.each([
    ['/signin', 'Sign In'],
    ['/signin/x', 'Platform'],
    ['/signup/forgot', 'Forgot Password'],
    ['/signup/user/u/1', 'Signup User'],
    ['/meetingroom/abc', 'Meetingroom'],
    ['/share/doc/1', 'Share Doc'],
    ['/redirect', 'Redirect'],
    ['/mobile/x', 'Redirect'],
    ['/overview/tasks', 'Platform'],
  ])('page title of %s is %s', (path, title) => {
    expect(getPageTitle(path)).toBe(title);
  });

  it('hashes each e-mail once per page', async () => {
    const a = hashEmail('same@example.com');
    expect(hashEmail('same@example.com')).toBe(a);
    expect(await a).toMatch(/^[0-9a-f]{64}$/);
  });
});
