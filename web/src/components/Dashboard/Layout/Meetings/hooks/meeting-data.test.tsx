import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';

const tracked = vi.hoisted(() => [] as Array<[string, Record<string, unknown>]>);
vi.mock('../../../../../utils/tracking/tracker', () => ({ track: (name: string, props: Record<string, unknown>) => tracked.push([name, props]) }));

import { GET_MEETINGROOMS, GET_VIDEOCALLS } from '../../../../../js/graphql/lists';
import { GET_USER, GET_USERS } from '../../../../../js/graphql/workspace';
import type { Videocall } from '../../../../../js/types';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, space, user, wrapper, type FakeServer } from '../../../../../hooks/users/workspace-fixture';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { useMeeting } from './use-meeting-data';
import { useEventMeeting } from './use-meeting-room';
import { videocall } from './meeting-fixture';

type Rec = Record<string, any>;

const room = (id: string, extra: Rec = {}) => ({
  __typename: 'Meetingroom', id, name: `Room ${id}`, author: { __typename: 'User', id: ME }, lastMessage: null, updated: null, unread: 0,
  createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z', ...extra,
});

function callServer(calls: Videocall[], handlers: Rec = {}) {
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getVideocalls: () => calls,
    getProjects: () => [space('s-personal', 'Me', [ME], { isPersonal: true }), space('s-eng', 'Engineering', [ME])],
    subVideocall: () => null,
    ...handlers,
  });
}

/** What the workspace's start-up puts in the cache: the user and the members. */
async function prefetched(server: FakeServer) {
  await server.client.query({ query: GET_USER });
  await server.client.query({ query: GET_USERS });
  return server;
}

const cachedCalls = (server: FakeServer) =>
  server.client.readQuery<{ getVideocalls: Videocall[] }>({ query: GET_VIDEOCALLS }, true)?.getVideocalls.map((c) => c.id) ?? null;

const initial = useMeetingStore.getState();

beforeEach(() => {
  signIn();
  tracked.length = 0;
  useMeetingStore.setState(initial, true);
});
afterEach(() => signOut());

describe('the calls of the side panel', () => {
  it('lists the direct calls with their people resolved, never a meeting room, never an empty call', async () => {
    const server = await prefetched(callServer([
      videocall('v1', { users: [ME, ALEX] }),
      videocall('v2', { meetingroom: 'r1', privat: null }),
      videocall('v3', { users: [] }),
    ]));
    const { result } = renderHook(() => useMeeting(), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.videocalls.map((c) => c.id)).toEqual(['v1']));
    await waitFor(() => expect(result.current.videocalls[0].users.map((u) => u.firstname)).toEqual(['Dana', 'Alex']));
  });

  it('follows the server: a call reported empty leaves the list and the cache', async () => {
    const server = callServer([videocall('v1', { users: [ME, ALEX] })]);
    const { result } = renderHook(() => useMeeting(), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.videocalls).toHaveLength(1));
    await waitFor(() => expect(server.push('subVideocall', videocall('v9', { users: [ALEX] }))).toBe(1));
    await waitFor(() => expect(result.current.videocalls.map((c) => c.id)).toEqual(['v9', 'v1']));
    act(() => void server.push('subVideocall', videocall('v1', { users: [] })));
    await waitFor(() => expect(result.current.videocalls.map((c) => c.id)).toEqual(['v9']));
    expect((server.client.cache.extract() as Rec)['Videocall:v1']).toBeUndefined();
  });

  it('opens one subscription however many components follow the calls, and closes it with the last', async () => {
    const server = callServer([]);
    const first = renderHook(() => useMeeting(), { wrapper: wrapper(server) });
    const second = renderHook(() => useMeeting(), { wrapper: wrapper(server) });
    await waitFor(() => expect(server.push('subVideocall', videocall('v1'))).toBe(1));
    expect(server.calls.filter((c) => c.operation === 'SubVideocall')).toHaveLength(1);
    first.unmount();
    expect(server.push('subVideocall', videocall('v1'))).toBe(1);
    second.unmount();
    expect(server.push('subVideocall', videocall('v1'))).toBe(0);
  });

  it('mirrors a change of the call in the store into the store, and leaves the store alone for another call', async () => {
    const server = callServer([]);
    useMeetingStore.setState({ videocall: videocall('v1'), status: 'live' });
    renderHook(() => useMeeting(), { wrapper: wrapper(server) });
    await waitFor(() => expect(server.push('subVideocall', videocall('v2', { shouldRecord: true }))).toBe(1));
    expect(useMeetingStore.getState()).toMatchObject({ isRecording: false, joinWithReport: false });

    act(() => void server.push('subVideocall', { ...videocall('v1', { shouldRecord: true, generateReport: true, ambientAnswers: true, name: 'Renamed' }), attendee: null }));
    expect(useMeetingStore.getState()).toMatchObject({ isRecording: true, joinWithReport: true, sessionMeetingAssistantEnabled: true });
    // This participant's own attendee stays when the payload has none.
    expect(useMeetingStore.getState().videocall).toMatchObject({ name: 'Renamed', attendee: { attendeeId: 'a-v1' } });
  });
});

