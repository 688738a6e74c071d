import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';

const sounds = vi.hoisted(() => ({ log: [] as string[], playedAt: 0 }));
vi.mock('../../../../../js/sounds', () => ({
  sound: (name: string) => {
    sounds.playedAt = Date.now();
    sounds.log.push(`play ${name}`);
  },
  stop: () => sounds.log.push('stop'),
}));
const shell = vi.hoisted(() => ({ on: false }));
vi.mock('../../../../../utils/desktop/bridge', async (load) => ({
  ...(await load<typeof import('../../../../../utils/desktop/bridge')>()),
  isDesktopShell: () => shell.on,
}));

import { GET_USER, GET_USERS } from '../../../../../js/graphql/workspace';
import { GET_VIDEOCALLS } from '../../../../../js/graphql/lists';
import type { Videocall } from '../../../../../js/types';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, user, wrapper, type FakeServer } from '../../../../../hooks/users/workspace-fixture';
import { ThemeProvider } from '../../../../../vestrel';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { DEVICE_FAILURE } from '../../../../stores/meeting/meeting-session';
import { SHOW_TOAST_EVENT } from '../../../../../vestrel/service/dialog-context';
import { videocall } from '../hooks/meeting-fixture';
import { CallWidget } from '.';
import { MeetingPortal } from './MeetingPortal';
import { Preview, RING_MS } from './Preview';
import { callPageAddress, useStartCall } from './use-start-call';
import { Videocall as InCall } from './Videocall';

type Rec = Record<string, any>;
const BO = '5eed0000000000000000000c';
const initial = useMeetingStore.getState();

beforeEach(() => {
  signIn();
  sounds.log.length = 0;
  shell.on = false;
  vi.stubGlobal('RTCPeerConnection', class {});
  useMeetingStore.setState(initial, true);
  useMeetingStore.setState({ initializeMeeting: vi.fn(async (call: Videocall) => void useMeetingStore.setState({ videocall: call, status: 'live' })), leaveMeeting: vi.fn(async () => undefined) });
});
afterEach(() => {
  signOut();
  useMeetingStore.setState(initial, true);
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

async function callServer(calls: Videocall[], handlers: Rec = {}) {
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex'), user(BO, 'Bo')],
    getVideocalls: () => calls,
    subVideocall: () => null,
    joinVideocall: (v: Rec) => videocall(v.videocall ?? 'v-new', { users: [ALEX, ME] }),
    leaveVideocall: (v: Rec) => videocall(v.videocall, { users: [ALEX] }),
    ...handlers,
  });
  await server.client.query({ query: GET_USER });
  await server.client.query({ query: GET_USERS });
  return server;
}

function renderWidget(server: FakeServer, ui: ReactNode = <CallWidget />) {
  const Wrapper = wrapper(server);
  return render(
    <Wrapper>
      <ThemeProvider>{ui}</ThemeProvider>
    </Wrapper>,
  );
}

const cachedCalls = (server: FakeServer) => server.client.readQuery<{ getVideocalls: Videocall[] }>({ query: GET_VIDEOCALLS })?.getVideocalls.map((c) => c.id);

