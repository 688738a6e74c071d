import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import type { Videocall } from '../../../../../js/types';
import type { MeetingSession, TranscriptCallback } from '../../../../../utils/meeting-sdk';
import { fakeServer, signIn, signOut, wrapper } from '../../../../../hooks/users/workspace-fixture';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { videocall } from './meeting-fixture';
import { RECORDING_LIMIT_MS, useMeetingRecording, useRecordingLimit } from './use-meeting-recording';
import { CAPTION_FLUSH_MS, TRANSCRIPTION_SETTINGS, useMeetingTranscription } from './use-meeting-transcription';

type Rec = Record<string, any>;

const initial = useMeetingStore.getState();
const fetchMock = vi.fn(async (_url: string, _init?: RequestInit) => new Response(null, { status: 204 }));

beforeEach(() => {
  signIn();
  useMeetingStore.setState(initial, true);
  vi.stubGlobal('fetch', fetchMock);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  signOut();
  useMeetingStore.setState(initial, true);
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  fetchMock.mockClear();
});

/** A server whose updates answer the call with the settings asked for. */
function recordingServer(fail = false) {
  return fakeServer({
    getUser: () => null,
    getUsers: () => [],
    getVideocalls: () => [],
    subVideocall: () => null,
    updateVideocall: (v: Rec) => (fail ? new Error('nope') : videocall(String(v.videocall), { shouldRecord: v.shouldRecord ?? false })),
  });
}
const updates = (server: ReturnType<typeof recordingServer>) =>
  server.calls.filter((c) => c.operation === 'UpdateVideocall').map((c) => c.variables.shouldRecord);

describe('the recording toggle', () => {
  it.each([
    ['starts a recording, and its starter may stop it', false, false, [true], true],
    ['lets the starter stop it', true, true, [false], false],
    ['does nothing for a participant who did not start it', true, false, [], false],
  ])('%s', async (_case, recording, started, sent, startedAfter) => {
    const server = recordingServer();
    useMeetingStore.setState({ videocall: videocall('v1'), status: 'live', isRecording: recording, hasStartedRecording: started });
    const { result } = renderHook(() => useMeetingRecording(), { wrapper: wrapper(server) });
    expect(result.current.canStopRecording).toBe(!recording || started);
    await act(() => result.current.toggleRecording());
    expect(updates(server)).toEqual(sent);
    expect(useMeetingStore.getState().hasStartedRecording).toBe(startedAfter);
  });

  it('keeps the state when the server refuses', async () => {
    const server = recordingServer(true);
    useMeetingStore.setState({ videocall: videocall('v1'), status: 'live' });
    const { result } = renderHook(() => useMeetingRecording(), { wrapper: wrapper(server) });
    await act(() => result.current.toggleRecording());
    expect(useMeetingStore.getState()).toMatchObject({ isRecording: false, hasStartedRecording: false });
  });
});

describe('the 30-minute limit', () => {
  const MINUTE = 60_000;

  it('stops this client’s recording 30 minutes after it began here; a re-render does not extend it', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    const server = recordingServer();
    useMeetingStore.setState({ videocall: videocall('v1'), status: 'live', isRecording: true, hasStartedRecording: true });
    const { rerender } = renderHook(() => useRecordingLimit(), { wrapper: wrapper(server) });
    await act(() => vi.advanceTimersByTimeAsync(20 * MINUTE));
    // A change of the call's record re-arms the timer for what is left.
    act(() => useMeetingStore.setState({ videocall: { ...videocall('v1'), name: 'Renamed' } as Videocall }));
    rerender();
    await act(() => vi.advanceTimersByTimeAsync(10 * MINUTE - 1));
    expect(updates(server)).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(updates(server)).toEqual([false]);
    expect(useMeetingStore.getState()).toMatchObject({ isRecording: false, hasStartedRecording: false });
  });

  it('gives a recording stopped and started again a fresh 30 minutes, and never arms for another’s recording', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    const server = recordingServer();
    useMeetingStore.setState({ videocall: videocall('v1'), status: 'live', isRecording: true, hasStartedRecording: false });
    renderHook(() => useRecordingLimit(), { wrapper: wrapper(server) });
    await act(() => vi.advanceTimersByTimeAsync(RECORDING_LIMIT_MS * 2));
    expect(updates(server)).toEqual([]);

    act(() => useMeetingStore.setState({ hasStartedRecording: true }));
    await act(() => vi.advanceTimersByTimeAsync(25 * MINUTE));
    act(() => useMeetingStore.setState({ isRecording: false, hasStartedRecording: false }));
    act(() => useMeetingStore.setState({ isRecording: true, hasStartedRecording: true }));
    await act(() => vi.advanceTimersByTimeAsync(25 * MINUTE));
    expect(updates(server)).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(5 * MINUTE));
    expect(updates(server)).toEqual([false]);
  });
});

