import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ChatItemType } from '../../js/types';
import { GET_MESSAGES } from '../../js/graphql/messages';
import { removeMessageFromCache } from '../../utils/cache-update';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, user, wrapper, type FakeServer } from '../users/workspace-fixture';
import { AI_AUTHOR, useMessagesData } from './use-messages-data';

beforeEach(() => signIn());
afterEach(() => {
  signOut();
  vi.restoreAllMocks();
});

const PRIVAT = '5eed00000000000000000030';
const OTHER = '5eed00000000000000000031';
const T0 = Date.UTC(2026, 2, 1, 10, 0);
const at = (minute: number) => new Date(T0 + minute * 60_000).toISOString();

type Rec = Record<string, any>;
function message(id: string, minute: number, conversation = PRIVAT, extra: Rec = {}): Rec {
  return {
    __typename: 'Message', id, body: `text ${id}`, type: 'text', author: { __typename: 'User', id: minute % 2 ? ALEX : ME }, file: null,
    createdAt: at(minute), privat: { __typename: 'Privat', id: conversation }, project: null, task: null, meetingroom: null, entities: [],
    reactions: [], parent: null, replies: [], ...extra,
  };
}

/** A server holding each conversation's history, paged 20 at a time, newest first, by the cursor of the oldest message held. */
function historyServer(history: Record<string, Rec[]>, extra: Record<string, (v: Record<string, unknown>) => unknown> = {}) {
  const page = (v: Record<string, unknown>) => {
    const list = [...(history[String(v.privat)] ?? [])].sort((a, b) => b.createdAt.localeCompare(a.createdAt));
    const from = v.before ? list.findIndex((m) => m.id === v.before) + 1 : 0;
    return list.slice(from).filter((m) => !m.deletedAt).slice(0, 20);
  };
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getMessages: page,
    ...extra,
  });
}

const chat = (id = PRIVAT): ChatItemType => ({ id, type: 'private' });
const pageCalls = (server: FakeServer) => server.calls.filter((c) => c.operation === 'GetMessages').map((c) => c.variables);

