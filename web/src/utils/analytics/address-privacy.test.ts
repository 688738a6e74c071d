import * as Sentry from '@sentry/react';
import { SessionReplayClient } from '@statsig/session-replay';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { scrubAddresses, withoutQueries } from './address-privacy';
import { startSentry, withoutAddressQueries } from './sentry-client';
import { createStatsigClient, STATSIG_REPLAY_CONFIG } from './statsig-client';

const SECRETS = /SECRET|ana(%40|@)example\.com/;

afterEach(() => {
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

describe('addresses lose their queries', () => {
  it.each([
    ['https://acme.tessarune.com/signup/verify?email=ana%40example.com&token=SECRET', 'https://acme.tessarune.com/signup/verify'],
    ['http://localhost:5173/redirect?token=SECRET#top', 'http://localhost:5173/redirect#top'],
    ['tessarune://login?token=SECRET&email=ana%40example.com', 'tessarune://login'],
    ['/signup/recover?email=ana%40example.com&token=SECRET', '/signup/recover'],
    ['moved from /signin to /redirect?token=SECRET now', 'moved from /signin to /redirect now'],
    ['{"href":"https://h.test/x?token=SECRET","to":"/y?a=1\\"b"}', '{"href":"https://h.test/x","to":"/y\\"b"}'],
    ['Done? Yes, and/or? maybe', 'Done? Yes, and/or? maybe'],
    ['https://h.test/plain/path', 'https://h.test/plain/path'],
  ])('%s', (text, expected) => {
    expect(withoutQueries(text)).toBe(expected);
  });

  it('inside report data, leaving binary payloads and untouched parts as they were', () => {
    const bytes = new Uint8Array([1, 2, 3]);
    const untouched = { path: '/overview' };
    const data = { request: { url: '/redirect?token=SECRET' }, urls: ['/a?x=1', '/b'], bytes, untouched, count: 3 };
    const clean = scrubAddresses(data);
    expect(clean).toEqual({ request: { url: '/redirect' }, urls: ['/a', '/b'], bytes, untouched, count: 3 });
    expect(clean.bytes).toBe(bytes);
    expect(clean.untouched).toBe(untouched);
    expect(data.request.url).toBe('/redirect?token=SECRET');
    expect(scrubAddresses(untouched)).toBe(untouched);
  });
});

describe('error reports', () => {
  it('send no query of an address, neither the page’s nor a later one', async () => {
    window.history.replaceState(null, '', '/signup/verify?email=ana%40example.com&token=SECRET1');
    const sent: string[] = [];
    startSentry('https://0123456789abcdef0123456789abcdef@o1.ingest.example.test/1', () => ({
      send: async (envelope) => {
        sent.push(JSON.stringify(envelope));
        return {};
      },
      flush: async () => true,
    }));
    console.warn('opened /signup/recover?email=ana%40example.com&token=SECRET2');
    window.history.pushState(null, '', '/redirect?token=SECRET3&email=ana%40example.com');
    Sentry.captureException(new Error('verification failed'));
    await Sentry.flush(2000);
    const all = sent.join('\n');
    expect(all).toContain('verification failed');
    expect(all).toContain('/signup/verify');
    expect(all).toContain('/signup/recover');
    expect(all).not.toMatch(SECRETS);
  });

  it('send replays without queries, the recording with its new length', async () => {
    const recording = `{"segment_id":0}\n${JSON.stringify([
      { type: 4, data: { href: 'https://acme.test/redirect?token=SECRET&email=ana%40example.com' } },
      { type: 2, data: { node: { attributes: { src: 'tessarune://login?token=SECRET' } } } },
    ])}`;
    const envelope = [
      { event_id: 'e1' },
      [
        [{ type: 'replay_event' }, { type: 'replay_event', urls: ['https://acme.test/redirect?token=SECRET'] }],
        [{ type: 'replay_recording', length: recording.length }, recording],
      ],
    ] as const;
    const send = vi.fn(async (_envelope: unknown) => ({}));
    const transport = withoutAddressQueries(() => ({ send, flush: async () => true }))({} as never);
    await transport.send(envelope as never);
    const [headers, items] = send.mock.calls[0][0] as [unknown, [Record<string, unknown>, unknown][]];
    expect(headers).toEqual({ event_id: 'e1' });
    expect(items[0][1]).toEqual({ type: 'replay_event', urls: ['https://acme.test/redirect'] });
    const [header, payload] = items[1] as [{ length: number }, string];
    expect(payload).not.toMatch(SECRETS);
    expect(JSON.parse(payload.split('\n')[1])[0].data.href).toBe('https://acme.test/redirect');
    expect(header).toEqual({ type: 'replay_recording', length: new TextEncoder().encode(payload).length });
  });
});

describe('usage analytics', () => {
  it('auto-capture sends no query value, no address query and no typed value', async () => {
    vi.stubEnv('DEV', false);
    vi.stubEnv('PROD', true);
    vi.stubEnv('MODE', 'production');
    vi.stubEnv('VITE_STATSIG_CLIENT_KEY', 'client-0123456789abcdefghijklmnopqrstuvwxyzABCDEFG');
    vi.spyOn(globalThis, 'fetch').mockImplementation(async () => new Response('{}'));
    window.history.replaceState(null, '', '/signup/recover?email=ana%40example.com&token=SECRET1');
    document.body.innerHTML = '<a href="/signup/verify?token=SECRET2">Verify</a><input type="password" value="hunter2-secret">';
    document.addEventListener('click', (e) => e.preventDefault(), { once: true });
    const client = createStatsigClient();
    const logged = vi.spyOn(client, 'logEvent');
    const names = () => logged.mock.calls.map(([event]) => (typeof event === 'string' ? event : event.eventName));
    await vi.waitFor(() => expect(names()).toContain('auto_capture::page_view'));
    document.querySelector('a')!.click();
    document.querySelector('input')!.click();
    await vi.waitFor(() => expect(names().filter((n) => n === 'auto_capture::click')).toHaveLength(2));
    const all = JSON.stringify(logged.mock.calls);
    expect(all).toContain('/signup/recover');
    expect(all).toContain('/signup/verify');
    expect(all).not.toMatch(SECRETS);
    expect(all).not.toContain('hunter2');
    await client.shutdown();
  });

  it('session replay records no address query, neither the page’s nor one in the page', () => {
    window.history.replaceState(null, '', '/redirect?token=SECRET1&email=ana%40example.com');
    document.body.innerHTML = '<a href="/signup/verify?token=SECRET2">Verify</a>';
    const events: unknown[] = [];
    const recorder = new SessionReplayClient();
    recorder.record((event) => events.push(event), STATSIG_REPLAY_CONFIG);
    recorder.stop();
    const all = JSON.stringify(events);
    expect(all).toContain('/redirect');
    expect(all).toContain('/signup/verify');
    expect(all).not.toMatch(SECRETS);
  });
});