describe('joining, leaving and updating', () => {
  it('a member joins with an optimistic call and the result is written into the call list', async () => {
    const server = await prefetched(callServer([], { joinVideocall: (v: Rec) => videocall('v1', { privat: v.privat, users: [ME] }) }));
    await server.client.query({ query: GET_VIDEOCALLS });
    const held = server.hold('JoinVideocall');
    const { result } = renderHook(() => useMeeting(), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.loading).toBe(false));
    let joined: Promise<Videocall | null> | undefined;
    act(() => void (joined = result.current.joinVideocall({ privat: 'p1' })));
    // Before the server answers, the placeholder stands in.
    await waitFor(() => expect(cachedCalls(server)?.[0]).toMatch(/^temp-videocall-/));
    held.release();
    expect((await joined)?.attendee?.attendeeId).toBe('a-v1');
    expect(cachedCalls(server)).toEqual(['v1']);
  });

  it('a signed-out guest asks nothing about calls and its joins leave the cache unchanged', async () => {
    signOut();
    const server = callServer([], { joinVideocall: () => videocall('v1', { meetingroom: 'r1', privat: null, users: [] }) });
    const { result } = renderHook(() => useMeeting(), { wrapper: wrapper(server) });
    let joined: Videocall | null = null;
    await act(async () => {
      joined = await result.current.joinVideocall({ meetingroom: 'r1', externalUserName: 'Robin', invitation: 'i1' });
    });
    expect(joined!.id).toBe('v1');
    expect(server.calls.map((c) => c.operation)).toEqual(['JoinVideocall']);
    expect(server.calls[0].variables).toEqual({ meetingroom: 'r1', externalUserName: 'Robin', invitation: 'i1' });
    expect(server.client.cache.extract()).toEqual({});
  });

  it('leaving takes the user out of the cached call at once', async () => {
    const server = callServer([videocall('v1', { users: [ME, ALEX] })], { leaveVideocall: () => videocall('v1', { users: [ALEX] }) });
    await prefetched(server);
    await server.client.query({ query: GET_VIDEOCALLS });
    const held = server.hold('LeaveVideocall');
    const { result } = renderHook(() => useMeeting(), { wrapper: wrapper(server) });
    let left: Promise<unknown> | undefined;
    act(() => void (left = result.current.leaveVideocall('v1')));
    await waitFor(() => expect(result.current.videocalls[0]?.users.map((u) => u.id)).toEqual([ALEX]));
    held.release();
    await left;
    expect(result.current.videocalls[0].users.map((u) => u.id)).toEqual([ALEX]);
  });

  it('an update names the attendee of the call in the store and is mirrored into the store', async () => {
    signOut();
    const server = callServer([], { updateVideocall: (v: Rec) => videocall('v1', { generateReport: v.generateReport }) });
    useMeetingStore.setState({ videocall: videocall('v1'), status: 'live' });
    const { result } = renderHook(() => useMeeting(), { wrapper: wrapper(server) });
    await act(async () => void (await result.current.updateVideocall({ videocall: 'v1', generateReport: true })));
    expect(server.calls[0].variables).toEqual({ videocall: 'v1', generateReport: true, attendee: 'a-v1', joinToken: 't-v1' });
    expect(useMeetingStore.getState().joinWithReport).toBe(true);
  });
});

describe('instant meetings', () => {
  const rooms = (server: FakeServer) =>
    server.client.readQuery<{ getMeetingrooms: Rec[] }>({ query: GET_MEETINGROOMS }, true)?.getMeetingrooms.map((r) => r.id) ?? null;

  it.each([
    ['the space of the route', '/s-eng/meets', 's-eng'],
    ["the user's personal space without one", '/overview/meets', 's-personal'],
  ])('answers a new room at once, in %s, and puts it first once the server made it', async (_case, route, project) => {
    const server = callServer([], {
      getMeetingrooms: () => [room('old')],
      initiateMeetingroom: (v: Rec) => room(String(v.id), { name: 'Meeting with Dana' }),
    });
    await server.client.query({ query: GET_MEETINGROOMS });
    const held = server.hold('InitiateMeetingroom');
    const { result } = renderHook(() => useEventMeeting(), { wrapper: wrapper(server, route) });
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'GetProjects')).toBe(true));
    await waitFor(() => expect(result.current.joinMeeting()).toMatch(/^c[0-9a-z]{24}$/));
    const id = server.calls.find((c) => c.operation === 'InitiateMeetingroom')!.variables.id as string;
    expect(server.calls.find((c) => c.operation === 'InitiateMeetingroom')!.variables).toEqual({ id, project });
    expect(rooms(server)).toEqual([id, 'old']);
    expect(tracked).toEqual([]);
    held.release();
    await waitFor(() => expect(tracked).toEqual([['meeting_initiated', { id, project }]]));
    expect(rooms(server)).toEqual([id, 'old']);
  });
});
