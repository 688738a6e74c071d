import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import type { WebsocketProvider } from 'y-websocket';
import { CLOSE_CODES } from '../utils/close-codes';
import { fakeServer, fullUser, ME, signIn, signOut, wrapper } from './users/workspace-fixture';
import { LOAD_TIMEOUT_MS, useYjsProvider } from './use-yjs-provider';

/** Stands in for the y-websocket provider: records how it was opened and lets a test fire its events. */
class FakeProvider {
  handlers = new Map<string, ((arg: unknown) => void)[]>();
  destroyed = false;
  constructor(
    readonly url: string,
    readonly room: string,
    readonly doc: Y.Doc,
    readonly token: string,
  ) {}
  on(event: string, fn: (arg: unknown) => void) {
    this.handlers.set(event, [...(this.handlers.get(event) ?? []), fn]);
  }
  emit(event: string, arg: unknown) {
    for (const fn of this.handlers.get(event) ?? []) fn(arg);
  }
  disconnect() {}
  destroy() {
    this.destroyed = true;
  }
}

const setToken = (value: string | null) => {
  document.cookie = value === null ? 'ws-access-token=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/' : `ws-access-token=${value}; path=/`;
};

function setup(room = 'room-1', refresh = vi.fn(() => Promise.resolve())) {
  const opened: FakeProvider[] = [];
  const createProvider = (url: string, r: string, doc: Y.Doc, token: string) => {
    const p = new FakeProvider(url, r, doc, token);
    opened.push(p);
    return p as unknown as WebsocketProvider;
  };
  const server = fakeServer({ getUser: () => fullUser(ME, 'Dana') });
  const hook = renderHook(() => useYjsProvider(room, { createProvider, refresh }), { wrapper: wrapper(server) });
  const latest = () => opened.at(-1)!;
  const connectAndSync = () =>
    act(() => {
      latest().emit('status', { status: 'connected' });
      latest().emit('sync', true);
    });
  return { ...hook, opened, latest, refresh, connectAndSync };
}

beforeEach(() => {
  signIn();
  setToken('tok%2B1');
});
afterEach(() => {
  signOut();
  setToken(null);
  vi.useRealTimers();
});

describe('useYjsProvider', () => {
  it('opens the room with the decoded token and counts as synced only on the server answer', async () => {
    const { result, opened, latest, connectAndSync } = setup();
    await waitFor(() => expect(opened).toHaveLength(1));
    expect(latest().room).toBe('room-1');
    expect(latest().url).toBe(`ws://${window.location.host}/collaboration`);
    expect(latest().token).toBe('tok+1');
    act(() => latest().emit('status', { status: 'connected' }));
    expect(result.current).toMatchObject({ isConnected: true, isSynced: false });
    act(() => latest().emit('sync', false));
    expect(result.current.isSynced).toBe(false);
    connectAndSync();
    expect(result.current).toMatchObject({ isConnected: true, isSynced: true, isEmpty: true, loadFailed: false });
    // The flag stays once set, also while the connection is down.
    act(() => latest().emit('status', { status: 'disconnected' }));
    expect(result.current).toMatchObject({ isConnected: false, isSynced: true });
  });

  it('reports a non-empty body as not empty', async () => {
    const { result, opened, latest } = setup();
    await waitFor(() => expect(opened).toHaveLength(1));
    act(() => {
      latest().doc.getXmlFragment('document-store').insert(0, [new Y.XmlText('stored')]);
      latest().emit('sync', true);
    });
    expect(result.current.isEmpty).toBe(false);
  });

  it('fails at once without a token cookie and opens nothing', async () => {
    setToken(null);
    const { result, opened } = setup();
    await waitFor(() => expect(result.current.loadFailed).toBe(true));
    expect(opened).toHaveLength(0);
  });

  it('opens nothing without a room', async () => {
    const { result, opened } = setup('');
    await waitFor(() => expect(result.current.user?.id).toBe(ME));
    expect(opened).toHaveLength(0);
    expect(result.current.loadFailed).toBe(false);
  });

  it('fails when no sync comes within the load timeout, and a retry opens a fresh document', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { result, opened, latest } = setup();
    await waitFor(() => expect(opened).toHaveLength(1));
    act(() => vi.advanceTimersByTime(LOAD_TIMEOUT_MS - 100));
    expect(result.current.loadFailed).toBe(false);
    // Nothing has answered when the time is up.
    act(() => vi.advanceTimersByTime(100));
    expect(result.current.loadFailed).toBe(true);
    const first = latest();
    vi.useRealTimers();
    act(() => result.current.retry());
    await waitFor(() => expect(opened).toHaveLength(2));
    expect(first.destroyed).toBe(true);
    expect(latest().doc).not.toBe(first.doc);
    expect(result.current).toMatchObject({ loadFailed: false, isSynced: false });
  });

  it.each([
    ['before the first sync', false],
    ['after the first sync', true],
  ])('shows the failure for a refusal %s', async (_when, syncedFirst) => {
    const { result, opened, latest, connectAndSync } = setup();
    await waitFor(() => expect(opened).toHaveLength(1));
    if (syncedFirst) connectAndSync();
    act(() => latest().emit('closed', { code: CLOSE_CODES.forbidden }));
    expect(result.current.loadFailed).toBe(true);
  });

  it('ignores a close that is not a refusal: the provider reconnects by itself', async () => {
    const { result, opened, latest, connectAndSync } = setup();
    await waitFor(() => expect(opened).toHaveLength(1));
    connectAndSync();
    act(() => latest().emit('closed', { code: 1006 }));
    expect(result.current.loadFailed).toBe(false);
  });

  it('renews the session once for a refused token and reconnects; a second refusal shows the failure', async () => {
    const refresh = vi.fn(() => {
      setToken('tok2');
      return Promise.resolve();
    });
    const { result, opened, latest } = setup('room-1', refresh);
    await waitFor(() => expect(opened).toHaveLength(1));
    act(() => latest().emit('closed', { code: CLOSE_CODES.unauthorized }));
    await waitFor(() => expect(opened).toHaveLength(2));
    expect(refresh).toHaveBeenCalledWith('tok%2B1');
    expect(latest().token).toBe('tok2');
    expect(result.current.loadFailed).toBe(false);
    act(() => latest().emit('closed', { code: CLOSE_CODES.unauthorized }));
    expect(result.current.loadFailed).toBe(true);
    expect(refresh).toHaveBeenCalledTimes(1);
  });

  it('shows the failure when the renewal itself fails', async () => {
    const refresh = vi.fn(() => Promise.reject(new Error('Invalid refresh token')));
    const { result, opened, latest } = setup('room-1', refresh);
    await waitFor(() => expect(opened).toHaveLength(1));
    act(() => latest().emit('closed', { code: CLOSE_CODES.unauthorized }));
    await waitFor(() => expect(result.current.loadFailed).toBe(true));
    expect(opened).toHaveLength(1);
  });
});
