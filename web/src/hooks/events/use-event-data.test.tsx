import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { ALEX, fakeServer, ME, signIn, signOut, user, wrapper } from '../users/workspace-fixture';
import { event } from './event-fixture';
import { EVENT_CLOCK_MS, useEventData } from './use-event-data';
import { useEventDataUnique } from './use-event-data-unique';

const MIN = 60_000;
const HOUR = 60 * MIN;

const people = () => [user(ME, 'Dana'), user(ALEX, 'Alex')];
/** `count` events an hour apart from tomorrow on, ids starting at `from`. */
const page = (from: number, count: number) =>
  Array.from({ length: count }, (_, i) => event(`e${from + i}`, Date.now() + 24 * HOUR + (from + i) * HOUR, HOUR));

beforeEach(() => signIn());
afterEach(() => {
  signOut();
  vi.useRealTimers();
});

describe('the events query', () => {
  it('asks for nothing while the user cookie is absent', async () => {
    signOut();
    const server = fakeServer({ getEvents: () => page(0, 3), getUsers: people });
    const { result } = renderHook(() => useEventData(), { wrapper: wrapper(server) });
    await new Promise((r) => setTimeout(r, 20));
    expect(result.current.events).toEqual([]);
    expect(server.calls.filter((c) => c.operation === 'GetEvents')).toEqual([]);
  });

  it.each([
    ['the first page', {}, { limit: 20, offset: 0 }],
    ['a window, as ISO texts', { startDate: new Date('2026-03-01T00:00:00Z'), endDate: new Date('2026-03-31T23:59:59Z') },
      { limit: 20, offset: 0, startDate: '2026-03-01T00:00:00.000Z', endDate: '2026-03-31T23:59:59.000Z' }],
    ['everything at once', { isUnlimited: true }, {}],
  ] as const)('sends %s', async (_what, options, variables) => {
    const server = fakeServer({ getEvents: () => [], getUsers: people });
    const { result } = renderHook(() => useEventData(options), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(server.calls.filter((c) => c.operation === 'GetEvents').map((c) => c.variables)).toEqual([variables]);
  });

  it('keeps only the events that name the user, with their people resolved, and finds one by id or room', async () => {
    const server = fakeServer({
      getEvents: () => [
        event('mine', Date.now() + HOUR, HOUR, { meet: { __typename: 'Meetingroom', id: 'room' } }),
        event('invited', Date.now() + HOUR, HOUR, { author: { __typename: 'User', id: ALEX }, usersInvited: [{ __typename: 'User', id: ME }] }),
        event('others', Date.now() + HOUR, HOUR, { author: { __typename: 'User', id: ALEX } }),
      ],
      getUsers: people,
    });
    const byId = renderHook(() => useEventData({ eventId: 'invited' }), { wrapper: wrapper(server) });
    await waitFor(() => expect(byId.result.current.events.map((e) => e.id)).toEqual(['mine', 'invited']));
    await waitFor(() => expect(byId.result.current.event?.author?.firstname).toBe('Alex'));
    expect(byId.result.current.isAuthor).toBe(false);

    const byRoom = renderHook(() => useEventData({ meetId: 'room' }), { wrapper: wrapper(server) });
    await waitFor(() => expect(byRoom.result.current.event?.id).toBe('mine'));
    expect(byRoom.result.current.isAuthor).toBe(true);
    const hidden = renderHook(() => useEventData({ eventId: 'others' }), { wrapper: wrapper(server) });
    await waitFor(() => expect(hidden.result.current.events).toHaveLength(2));
    expect(hidden.result.current.event).toBeUndefined();
  });

  it('gives the next occurrences only, when asked, and a window otherwise', async () => {
    const daily = event('daily', Date.now() - 100 * 24 * HOUR + HOUR, 30 * MIN, { recurring: 'Daily' });
    const server = fakeServer({ getEvents: () => [daily], getUsers: people });
    const next = renderHook(() => useEventData({ nextRecurringOnly: true }), { wrapper: wrapper(server) });
    await waitFor(() => expect(next.result.current.events).toHaveLength(1));
    expect(new Date(next.result.current.events[0].startDate!).getTime()).toBeGreaterThan(Date.now());

    const now = new Date();
    const from = new Date(now.getFullYear(), now.getMonth(), now.getDate());
    const to = new Date(from.getTime() + 7 * 24 * HOUR - 1);
    const week = renderHook(() => useEventData({ startDate: from, endDate: to }), { wrapper: wrapper(server) });
    await waitFor(() => expect(week.result.current.events).toHaveLength(7));
  });
});

describe('more pages', () => {
  it('adds pages after the loaded events with the same window until one holds fewer than 20', async () => {
    const window = { startDate: new Date('2026-03-01T00:00:00Z'), endDate: new Date(Date.now() + 90 * 24 * HOUR) };
    const endDate = window.endDate.toISOString();
    const server = fakeServer({
      getEvents: (v) => (v.offset === 0 ? page(0, 20) : v.offset === 20 ? page(20, 20) : page(40, 3)),
      getUsers: people,
    });
    const { result } = renderHook(() => useEventData(window), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.hasMore).toBe(true));

    let added: boolean | undefined;
    await act(async () => {
      added = await result.current.loadMoreEvents();
    });
    expect(added).toBe(true);
    await waitFor(() => expect(result.current.events).toHaveLength(40));
    expect(result.current.hasMore).toBe(true);
    await act(async () => {
      added = await result.current.loadMoreEvents();
    });
    expect(added).toBe(true);
    await waitFor(() => expect(result.current.events).toHaveLength(43));
    expect(result.current.hasMore).toBe(false);
    expect(result.current.events.map((e) => e.id)).toEqual(page(0, 43).map((e) => e.id));

    await act(async () => {
      added = await result.current.loadMoreEvents();
    });
    expect(added).toBe(false);
    const asked = server.calls.filter((c) => c.operation === 'GetEvents').map((c) => c.variables);
    expect(asked).toEqual([
      { limit: 20, offset: 0, startDate: '2026-03-01T00:00:00.000Z', endDate },
      { limit: 20, offset: 20, startDate: '2026-03-01T00:00:00.000Z', endDate },
      { limit: 20, offset: 40, startDate: '2026-03-01T00:00:00.000Z', endDate },
    ]);
  });

  it('has nothing more after a short first page, and stops at an empty page or a failure', async () => {
    const short = fakeServer({ getEvents: () => page(0, 5), getUsers: people });
    const first = renderHook(() => useEventData(), { wrapper: wrapper(short) });
    await waitFor(() => expect(first.result.current.events).toHaveLength(5));
    expect(first.result.current.hasMore).toBe(false);
    expect(await first.result.current.loadMoreEvents()).toBe(false);

    for (const answer of [() => [], () => new Error('Server down')]) {
      const server = fakeServer({ getEvents: (v) => (v.offset === 0 ? page(0, 20) : answer()), getUsers: people });
      const { result } = renderHook(() => useEventData(), { wrapper: wrapper(server) });
      await waitFor(() => expect(result.current.hasMore).toBe(true));
      const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
      let added: boolean | undefined;
      await act(async () => {
        added = await result.current.loadMoreEvents();
      });
      errors.mockRestore();
      expect(added).toBe(false);
      expect(result.current.events).toHaveLength(20);
    }
  });

  it('loads one page at a time, and none before the first has come', async () => {
    const server = fakeServer({ getEvents: (v) => page(v.offset as number, 20), getUsers: people });
    const gate = server.hold('GetEvents');
    const { result } = renderHook(() => useEventData(), { wrapper: wrapper(server) });
    expect(await result.current.loadMoreEvents()).toBe(false);
    gate.release();
    await waitFor(() => expect(result.current.hasMore).toBe(true));

    const slow = server.hold('GetEvents');
    let first!: Promise<boolean>;
    act(() => {
      first = result.current.loadMoreEvents();
    });
    await waitFor(() => expect(result.current.loadingMore).toBe(true));
    expect(await result.current.loadMoreEvents()).toBe(false);
    slow.release();
    expect(await act(() => first)).toBe(true);
    expect(server.calls.filter((c) => c.operation === 'GetEvents')).toHaveLength(2);
  });
});

