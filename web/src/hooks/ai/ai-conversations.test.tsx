import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';

const tracked = vi.hoisted(() => [] as Array<[string, Record<string, unknown>]>);
vi.mock('../../utils/tracking/tracker', () => ({ track: (name: string, props: Record<string, unknown>) => tracked.push([name, props]) }));

import { useDashboardStore } from '../../components/stores/dashboard-state';
import { GET_AI_CONVERSATIONS, GET_AI_MESSAGES } from '../../js/graphql/lists';
import type { ConversationAi, MessageAI } from '../../js/types';
import { updateMessageAICache } from '../../utils/cache-update';
import { fakeServer, signIn, signOut, wrapper, type FakeServer } from '../users/workspace-fixture';
import { useAiConversationDelete } from './use-ai-conversation-delete';
import { useAiConversationsCreate } from './use-ai-conversations-create';
import { useAiMessagesCreate } from './use-ai-messages-create';

type Rec = Record<string, any>;

const OLD = 'c0000000000000000000000a';
const OTHER = 'c0000000000000000000000b';
const NEW = 'c0000000000000000000000c';
const conversation = (id: string, extra: Rec = {}): ConversationAi => ({
  __typename: 'ConversationAi', id, name: null, type: 'basic', createdAt: '2026-01-01T00:00:00.000Z', lastMessage: null, ...extra,
});
const message = (id: string, body: string, extra: Rec = {}): MessageAI => ({
  __typename: 'MessageAI', id, body, type: 'user', createdAt: '2026-01-02T00:00:00.000Z', spaceId: null, category: null, itemId: null, action: null, ...extra,
});

beforeEach(() => {
  signIn();
  tracked.length = 0;
  useDashboardStore.setState({ chatId: 'some-chat', pendingAiMessage: undefined, pendingAiChatId: undefined });
});
afterEach(() => signOut());

/** A server with two conversations of one message each; `saved` collects what SetAiMessage stored. */
function assistant(handlers: Rec = {}) {
  const saved: MessageAI[] = [];
  const server = fakeServer({
    getAiConversations: () => [conversation(OLD), conversation(OTHER)],
    getAiMessages: (v) => [message(`m-${v.aiconversation}`, `hello ${v.aiconversation}`)],
    setAiConversation: (v) => conversation(NEW, { type: v.type }),
    setAiMessage: (v) => {
      const m = message(`s${saved.length}`.padEnd(24, '0'), String(v.body), { type: v.type, createdAt: '2026-02-01T00:00:00.000Z', spaceId: v.spaceId ?? null, category: v.category ?? null });
      saved.push(m);
      return m;
    },
    delAiConversation: (v) => conversation(String(v.id)),
    ...handlers,
  });
  return { server, saved };
}

async function loaded(server: FakeServer) {
  await server.client.query({ query: GET_AI_CONVERSATIONS });
  for (const id of [OLD, OTHER]) await server.client.query({ query: GET_AI_MESSAGES, variables: { aiconversation: id } });
}
const conversations = (server: FakeServer) =>
  server.client.readQuery<{ getAiConversations: ConversationAi[] }>({ query: GET_AI_CONVERSATIONS })?.getAiConversations ?? null;
const messages = (server: FakeServer, id: string) =>
  // What the screens show: optimistic answers included.
  server.client.readQuery<{ getAiMessages: MessageAI[] }>({ query: GET_AI_MESSAGES, variables: { aiconversation: id } }, true)?.getAiMessages ?? null;

describe('creating a conversation', () => {
  it('puts it first, opens it in the full-page chat with an empty history and hands it the first question', async () => {
    const { server } = assistant();
    await loaded(server);
    const { result } = renderHook(() => useAiConversationsCreate(), { wrapper: wrapper(server) });
    await act(async () => {
      await result.current.setAiConversation({ variables: { type: 'other' }, pendingMessage: 'What changed?' });
    });
    expect(server.calls.filter((c) => c.operation === 'SetAiConversation').map((c) => c.variables)).toEqual([{ type: 'basic' }]);
    expect(conversations(server)?.map((c) => c.id)).toEqual([NEW, OLD, OTHER]);
    // Opens without asking the server for its messages.
    expect(messages(server, NEW)).toEqual([]);
    expect(server.calls.some((c) => c.operation === 'GetAiMessages' && c.variables.aiconversation === NEW)).toBe(false);
    expect(useDashboardStore.getState()).toMatchObject({ pendingAiMessage: 'What changed?', pendingAiChatId: NEW, chatId: undefined });
    expect(server.location).toEqual({ pathname: `/chats/${NEW}`, search: '?type=ai' });
    expect(tracked).toEqual([['ai_conversation_created', { type: 'basic' }]]);
  });

  it('with onCreated opens it in place: the page stays and the drawer keeps its chat', async () => {
    const { server } = assistant();
    const { result } = renderHook(() => useAiConversationsCreate(), { wrapper: wrapper(server, '/overview') });
    const onCreated = vi.fn();
    await act(async () => {
      await result.current.setAiConversation({ onCreated });
    });
    expect(onCreated).toHaveBeenCalledWith(NEW);
    expect(server.location.pathname).toBe('/overview');
    expect(useDashboardStore.getState()).toMatchObject({ chatId: 'some-chat', pendingAiMessage: undefined, pendingAiChatId: NEW });
  });

  it('a refused creation opens nothing and hands no question on', async () => {
    const { server } = assistant({ setAiConversation: () => new Error('Too many conversations') });
    await loaded(server);
    const { result } = renderHook(() => useAiConversationsCreate(), { wrapper: wrapper(server, '/overview') });
    await act(async () => {
      await result.current.setAiConversation({ pendingMessage: 'Hi' }).catch(() => undefined);
    });
    expect(conversations(server)?.map((c) => c.id)).toEqual([OLD, OTHER]);
    expect(useDashboardStore.getState().pendingAiChatId).toBeUndefined();
    expect(server.location.pathname).toBe('/overview');
    expect(tracked).toEqual([]);
  });
});

