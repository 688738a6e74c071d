import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { GET_PRIVATS } from '../../js/graphql/lists';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, space, user, wrapper } from '../users/workspace-fixture';
import { usePrivatsData } from '../privats/use-privats-data';
import { useChatData } from './use-chat-data';
import { useChatLastViewed } from './use-chat-last-viewed';

const recount = vi.hoisted(() => ({ recountNow: vi.fn() }));
vi.mock('../subscriptions/unread-recount', async (original) => ({ ...(await original<object>()), ...recount }));

beforeEach(() => {
  signIn();
  recount.recountNow.mockClear();
});
afterEach(() => signOut());

const SAM = '5eed0000000000000000000c';
const ENG = '5eed00000000000000000020';
const PERSONAL = '5eed00000000000000000022';
const at = (minute: number) => new Date(Date.UTC(2026, 2, 1, 10, minute)).toISOString();

const privat = (id: string, others: string[], lastMessage: string, unread = 0) => ({
  __typename: 'Privat', id, name: `With ${others.join(',')}`, logo: null, lastMessage, updated: null, unread,
  users: [ME, ...others].map((u) => ({ __typename: 'User', id: u })),
});
const chatTask = (id: string, createdAt: string, lastMessage: string) => ({
  __typename: 'Task', id, idCode: '1', name: `Task ${id}`, color: null, cover: null, positionSection: 1, positionDuedate: 1, positionAsignee: 1,
  userPosition: 0, updatedAt: createdAt, deadline: null, parentTask: null, sprint: null, tags: [], priority: null,
  stateProject: { __typename: 'StateProject', id: 's1', icon: 100, value: 'To do' }, files: [], users: [], followers: [],
  project: { __typename: 'Project', id: ENG }, completedAt: null, recurrentFrequency: null, recurrentAmount: null, createdAt, unread: 0,
  isTemplate: false, deletedAt: null, length: { __typename: 'Length', minutes: 0, hours: 0, days: 0, weeks: 0 }, logo: null,
  trackingTimes: [], lastMessage, updated: null,
});

function workspace(overrides: Record<string, (v: Record<string, unknown>) => unknown> = {}) {
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex'), user(SAM, 'Sam')],
    getProjects: () => [space(ENG, 'Engineering', [ME, ALEX], { lastMessage: at(30), unread: 2 }), space(PERSONAL, 'Mine', [ME], { isPersonal: true, lastMessage: at(59) })],
    getPrivats: () => [privat('p-alex', [ALEX], at(10), 3), privat('p-sam', [SAM], at(50))],
    getTasksNew: () => [chatTask('t1', at(1), at(40)), chatTask('t2', at(2), at(2))],
    getAiConversations: () => [{ __typename: 'ConversationAi', id: 'ai1', name: 'Notes', type: 'chat', createdAt: at(3), lastMessage: at(20) }],
    getMeetingrooms: () => [{ __typename: 'Meetingroom', id: 'r1', name: 'Sync', author: { __typename: 'User', id: ME }, lastMessage: at(5), updated: null, unread: 0, createdAt: at(0), updatedAt: at(0) }],
    ...overrides,
  });
}

describe('useChatData', () => {
  it('merges the five lists newest first, with the raw records and the asked-for entry', async () => {
    const server = workspace();
    const { result, rerender } = renderHook(() => useChatData('t1'), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.loading).toBe(false));
    await waitFor(() => expect(result.current.allChats).toHaveLength(6));
    expect(result.current.allChats.map((c) => c.id)).toEqual(['p-sam', 't1', ENG, 'ai1', 'p-alex', 'r1']);
    expect(result.current.allChats.find((c) => c.id === 't1')?.project).toMatchObject({ id: ENG, name: 'Engineering' });
    expect(result.current.chat).toMatchObject({ id: 't1', type: 'task' });
    // The personal space and the task without a chat are still among the raw records.
    expect(result.current.allRawChats.map((r) => r.id)).toEqual(['p-alex', 'p-sam', PERSONAL, ENG, 't1', 't2', 'ai1', 'r1']);

    const before = result.current.allChats;
    rerender();
    expect(result.current.allChats).toBe(before);
  });

  it('a list that fails leaves the other kinds listed', async () => {
    const server = workspace({ getPrivats: () => new Error('boom') });
    const { result } = renderHook(() => useChatData(), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.loading).toBe(false));
    await waitFor(() => expect(result.current.allChats.map((c) => c.type)).toEqual(['task', 'space', 'ai', 'meetingroom']));
  });
});

describe('usePrivatsData', () => {
  it('finds the private conversation shared with a person, and none for a stranger or no one', async () => {
    const server = workspace();
    const { result } = renderHook(() => usePrivatsData(), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.privats).toHaveLength(2));
    await waitFor(() => expect(result.current.getPrivatIdByUserId(SAM)).toBe('p-sam'));
    expect(result.current.getPrivatIdByUserId('5eed00000000000000000fff')).toBeUndefined();
    expect(result.current.getPrivatIdByUserId(undefined)).toBeUndefined();
  });
});

describe('read marks', () => {
  const unreadOf = (server: ReturnType<typeof workspace>, id: string, optimistic = true) =>
    server.client.readQuery<{ getPrivats: { id: string; unread: number }[] }>({ query: GET_PRIVATS }, optimistic)?.getPrivats.find((p) => p.id === id)?.unread;

  it('clear the unread count at once and recount the total at once, on the optimistic zero and on the answer', async () => {
    const server = workspace({ lastViewed: () => true });
    const held = server.hold('LastViewed');
    await server.client.query({ query: GET_PRIVATS });
    const { result } = renderHook(() => useChatLastViewed(), { wrapper: wrapper(server) });
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.lastViewed({ privat: 'p-alex' });
    });
    expect(unreadOf(server, 'p-alex')).toBe(0);
    expect(recount.recountNow).toHaveBeenCalledTimes(1);
    expect(recount.recountNow).toHaveBeenCalledWith(server.client);
    held.release();
    await act(async () => {
      await done;
    });
    expect(recount.recountNow).toHaveBeenCalledTimes(2);
    expect(unreadOf(server, 'p-alex', false)).toBe(0);
    expect(server.calls.find((c) => c.operation === 'LastViewed')?.variables).toEqual({ privat: 'p-alex' });
  });

  it('a refused read mark gives the count back', async () => {
    const server = workspace({ lastViewed: () => new Error('Wrong conversation') });
    await server.client.query({ query: GET_PRIVATS });
    const { result } = renderHook(() => useChatLastViewed(), { wrapper: wrapper(server) });
    await act(async () => {
      await result.current.lastViewed({ privat: 'p-alex' });
    });
    expect(unreadOf(server, 'p-alex')).toBe(3);
    // The total is counted again without the rolled-back zero.
    expect(recount.recountNow).toHaveBeenCalledTimes(2);
  });
});