describe('message history by pages', () => {
  it('loads older pages by a cursor, so messages deleted between pages skip nothing', async () => {
    const history = { [PRIVAT]: Array.from({ length: 45 }, (_, i) => message(`m${i}`, i)) };
    const server = historyServer(history);
    const { result } = renderHook(() => useMessagesData({ chat: chat() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.allMessages).toHaveLength(20));
    expect(result.current.hasMore).toBe(true);

    // Three loaded messages are deleted, on the server and through the cache remover, before the next page.
    for (const id of ['m25', 'm30', 'm44']) {
      history[PRIVAT].find((m) => m.id === id)!.deletedAt = at(99);
      removeMessageFromCache(server.client, id);
    }
    let added = false;
    await act(async () => {
      added = await result.current.fetchMoreMessages();
    });
    expect(added).toBe(true);
    expect(pageCalls(server).at(-1)).toEqual({ privat: PRIVAT, before: 'm26' });
    await waitFor(() =>
      expect(result.current.allMessages.map((m) => m.id)).toEqual(
        Array.from({ length: 45 }, (_, i) => `m${44 - i}`).filter((id) => !['m25', 'm30', 'm44'].includes(id)).slice(0, 37),
      ),
    );
    expect(result.current.hasMore).toBe(true);

    await act(async () => {
      added = await result.current.fetchMoreMessages();
    });
    // Every message that was never deleted arrived once, in order.
    await waitFor(() =>
      expect(result.current.allMessages.map((m) => m.id)).toEqual(
        Array.from({ length: 45 }, (_, i) => `m${44 - i}`).filter((id) => !['m25', 'm30', 'm44'].includes(id)),
      ),
    );
    expect(result.current.hasMore).toBe(false);
    expect(added).toBe(true);
  });

  it('exactly 20 messages: more may exist after the first page; the next fetch finds none', async () => {
    const server = historyServer({ [PRIVAT]: Array.from({ length: 20 }, (_, i) => message(`m${i}`, i)) });
    const { result } = renderHook(() => useMessagesData({ chat: chat() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.allMessages).toHaveLength(20));
    expect(result.current.hasMore).toBe(true);
    let added = true;
    await act(async () => {
      added = await result.current.fetchMoreMessages();
    });
    expect(added).toBe(false);
    expect(result.current.hasMore).toBe(false);
    expect(result.current.normalizedMessages.map((m) => m.id).slice(0, 2)).toEqual(['m0', 'm1']);
  });

  it('fewer than 20 messages: nothing more to load', async () => {
    const server = historyServer({ [PRIVAT]: [message('m0', 0)] });
    const { result } = renderHook(() => useMessagesData({ chat: chat() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.allMessages).toHaveLength(1));
    // The page's end is known once its answer has settled, which may be a render after the rows.
    await waitFor(() => expect(result.current.hasMore).toBe(false));
  });

  it('an older page that answers after a switch of conversation is dropped, and the new conversation is untouched', async () => {
    const history = {
      [PRIVAT]: Array.from({ length: 25 }, (_, i) => message(`m${i}`, i)),
      [OTHER]: Array.from({ length: 22 }, (_, i) => message(`o${i}`, i, OTHER)),
    };
    const server = historyServer(history);
    const { result, rerender } = renderHook(({ c }) => useMessagesData({ chat: c }), { wrapper: wrapper(server), initialProps: { c: chat() } });
    await waitFor(() => expect(result.current.allMessages).toHaveLength(20));

    const held = server.hold('GetMessages');
    let pending!: Promise<boolean>;
    act(() => {
      pending = result.current.fetchMoreMessages();
    });
    await waitFor(() => expect(result.current.isFetchingMore).toBe(true));
    rerender({ c: chat(OTHER) });
    held.release();
    await act(async () => {
      expect(await pending).toBe(false);
    });
    await waitFor(() => expect(result.current.allMessages.map((m) => m.id)[0]).toBe('o21'));
    expect(result.current.allMessages).toHaveLength(20);
    expect(result.current.hasMore).toBe(true);
    expect(result.current.isFetchingMore).toBe(false);
    // The first conversation's list kept its first page only.
    const kept = server.client.readQuery<{ getMessages: Rec[] }>({ query: GET_MESSAGES, variables: { privat: PRIVAT } });
    expect(kept?.getMessages).toHaveLength(20);
  });

  it('a failing older page ends paging for the conversation', async () => {
    let fail = false;
    const history = { [PRIVAT]: Array.from({ length: 25 }, (_, i) => message(`m${i}`, i)) };
    const server = historyServer(history, {
      getMessages: () => {
        if (fail) return new Error('Network hiccup');
        const list = [...history[PRIVAT]].reverse();
        return list.slice(0, 20);
      },
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { result } = renderHook(() => useMessagesData({ chat: chat() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.hasMore).toBe(true));
    fail = true;
    let added = true;
    await act(async () => {
      added = await result.current.fetchMoreMessages();
    });
    expect(added).toBe(false);
    expect(result.current.hasMore).toBe(false);
    expect(result.current.isFetchingMore).toBe(false);
  });
});

describe('what a conversation shows', () => {
  it('resolves authors to members, hides notices by type, and keeps replies out of the rows', async () => {
    const server = historyServer({
      [PRIVAT]: [
        message('m0', 0),
        message('m1', 1, PRIVAT, { type: 'reacted', body: 'reacted 👍' }),
        message('m2', 2, PRIVAT, { body: 'reacted to the outage at once' }),
        message('m3', 3, PRIVAT, { parent: { __typename: 'Message', id: 'm0', body: 'text m0', author: { __typename: 'User', id: ME } } }),
        message('m4', 4, PRIVAT, { type: 'videoactivity' }),
      ],
    });
    const { result, rerender } = renderHook(({ activity }) => useMessagesData({ chat: chat(), activity }), {
      wrapper: wrapper(server),
      initialProps: { activity: false },
    });
    await waitFor(() => expect(result.current.allMessages.map((m) => m.id)).toEqual(['m3', 'm2', 'm0']));
    expect(result.current.allMessages[1].author).toMatchObject({ id: ME, firstname: 'Dana' });
    expect(result.current.allMessages[0].parent?.author).toMatchObject({ firstname: 'Dana' });
    expect(result.current.normalizedMessages.map((m) => m.id)).toEqual(['m0', 'm2']);
    const first = result.current.allMessages[2];
    rerender({ activity: false });
    expect(result.current.allMessages[2]).toBe(first);
    rerender({ activity: true });
    expect(result.current.allMessages.map((m) => m.id)).toEqual(['m4', 'm3', 'm2', 'm0']);
  });

  it('an AI conversation comes from its own list, never pages, and its answers are the assistant\'s', async () => {
    const server = historyServer({}, {
      getAiMessages: () => [
        { __typename: 'MessageAI', id: 'q', body: 'Question', type: 'user', createdAt: at(1), spaceId: null, category: null, itemId: null, action: null },
        { __typename: 'MessageAI', id: 'a', body: 'Answer', type: 'ai', createdAt: at(2), spaceId: null, category: null, itemId: null, action: null },
      ],
    });
    const { result } = renderHook(() => useMessagesData({ chat: { id: 'c1', type: 'ai' } }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.allMessages.map((m) => m.id)).toEqual(['a', 'q']));
    expect(result.current.allMessages[0].author).toEqual(AI_AUTHOR);
    await waitFor(() => expect(result.current.allMessages[1].author).toMatchObject({ id: ME, firstname: 'Dana' }));
    expect(result.current.hasMore).toBe(false);
    let added = true;
    await act(async () => {
      added = await result.current.fetchMoreMessages();
    });
    expect(added).toBe(false);
    expect(pageCalls(server)).toEqual([]);
  });

  it('keeps each unchanged message the same object across a page load; an edited one becomes a new object', async () => {
    const history = { [PRIVAT]: Array.from({ length: 30 }, (_, i) => message(`m${i}`, i)) };
    const server = historyServer(history);
    const { result } = renderHook(() => useMessagesData({ chat: chat() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.allMessages).toHaveLength(20));
    const byId = (list: readonly { id?: string | null }[]) => new Map(list.map((m) => [m.id, m]));
    const shown = byId(result.current.allMessages);
    const rows = byId(result.current.normalizedMessages);

    await act(async () => {
      await result.current.fetchMoreMessages();
    });
    await waitFor(() => expect(result.current.allMessages).toHaveLength(30));
    for (const [id, m] of shown) expect(byId(result.current.allMessages).get(id)).toBe(m);
    for (const [id, m] of rows) expect(byId(result.current.normalizedMessages).get(id)).toBe(m);

    const before = byId(result.current.allMessages);
    act(() => {
      server.client.cache.modify({ id: server.client.cache.identify({ __typename: 'Message', id: 'm25' }), fields: { body: () => 'edited' } });
    });
    await waitFor(() => expect(byId(result.current.allMessages).get('m25')).toMatchObject({ body: 'edited', author: { firstname: 'Alex' } }));
    const after = byId(result.current.allMessages);
    expect(after.get('m25')).not.toBe(before.get('m25'));
    for (const [id, m] of before) if (id !== 'm25') expect(after.get(id)).toBe(m);
  });

  it('asks nothing when skipped or signed out', async () => {
    const server = historyServer({ [PRIVAT]: [message('m0', 0)] });
    renderHook(() => useMessagesData({ chat: chat(), skip: true }), { wrapper: wrapper(server) });
    signOut();
    renderHook(() => useMessagesData({ chat: chat() }), { wrapper: wrapper(server) });
    await act(async () => {});
    expect(pageCalls(server)).toEqual([]);
  });
});