describe('an incoming call', () => {
  it('shows who calls, rings and stops ringing after five seconds', async () => {
    const server = await callServer([videocall('v1', { users: [ALEX, BO] })]);
    vi.useFakeTimers();
    renderWidget(server);
    for (let i = 0; i < 50 && !screen.queryByTestId('incoming-call'); i++) await act(() => vi.advanceTimersByTimeAsync(10));
    expect(screen.getByText('Join call with Alex and Bo')).toBeInTheDocument();
    expect(screen.getByText('Incoming')).toBeInTheDocument();
    expect(sounds.log).toEqual(['play ringing']);
    await act(() => vi.advanceTimersByTimeAsync(sounds.playedAt + RING_MS - 1 - Date.now()));
    expect(sounds.log).toEqual(['play ringing']);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(sounds.log).toEqual(['play ringing', 'stop']);
  });

  it.each([
    ['the user is in the call already', [ALEX, ME], 'preview'],
    ['the user is joining another', [ALEX], 'joining'],
  ] as const)('does not ring when %s', async (_case, users, status) => {
    useMeetingStore.setState({ status });
    const server = await callServer([videocall('v1', { users: [...users] })]);
    // While joining another call the widget shows that one; the card is drawn alone here.
    const call = { ...videocall('v1', { users: [...users] }), users: users.map((id) => user(id, id)) } as never;
    renderWidget(server, status === 'preview' ? <CallWidget /> : <Preview videocall={call} />);
    await screen.findByTestId('incoming-call');
    expect(sounds.log.filter((s) => s.startsWith('play'))).toEqual([]);
  });

  it('counts the people beyond three', async () => {
    const server = await callServer([videocall('v1', { users: [ALEX, BO, ME, 'u4', 'u5'] })], {
      getUsers: () => ['Dana', 'Alex', 'Bo', 'Di', 'Ed'].map((n, i) => user([ME, ALEX, BO, 'u4', 'u5'][i], n)),
    });
    renderWidget(server);
    expect(await screen.findByText('+2')).toBeInTheDocument();
    expect(screen.getByText('Join call with Alex, Bo, Dana, Di, and Ed')).toBeInTheDocument();
  });

  it('Join answers the call with microphone and camera on and shows the running call', async () => {
    const server = await callServer([videocall('v1', { users: [ALEX] })]);
    renderWidget(server);
    fireEvent.click(await screen.findByRole('button', { name: 'Join' }));
    await waitFor(() => expect(useMeetingStore.getState().initializeMeeting).toHaveBeenCalledWith(expect.objectContaining({ id: 'v1' }), true, true));
    expect(server.calls.find((c) => c.operation === 'JoinVideocall')!.variables).toEqual({ videocall: 'v1' });
    expect(sounds.log).toContain('stop');
    expect(await screen.findByTestId('call-widget')).toBeInTheDocument();
  });

  it('Decline removes the card at once, before the server answers, and leaves a call the user is in', async () => {
    const server = await callServer([videocall('v1', { users: [ALEX, ME] })]);
    const held = server.hold('LeaveVideocall');
    renderWidget(server);
    fireEvent.click(await screen.findByRole('button', { name: 'Decline' }));
    await waitFor(() => expect(screen.queryByTestId('incoming-call')).toBeNull());
    expect(cachedCalls(server)).toEqual([]);
    expect(server.calls.filter((c) => c.operation === 'LeaveVideocall').map((c) => c.variables)).toEqual([{ videocall: 'v1' }]);
    held.release();
    await waitFor(() => expect(useMeetingStore.getState().leaveMeeting).toHaveBeenCalled());
  });

  it('closing a call the user is not in only hides it', async () => {
    const server = await callServer([videocall('v1', { users: [ALEX] })]);
    renderWidget(server);
    fireEvent.click(await screen.findByRole('button', { name: 'Close' }));
    await waitFor(() => expect(screen.queryByTestId('incoming-call')).toBeNull());
    expect(server.calls.some((c) => c.operation === 'LeaveVideocall')).toBe(false);
    expect(useMeetingStore.getState().leaveMeeting).not.toHaveBeenCalled();
  });

  it("where the web engine cannot carry calls, Join offers the call's conversation in the default browser and joins nothing", async () => {
    vi.stubGlobal('RTCPeerConnection', undefined);
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const server = await callServer([videocall('v1', { users: [ALEX], privat: 'p7' })]);
    renderWidget(server);
    fireEvent.click(await screen.findByRole('button', { name: 'Join' }));
    expect(await screen.findByText(/cannot carry calls/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Open in browser' }));
    expect(open).toHaveBeenCalledWith(`${window.location.origin}/chats/p7`, '_blank', undefined);
    expect(server.calls.some((c) => c.operation === 'JoinVideocall')).toBe(false);
    expect(useMeetingStore.getState().initializeMeeting).not.toHaveBeenCalled();
  });

  it.each([
    [{ project: 's1', privat: 'p1' }, '/s1'],
    [{ task: 't1' }, '/chats/t1'],
    [{ privat: 'p1' }, '/chats/p1'],
  ])("a call in %o is joined in a browser at %s", (place, path) => expect(callPageAddress(place)).toBe(`${window.location.origin}${path}`));

  it('where the servers are the stand-in, Join joins without peer connections', async () => {
    vi.stubGlobal('RTCPeerConnection', undefined);
    vi.stubEnv('MODE', 'development');
    try {
      const server = await callServer([videocall('v1', { users: [ALEX] })]);
      renderWidget(server);
      fireEvent.click(await screen.findByRole('button', { name: 'Join' }));
      await waitFor(() => expect(useMeetingStore.getState().initializeMeeting).toHaveBeenCalled());
      expect(screen.queryByText(/cannot carry calls/)).toBeNull();
    } finally {
      vi.unstubAllEnvs();
    }
  });
});


describe('the running call', () => {
  it('nothing without a direct call', async () => {
    const server = await callServer([]);
    const { container } = renderWidget(server);
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'GetVideocalls')).toBe(true));
    expect(container.querySelector('[data-testid=incoming-call], [data-testid=call-widget]')).toBeNull();
  });

  it('under the desktop program, Expand widens the side panel to its maximum and Collapse gives the old width back', async () => {
    shell.on = true;
    useDashboardStore.getState().setSidebarWidth(260);
    useMeetingStore.setState({ status: 'live', videocall: videocall('v1') });
    const server = await callServer([]);
    renderWidget(server, <InCall />);
    expect(screen.queryByRole('button', { name: 'Pop out window' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Expand' }));
    expect(useDashboardStore.getState().sidebarWidth).toBe(400);
    expect(screen.getByTestId('call-tiles').className).toContain('h-[280px]');
    fireEvent.click(screen.getByRole('button', { name: 'Collapse' }));
    expect(useDashboardStore.getState().sidebarWidth).toBe(260);
    expect(screen.getByText('No video yet')).toBeInTheDocument();
  });

  it('shows one video per video tile, the local one muted, bound to its tile', async () => {
    const bound: number[] = [];
    const audioVideo = { bindVideoElement: (id: number) => bound.push(id), unbindVideoElement: () => undefined };
    useMeetingStore.setState({
      status: 'live', videocall: videocall('v1'), audioVideo: audioVideo as never,
      tiles: [
        { tileId: 1, boundAttendeeId: 'a-v1', localTile: true, isContent: false, active: true },
        { tileId: 2, boundAttendeeId: 'a-2', localTile: false, isContent: false, active: true },
      ],
    });
    renderWidget(await callServer([]), <InCall />);
    const videos = screen.getAllByTestId('call-tile') as HTMLVideoElement[];
    expect(videos.map((v) => v.muted)).toEqual([true, false]);
    expect(bound).toEqual([1, 2]);
    expect(screen.queryByText('No video yet')).toBeNull();
  });

  it('in a browser, Pop out opens one window of 800 by 600 and hides the tiles until it closes', async () => {
    const other = document.implementation.createHTMLDocument('');
    const fake = { document: other, closed: false, close: vi.fn(), addEventListener: vi.fn(), removeEventListener: vi.fn() };
    const open = vi.spyOn(window, 'open').mockReturnValue(fake as unknown as Window);
    useMeetingStore.setState({ status: 'live', videocall: videocall('v1') });
    const server = await callServer([]);
    renderWidget(server, <InCall />);
    fireEvent.click(screen.getByRole('button', { name: 'Pop out window' }));
    await waitFor(() => expect(other.getElementById('meeting-portal-root')).not.toBeNull());
    expect(open).toHaveBeenCalledTimes(1);
    expect(open).toHaveBeenCalledWith('', '', 'width=800,height=600');
    expect(screen.queryByTestId('call-tiles')).toBeNull();
    const unload = fake.addEventListener.mock.calls.find(([name]) => name === 'beforeunload')![1] as () => void;
    act(() => unload());
    expect(await screen.findByTestId('call-tiles')).toBeInTheDocument();
  });
});

describe('the pop-out', () => {
  it('never opens under the desktop program and says at once that it closed', () => {
    shell.on = true;
    const open = vi.spyOn(window, 'open');
    const onClose = vi.fn();
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    render(<MeetingPortal onClose={onClose}>content</MeetingPortal>);
    expect(open).not.toHaveBeenCalled();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('tells the caller it closed when the browser refuses the window', () => {
    vi.spyOn(window, 'open').mockReturnValue(null);
    const onClose = vi.fn();
    render(<MeetingPortal onClose={onClose}>content</MeetingPortal>);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("the composer's call", () => {
  it.each([
    ['private', { privat: 'p1' }],
    ['space', { project: 'p1' }],
    ['task', { task: 'p1' }],
  ] as const)('in a %s conversation joins its call with microphone and camera on', async (type, variables) => {
    const server = await callServer([]);
    const { result } = renderHook(() => useStartCall(), { wrapper: wrapper(server) });
    await act(() => result.current.startCall({ id: 'p1', type } as never));
    expect(server.calls.filter((c) => c.operation === 'JoinVideocall').map((c) => c.variables)).toEqual([variables]);
    expect(useMeetingStore.getState().initializeMeeting).toHaveBeenCalledWith(expect.objectContaining({ __typename: 'Videocall' }), true, true);
  });

  it('says why when a microphone or camera cannot start', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const toasts: Array<{ variant?: string; title?: string }> = [];
    const listen = (e: Event) => toasts.push((e as CustomEvent).detail);
    window.addEventListener(SHOW_TOAST_EVENT, listen);
    useMeetingStore.setState({ initializeMeeting: vi.fn(async () => Promise.reject(new Error(DEVICE_FAILURE))) });
    const server = await callServer([]);
    const { result } = renderHook(() => useStartCall(), { wrapper: wrapper(server) });
    await act(() => result.current.startCall({ id: 'p1', type: 'private' } as never));
    window.removeEventListener(SHOW_TOAST_EVENT, listen);
    expect(toasts).toEqual([expect.objectContaining({ variant: 'error', title: 'Failed to initialize audio/video devices' })]);
  });

  it("in a meeting room opens the room's window and joins nothing here", async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const server = await callServer([]);
    const { result } = renderHook(() => useStartCall(), { wrapper: wrapper(server) });
    await act(() => result.current.startCall({ id: 'r1', type: 'meetingroom' } as never));
    expect(open).toHaveBeenCalledWith(`${window.location.origin}/meetingroom/r1`, '_blank', undefined);
    expect(server.calls.some((c) => c.operation === 'JoinVideocall')).toBe(false);
  });
});