describe('captions', () => {
  /** A live session whose transcript events the test emits. */
  function liveSession(extra: Rec = {}) {
    const listeners = new Set<TranscriptCallback>();
    const session = {
      audioVideo: {
        transcriptionController: {
          subscribeToTranscriptEvent: (cb: TranscriptCallback) => listeners.add(cb),
          unsubscribeFromTranscriptEvent: (cb: TranscriptCallback) => listeners.delete(cb),
        },
      },
      deviceController: {},
      logger: {},
    } as unknown as MeetingSession;
    useMeetingStore.setState({
      status: 'live', meetingSession: session, audioVideo: session.audioVideo, videocall: videocall('v1'),
      roster: { 'a-v1': { id: 'a-v1', externalUserId: 'me' }, 'b-other': { id: 'b-other', externalUserId: 'other' } },
      sessionMeetingAssistantEnabled: true, ...extra,
    });
    const say = (resultId: string, text: string, partial = false) =>
      act(() => listeners.forEach((cb) => cb({ results: [{ resultId, isPartial: partial, alternatives: [{ transcript: text }] }] })));
    return { listeners, say };
  }
  const fed = () =>
    fetchMock.mock.calls.filter(([url]) => url.endsWith('api/chime/caption')).map(([, init]) => JSON.parse(String(init!.body)));
  const segments = () => useMeetingStore.getState().transcriptionSegments.map((s) => [s.resultId, s.text, s.isFinal]);

  it('shows each result once however many controls use the hook, and feeds three finals as one request', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { listeners, say } = liveSession();
    renderHook(() => useMeetingTranscription());
    renderHook(() => useMeetingTranscription());
    expect(listeners.size).toBe(1);
    say('r1', 'hel', true);
    say('r1', 'hello');
    say('r1', 'hello');
    say('r2', 'there');
    say('r3', 'friends');
    say('r4', 'and mo', true);
    expect(segments()).toEqual([['r1', 'hello', true], ['r2', 'there', true], ['r3', 'friends', true], ['r4', 'and mo', false]]);
    await act(() => vi.advanceTimersByTimeAsync(CAPTION_FLUSH_MS - 1));
    expect(fed()).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(fed()).toEqual([{ meetingId: 'm-v1', transcript: 'hello there friends', isPartial: false, attendeeId: 'a-v1', joinToken: 't-v1' }]);
    expect(fetchMock.mock.calls[0][1]).toMatchObject({ method: 'POST', credentials: 'include', headers: { 'Content-Type': 'application/json' } });
  });

  it.each([
    ['ambient answers are off', { sessionMeetingAssistantEnabled: false }],
    ['another participant leads (its attendee id sorts first)', { roster: { 'a-v1': { id: 'a-v1', externalUserId: 'me' }, '0-first': { id: '0-first', externalUserId: 'x' } } }],
  ])('feeds nothing when %s, but still shows the captions', async (_case, extra) => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { say } = liveSession(extra);
    renderHook(() => useMeetingTranscription());
    say('r1', 'hello');
    await act(() => vi.advanceTimersByTimeAsync(CAPTION_FLUSH_MS * 2));
    expect(segments()).toEqual([['r1', 'hello', true]]);
    expect(fed()).toEqual([]);
  });

  it('sends what is buffered at once when the call stops being live, and lets go of the session', () => {
    const { listeners, say } = liveSession();
    renderHook(() => useMeetingTranscription());
    say('r1', 'last words');
    act(() => useMeetingStore.setState({ status: 'joining' }));
    expect(fed().map((b) => b.transcript)).toEqual(['last words']);
    expect(listeners.size).toBe(0);
  });

  // A signed-in user of another team is in a room's call as a guest: its session alone does not name its attendee.
  it.each([['a guest', true], ['a signed-in participant', false]])('%s feeds under its attendee credentials', async (_case, guest) => {
    if (guest) signOut();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { say } = liveSession();
    renderHook(() => useMeetingTranscription());
    say('r1', 'hi');
    await act(() => vi.advanceTimersByTimeAsync(CAPTION_FLUSH_MS));
    expect(fed()).toEqual([{ meetingId: 'm-v1', transcript: 'hi', isPartial: false, attendeeId: 'a-v1', joinToken: 't-v1' }]);
  });

  it('switching captions on while live asks for transcription with the engine settings; a refusal is only logged', async () => {
    fetchMock.mockResolvedValueOnce(new Response(null, { status: 500 }));
    liveSession();
    const { result } = renderHook(() => useMeetingTranscription());
    act(() => result.current.toggleCaptions());
    expect(result.current.showCaptions).toBe(true);
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toMatch(/api\/chime\/transcription$/);
    expect(JSON.parse(String(init!.body))).toEqual({ meetingId: 'm-v1', ...TRANSCRIPTION_SETTINGS, attendeeId: 'a-v1', joinToken: 't-v1' });
    await vi.waitFor(() => expect(console.error).toHaveBeenCalled());
    act(() => result.current.toggleCaptions());
    expect(result.current.showCaptions).toBe(false);
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });
});