describe('saving a message', () => {
  it('shows the question first at once under a client id, then the server copy once, and moves the conversation on', async () => {
    const { server } = assistant();
    await loaded(server);
    const { result } = renderHook(() => useAiMessagesCreate(OLD), { wrapper: wrapper(server) });
    const hold = server.hold('SetAiMessage');
    const variables = { aiconversation: OLD, body: 'What is late?', type: 'user', spaceId: 'space-1', category: 'tasks' };
    let done!: Promise<unknown>;
    const before = Math.floor(Date.now() / 1000);
    act(() => {
      done = result.current.setAiMessage({ variables });
    });
    await waitFor(() => expect(messages(server, OLD)?.[0]?.body).toBe('What is late?'));
    const shown = messages(server, OLD)![0];
    expect(shown.id).toMatch(/^[0-9a-f]{24}$/);
    expect(parseInt(shown.id.slice(0, 8), 16)).toBeGreaterThanOrEqual(before);
    expect(shown).toMatchObject({ type: 'user', spaceId: 'space-1', category: 'tasks', itemId: null, action: null });
    // Another conversation's history is left alone.
    expect(messages(server, OTHER)?.map((m) => m.id)).toEqual([`m-${OTHER}`]);

    hold.release();
    await act(() => done);
    expect(messages(server, OLD)?.map((m) => m.body)).toEqual(['What is late?', `hello ${OLD}`]);
    expect(messages(server, OLD)?.[0].id).toBe('s0'.padEnd(24, '0'));
    expect(conversations(server)?.find((c) => c.id === OLD)?.lastMessage).toBe('2026-02-01T00:00:00.000Z');
    expect(tracked).toEqual([['ai_message_sent', variables]]);
  });

  it('a message already listed is not listed twice', async () => {
    const { server } = assistant();
    await loaded(server);
    const m = message('d'.repeat(24), 'Once', { createdAt: '2026-03-01T00:00:00.000Z' });
    updateMessageAICache(server.client, m, OLD);
    updateMessageAICache(server.client, m, OLD);
    expect(messages(server, OLD)?.map((x) => x.id)).toEqual(['d'.repeat(24), `m-${OLD}`]);
  });

  it('a question whose save answers after the preview has come stays below it', async () => {
    const { server } = assistant();
    await loaded(server);
    const { result } = renderHook(() => useAiMessagesCreate(OLD), { wrapper: wrapper(server) });
    const hold = server.hold('SetAiMessage');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.setAiMessage({ variables: { aiconversation: OLD, body: 'Late save', type: 'user' } });
      result.current.setPreviewMessage('');
    });
    hold.release();
    await act(() => done);
    expect(messages(server, OLD)?.map((m) => m.id)).toEqual(['preview', 's0'.padEnd(24, '0'), `m-${OLD}`]);
  });

  it("the answer's preview lives only in its own conversation's list: set first, updated, cleared", async () => {
    const { server } = assistant();
    await loaded(server);
    const { result } = renderHook(() => ({ a: useAiMessagesCreate(OLD), b: useAiMessagesCreate(OTHER) }), { wrapper: wrapper(server) });
    act(() => {
      result.current.a.setPreviewMessage('');
      result.current.b.setPreviewMessage('other');
      result.current.a.updatePreviewMessage('Half an ans');
    });
    expect(messages(server, OLD)?.map((m) => [m.id, m.type, m.body])).toEqual([['preview', 'ai', 'Half an ans'], [`m-${OLD}`, 'user', `hello ${OLD}`]]);
    expect(messages(server, OLD)?.[0]).toMatchObject({ spaceId: null, category: null, itemId: null, action: null });
    expect(messages(server, OTHER)?.[0]).toMatchObject({ id: 'preview', body: 'other' });
    act(() => result.current.a.clearPreviewMessage());
    expect(messages(server, OLD)?.map((m) => m.id)).toEqual([`m-${OLD}`]);
    expect(messages(server, OTHER)?.map((m) => m.id)).toEqual(['preview', `m-${OTHER}`]);
  });
});

describe('deleting a conversation', () => {
  it('takes it out of the cached list once the server agrees', async () => {
    const { server } = assistant();
    await loaded(server);
    const { result } = renderHook(() => useAiConversationDelete(), { wrapper: wrapper(server) });
    await act(async () => {
      await result.current.deleteAiConversation({ variables: { id: OLD } });
    });
    expect(conversations(server)?.map((c) => c.id)).toEqual([OTHER]);
    expect(tracked).toEqual([['ai_conversation_deleted', { id: OLD }]]);
  });
});