describe('the clock', () => {
  it('moves hints and running states along every 30 seconds without anything else happening', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    const start = Date.now();
    const server = fakeServer({
      getEvents: () => [
        event('soon', start + 61 * MIN, HOUR, { type: 'Meeting' }),
        event('starting', start + 20_000, HOUR, { type: 'meeting' }),
      ],
      getUsers: people,
    });
    const { result } = renderHook(() => useEventData(), { wrapper: wrapper(server) });
    // The page's own timers run as usual; only the clock's interval and the time are the test's.
    for (let i = 0; i < 100 && result.current.meetings.length < 2; i++) await act(() => new Promise((r) => setTimeout(r, 10)));
    const fields = () => result.current.meetings.map((m) => [m.id, m._timeHint, m._isNow]);
    expect(fields()).toEqual([['starting', null, false], ['soon', null, false]]);

    act(() => vi.advanceTimersByTime(EVENT_CLOCK_MS));
    expect(fields()).toEqual([['starting', null, true], ['soon', null, false]]);
    act(() => vi.advanceTimersByTime(EVENT_CLOCK_MS));
    expect(fields()).toEqual([['starting', null, true], ['soon', 'in 60 min', false]]);
  });
});

describe('one event', () => {
  it('is asked for by id or by room, never without either or without the user cookie', async () => {
    const server = fakeServer({
      getEvent: (v) => event(String(v.id ?? 'by-room'), Date.now(), HOUR, { author: { __typename: 'User', id: ALEX } }),
      getUsers: people,
    });
    const none = renderHook(() => useEventDataUnique({}), { wrapper: wrapper(server) });
    const byId = renderHook(() => useEventDataUnique({ eventId: 'x1' }), { wrapper: wrapper(server) });
    await waitFor(() => expect(byId.result.current.event?.author?.firstname).toBe('Alex'));
    const byRoom = renderHook(() => useEventDataUnique({ meetId: 'room' }), { wrapper: wrapper(server) });
    await waitFor(() => expect(byRoom.result.current.event?.id).toBe('by-room'));
    expect(none.result.current.event).toBeUndefined();
    signOut();
    renderHook(() => useEventDataUnique({ eventId: 'x2' }), { wrapper: wrapper(server) });
    await new Promise((r) => setTimeout(r, 20));
    expect(server.calls.filter((c) => c.operation === 'GetEvent').map((c) => c.variables)).toEqual([{ id: 'x1' }, { meet: 'room' }]);
  });
});
