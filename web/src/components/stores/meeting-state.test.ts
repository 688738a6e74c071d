import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Videocall } from '../../js/types';
import { setVideoEffects, type VideoEffectConfig, type VideoEffects, type VideoTransformDevice } from '../../utils/meeting-sdk';
import { canvasFilter } from '../../utils/meeting-sdk/canvas-effects';
import { toPcm16 } from '../../utils/audio/pcm-capture';
import { LEVEL_INTERVAL_MS, levelOf, setFakeMeetingLink, type FakeLinkFactory, type FakeLinkHandlers } from '../../utils/meeting-sdk/fake';
import type { FakeClientMessage, FakeServerMessage } from '../../utils/meeting-sdk/fake-protocol';
import { DEVICE_FAILURE } from './meeting/meeting-session';
import { useMeetingStore } from './meeting-state';

// The store runs on the test builds' meeting session; an in-memory meeting server stands in for its socket,
// and the browser's media devices are a small fake whose cameras and microphones are named here.

class TestLink {
  sent: FakeClientMessage[] = [];
  audio: Uint8Array[] = [];
  closed = false;
  constructor(
    readonly url: string,
    private handlers: FakeLinkHandlers,
  ) {}
  send(message: FakeClientMessage) {
    this.sent.push(message);
  }
  sendAudio(pcm: Uint8Array) {
    this.audio.push(pcm);
  }
  close() {
    this.closed = true;
  }
  deliver(...messages: FakeServerMessage[]) {
    messages.forEach((m) => this.handlers.message(m));
  }
  /** The connection drops without a stop. */
  drop() {
    this.closed = true;
    this.handlers.closed();
  }
}

let links: TestLink[] = [];
const linkFactory: FakeLinkFactory = (url, handlers) => {
  const link = new TestLink(url, handlers);
  links.push(link);
  queueMicrotask(() => handlers.open());
  return link;
};
const lastLink = () => links[links.length - 1];

const DEVICES = [
  { deviceId: 'mic-1', kind: 'audioinput', label: 'Microphone', groupId: '' },
  { deviceId: 'cam-1', kind: 'videoinput', label: 'Camera', groupId: '' },
  { deviceId: 'cam-2', kind: 'videoinput', label: 'Other camera', groupId: '' },
  { deviceId: 'spk-1', kind: 'audiooutput', label: 'Speaker', groupId: '' },
];

type FakeTrack = { kind: string; stop: ReturnType<typeof vi.fn>; addEventListener: (type: string, fn: () => void) => void; end: () => void };
function fakeStream(kind = 'video') {
  const ended: (() => void)[] = [];
  const track: FakeTrack = {
    kind,
    stop: vi.fn(),
    addEventListener: (type, fn) => type === 'ended' && ended.push(fn),
    end: () => ended.forEach((fn) => fn()),
  };
  return { getTracks: () => [track], track } as unknown as MediaStream & { track: FakeTrack };
}

const getUserMedia = vi.fn(async (constraints: MediaStreamConstraints) => {
  for (const kind of ['audio', 'video'] as const) {
    const exact = ((constraints[kind] as MediaTrackConstraints | undefined)?.deviceId as { exact?: string } | undefined)?.exact;
    if (exact && !DEVICES.some((d) => d.deviceId === exact)) {
      throw Object.assign(new Error('Requested device not found'), { name: 'OverconstrainedError' });
    }
  }
  return fakeStream();
});
const sendBeacon = vi.fn((_url: string, _body?: BodyInit) => true);
const fetchMock = vi.fn(async (_url: string, _init?: RequestInit) => new Response(null));

function call(id: string): Videocall {
  return {
    __typename: 'Videocall',
    id,
    meeting: { meetingId: `m-${id}`, mediaRegion: 'stand-in', mediaPlacement: { signalingUrl: 'ws://stand-in.test/meeting-session' } },
    attendee: { attendeeId: 'a-me', joinToken: `token-${id}`, externalUserId: 'u-me' },
  };
}

/** Joins and lets the meeting server accept: the store is live. */
async function joinLive(id = 'call-1', audio = true, video = true) {
  await useMeetingStore.getState().initializeMeeting(call(id), audio, video);
  await vi.waitFor(() => expect(lastLink().sent[0]).toMatchObject({ type: 'join', attendeeId: 'a-me', joinToken: `token-${id}` }));
  lastLink().deliver({ type: 'started' });
  expect(useMeetingStore.getState().status).toBe('live');
  return lastLink();
}

const initial = useMeetingStore.getState();

beforeEach(() => {
  links = [];
  setFakeMeetingLink(linkFactory);
  useMeetingStore.setState(initial, true);
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: { getUserMedia, enumerateDevices: async () => DEVICES, getDisplayMedia: async () => fakeStream() },
  });
  Object.defineProperty(navigator, 'sendBeacon', { configurable: true, value: sendBeacon });
  vi.stubGlobal('fetch', fetchMock);
  document.cookie = `user=${encodeURIComponent(JSON.stringify({ id: 'u-me' }))}`;
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(async () => {
  await useMeetingStore.getState().leaveMeeting();
  setFakeMeetingLink(null);
  setVideoEffects(null);
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  getUserMedia.mockClear();
  sendBeacon.mockClear();
  fetchMock.mockClear();
  document.cookie = 'user=; expires=Thu, 01 Jan 1970 00:00:00 GMT';
  localStorage.clear();
});

describe('joining', () => {
  it('goes from joining to live, reads the devices first and starts the camera tile', async () => {
    const pending = useMeetingStore.getState().initializeMeeting(call('call-1'), true, true);
    expect(useMeetingStore.getState()).toMatchObject({ status: 'joining', videocall: { id: 'call-1' } });
    await pending;
    const s = useMeetingStore.getState();
    expect(s.selectedAudioDevice).toBe('mic-1');
    expect(s.meetingSession).not.toBeNull();
    expect(s.tiles).toEqual([expect.objectContaining({ localTile: true, boundAttendeeId: 'a-me' })]);
    await vi.waitFor(() => expect(lastLink().sent[0]).toMatchObject({ type: 'join' }));
    lastLink().deliver({ type: 'started' });
    expect(useMeetingStore.getState().status).toBe('live');
    expect(lastLink().url).toBe('ws://stand-in.test/meeting-session');
  });

  it('ignores a second join of the call it holds, even in preview', async () => {
    useMeetingStore.setState({ videocall: call('call-1'), status: 'preview' });
    await useMeetingStore.getState().initializeMeeting(call('call-1'), true, true);
    expect(useMeetingStore.getState().meetingSession).toBeNull();
    expect(links).toHaveLength(0);
  });

  it('a device that fails to start tells the server the user left and releases the call, so it can be joined again', async () => {
    useMeetingStore.setState({ selectedAudioDevice: 'unplugged-mic', audioDevices: [{ deviceId: 'unplugged-mic', kind: 'audioinput', label: '' }] });
    await expect(useMeetingStore.getState().initializeMeeting(call('call-1'), true, false)).rejects.toThrow(DEVICE_FAILURE);
    expect(useMeetingStore.getState()).toMatchObject({ videocall: null, meetingSession: null, audioVideo: null, status: 'preview' });
    expect(links).toHaveLength(0);
    // The server had let the user in: it hears at once that they left, and only once.
    expect(sendBeacon).toHaveBeenCalledTimes(1);
    expect(sendBeacon.mock.calls[0][0]).toContain('videocall=call-1');
    window.dispatchEvent(new Event('beforeunload'));
    expect(sendBeacon).toHaveBeenCalledTimes(1);
    sendBeacon.mockClear();

    useMeetingStore.setState({ selectedAudioDevice: 'mic-1' });
    await joinLive('call-1', true, false);
    expect(useMeetingStore.getState().videocall?.id).toBe('call-1');
  });

  it('joining another call leaves the first, pauses, then joins; the first call no longer reports leaving', async () => {
    const first = await joinLive('call-1');
    const statuses: string[] = [];
    const unsubscribe = useMeetingStore.subscribe((s, prev) => s.status !== prev.status && statuses.push(s.status));
    const startedAt = Date.now();
    const second = useMeetingStore.getState().initializeMeeting(call('call-2'), true, false);
    await second;
    unsubscribe();
    expect(Date.now() - startedAt).toBeGreaterThanOrEqual(190);
    expect(first.sent).toContainEqual({ type: 'leave' });
    expect(first.closed).toBe(true);
    expect(statuses).toEqual(['leaving', 'preview', 'joining']);
    window.dispatchEvent(new Event('beforeunload'));
    expect(sendBeacon).toHaveBeenCalledTimes(1);
    expect(sendBeacon.mock.calls[0][0]).toContain('videocall=call-2');
  });
});

describe('presence and levels', () => {
  it('keeps the roster and the levels of present attendees; levels are clamped and 0 when muted', async () => {
    const link = await joinLive();
    link.deliver(
      { type: 'presence', attendeeId: 'a-me', externalUserId: 'u-me', present: true },
      { type: 'presence', attendeeId: 'a-2', externalUserId: 'u-2', present: true },
    );
    expect(Object.keys(useMeetingStore.getState().roster).sort()).toEqual(['a-2', 'a-me']);
    const cases: [number | null, boolean | null, number][] = [[0.4, false, 0.4], [1.7, false, 1], [-1, null, 0], [null, false, 0], [0.9, true, 0]];
    for (const [volume, muted, level] of cases) {
      link.deliver({ type: 'volume', attendeeId: 'a-2', volume, muted });
      expect(useMeetingStore.getState().audioLevels['a-2']).toBe(level);
    }
    link.deliver({ type: 'presence', attendeeId: 'a-2', externalUserId: 'u-2', present: false });
    link.deliver({ type: 'volume', attendeeId: 'a-2', volume: 0.5, muted: false });
    expect(useMeetingStore.getState().roster).not.toHaveProperty('a-2');
    expect(useMeetingStore.getState().audioLevels).not.toHaveProperty('a-2');
  });

  it.each([
    ['aws:MediaPipeline-7f3c', true],
    ['MEDIAPIPELINE', true],
    ['chime-sdk-media-pipelines|9', true],
    ['Guest mediapipeline', false],
    ['xmediapipeline', false],
    ['mediapipelines-fan', false],
  ])('external id %s is the recording bot: %s', async (externalUserId, bot) => {
    const link = await joinLive();
    link.deliver({ type: 'presence', attendeeId: 'a-x', externalUserId, present: true });
    expect(useMeetingStore.getState().isRecording).toBe(bot);
    expect('a-x' in useMeetingStore.getState().roster).toBe(!bot);
    link.deliver({ type: 'presence', attendeeId: 'a-x', externalUserId, present: false });
    expect(useMeetingStore.getState().isRecording).toBe(false);
  });

  it('replaces a tile by its id, appends the update and drops removed tiles', async () => {
    const link = await joinLive('call-1', true, false);
    link.deliver({ type: 'tile', attendeeId: 'a-2', externalUserId: 'u-2', isContent: false, active: true });
    link.deliver({ type: 'tile', attendeeId: 'a-3', externalUserId: 'u-3', isContent: false, active: true });
    link.deliver({ type: 'tile', attendeeId: 'a-2', externalUserId: 'u-2', isContent: false, active: false });
    expect(useMeetingStore.getState().tiles.map((t) => [t.boundAttendeeId, t.active])).toEqual([['a-3', true], ['a-2', false]]);
    link.deliver({ type: 'tileRemoved', attendeeId: 'a-3', isContent: false });
    expect(useMeetingStore.getState().tiles.map((t) => t.boundAttendeeId)).toEqual(['a-2']);
  });
});

describe("the microphone's own level", () => {
  /** An audio graph whose analyser hears a steady tone of this amplitude. */
  function hear(amplitude: { value: number }) {
    const node = () => ({ connect: vi.fn(), disconnect: vi.fn(), gain: { value: 1 } });
    vi.stubGlobal(
      'AudioContext',
      class {
        destination = {};
        createMediaStreamSource = node;
        createGain = node;
        createAnalyser = () => ({ ...node(), fftSize: 0, getFloatTimeDomainData: (out: Float32Array) => out.fill(amplitude.value) });
        resume = async () => undefined;
        close = async () => undefined;
      },
    );
  }
  const levels = (link: { sent: FakeClientMessage[] }) => link.sent.filter((m) => m.type === 'level').map((m) => (m as { volume: number }).volume);

  it.each([
    [0, 0],
    [0.001, 0],
    [0.01, 0.25],
    [0.1, 0.75],
    [1, 1],
  ])('an RMS of %s is the level %s', (rms, level) => expect(levelOf(rms)).toBe(level));

  it('goes to the meeting while unmuted, only when it changes, and stops while muted', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    try {
      const amplitude = { value: 0.1 };
      hear(amplitude);
      const link = await joinLive('call-1', true, false);
      const tick = (times = 1) => vi.advanceTimersByTime(times * LEVEL_INTERVAL_MS);
      tick();
      expect(levels(link)).toEqual([0.75]);
      tick(3);
      expect(levels(link)).toEqual([0.75]);
      amplitude.value = 0.0001;
      tick();
      expect(levels(link)).toEqual([0.75, 0]);
      useMeetingStore.getState().toggleAudio(false);
      amplitude.value = 1;
      tick(3);
      expect(levels(link)).toEqual([0.75, 0]);
      useMeetingStore.getState().toggleAudio(true);
      tick();
      expect(levels(link)).toEqual([0.75, 0, 1]);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("the microphone's audio for captions", () => {
  /** A page whose audio graph can capture: each capture node is kept, with its context. */
  function captureGraph() {
    const captures: { post: (block: Float32Array) => void; closed: () => boolean; rate?: number }[] = [];
    const node = () => ({ connect: vi.fn(), disconnect: vi.fn(), gain: { value: 1 } });
    vi.stubGlobal(
      'AudioContext',
      class {
        destination = {};
        isClosed = false;
        audioWorklet = { addModule: async () => undefined };
        constructor(readonly options?: AudioContextOptions) {}
        createMediaStreamSource = node;
        createGain = node;
        createAnalyser = () => ({ ...node(), fftSize: 0, getFloatTimeDomainData: (out: Float32Array) => out.fill(0.1) });
        resume = async () => undefined;
        close = async () => void (this.isClosed = true);
      },
    );
    vi.stubGlobal(
      'AudioWorkletNode',
      class {
        port = { onmessage: null as ((e: { data: Float32Array }) => void) | null };
        connect = vi.fn();
        disconnect = vi.fn();
        constructor(context: { isClosed: boolean; options?: AudioContextOptions }) {
          captures.push({ post: (data) => this.port.onmessage?.({ data }), closed: () => context.isClosed, rate: context.options?.sampleRate });
        }
      },
    );
    URL.createObjectURL = vi.fn(() => 'blob:capture');
    URL.revokeObjectURL = vi.fn();
    return captures;
  }
  const settle = async () => {
    for (let i = 0; i < 10; i++) await Promise.resolve();
  };

  it('goes to the meeting as 16 kHz PCM only while the meeting is transcribed and the microphone is on', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    try {
      const captures = captureGraph();
      const link = await joinLive('call-1', true, false);
      const tick = async () => {
        vi.advanceTimersByTime(LEVEL_INTERVAL_MS);
        await settle();
      };
      await tick();
      expect(captures).toHaveLength(0);

      link.deliver({ type: 'transcription', on: true });
      await tick();
      expect(captures).toHaveLength(1);
      expect(captures[0].rate).toBe(16000);
      const spoken = [new Float32Array([0.5, -0.5]), new Float32Array([1])];
      spoken.forEach((block) => captures[0].post(block));
      await tick();
      expect(link.audio).toEqual([toPcm16(spoken)]);
      await tick();
      expect(link.audio).toHaveLength(1);

      // Muted, nothing is heard: the capture closes and what it held is dropped.
      captures[0].post(new Float32Array([0.25]));
      useMeetingStore.getState().toggleAudio(false);
      await tick();
      expect(captures[0].closed()).toBe(true);
      expect(link.audio).toHaveLength(1);
      useMeetingStore.getState().toggleAudio(true);
      await tick();
      expect(captures).toHaveLength(2);
      captures[1].post(new Float32Array([0.25]));
      await tick();
      expect(link.audio).toEqual([toPcm16(spoken), toPcm16([new Float32Array([0.25])])]);

      // Leaving stops it.
      await useMeetingStore.getState().leaveMeeting();
      expect(captures[1].closed()).toBe(true);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('the session ending', () => {
  it('reconnects after a drop: joining while away, live again once back', async () => {
    const first = await joinLive();
    first.drop();
    expect(useMeetingStore.getState().status).toBe('joining');
    await vi.waitFor(() => expect(links).toHaveLength(2));
    await vi.waitFor(() => expect(lastLink().sent[0]).toMatchObject({ type: 'join' }));
    lastLink().deliver({ type: 'started' });
    expect(useMeetingStore.getState().status).toBe('live');
  });

  it('a terminal stop clears the call and the settings but keeps the leave listeners', async () => {
    const link = await joinLive();
    useMeetingStore.setState({ joinWithRecording: true, showCaptions: true, isRecording: true });
    link.deliver({ type: 'presence', attendeeId: 'a-2', externalUserId: 'u-2', present: true });
    link.deliver({ type: 'stopped', reason: 'MeetingEnded' });
    expect(useMeetingStore.getState()).toMatchObject({
      status: 'preview', videocall: null, meetingSession: null, roster: {}, tiles: [], isRecording: false, showCaptions: false, joinWithRecording: false,
    });
    window.dispatchEvent(new Event('beforeunload'));
    expect(sendBeacon).toHaveBeenCalledTimes(1);
  });

  it('leaving stops the session and keeps devices and toggles', async () => {
    const link = await joinLive('call-1', false, true);
    await useMeetingStore.getState().leaveMeeting();
    expect(link.sent).toContainEqual({ type: 'leave' });
    expect(useMeetingStore.getState()).toMatchObject({
      status: 'preview', videocall: null, meetingSession: null, selectedAudioDevice: 'mic-1', isAudioEnabled: false, isVideoEnabled: true,
    });
  });
});

describe('leave notice', () => {
  it('is sent once when the window closes, never for a page kept in the back-forward cache', async () => {
    await joinLive();
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
    document.dispatchEvent(new Event('visibilitychange'));
    expect(sendBeacon).not.toHaveBeenCalled();
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
    window.dispatchEvent(new Event('beforeunload'));
    expect(sendBeacon).toHaveBeenCalledTimes(1);
    const [address, body] = sendBeacon.mock.calls[0];
    expect(address).toBe(`${window.location.origin}/api/chime/leave?videocall=call-1&userId=u-me`);
    // A guest has no session: the attendee's own credentials say who leaves.
    expect(Object.fromEntries(body as URLSearchParams)).toEqual({ attendee: 'a-me', joinToken: 'token-call-1' });
  });

  it('falls back to a keep-alive POST with cookies when the beacon is refused', async () => {
    sendBeacon.mockReturnValueOnce(false);
    await joinLive();
    window.dispatchEvent(new Event('beforeunload'));
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(fetchMock.mock.calls[0][1]).toMatchObject({ method: 'POST', credentials: 'include', keepalive: true });
  });
});

describe('toggles', () => {
  it('starts muted without the microphone and unmutes when it is switched on while live', async () => {
    const link = await joinLive('call-1', false, false);
    expect(link.sent).toContainEqual({ type: 'mute', muted: true });
    useMeetingStore.getState().toggleAudio(true);
    expect(link.sent[link.sent.length - 1]).toEqual({ type: 'mute', muted: false });
  });

  it('switching the camera on while live keeps a blur effect', async () => {
    useMeetingStore.setState({ backgroundEffect: 'blur-medium' });
    const link = await joinLive('call-1', true, false);
    await vi.waitFor(() => expect(useMeetingStore.getState().backgroundBlurProcessor).not.toBeNull());
    await useMeetingStore.getState().toggleVideo(true);
    expect(useMeetingStore.getState()).toMatchObject({ backgroundEffect: 'blur-medium', isVideoEnabled: true });
    expect(useMeetingStore.getState().backgroundBlurProcessor).not.toBeNull();
    expect(link.sent).toContainEqual({ type: 'video', on: true });
  });

  it('clears the screen share when the browser ends it', async () => {
    await joinLive();
    const screen = fakeStream();
    await useMeetingStore.getState().toggleContentShare(true, screen);
    expect(useMeetingStore.getState().isContentShared).toBe(true);
    screen.track.end();
    expect(useMeetingStore.getState().isContentShared).toBe(false);
  });
});

describe('captions', () => {
  const segment = (resultId: string, text = resultId, isFinal = true) => ({ resultId, text, timestamp: 0, isFinal });

  it('keeps the latest 50 results, the 51st dropping the oldest', () => {
    for (let i = 1; i <= 51; i++) useMeetingStore.getState().addTranscriptionSegment(segment(`r${i}`));
    const ids = useMeetingStore.getState().transcriptionSegments.map((s) => s.resultId);
    expect(ids).toHaveLength(50);
    expect(ids[0]).toBe('r2');
    expect(ids[49]).toBe('r51');
  });

  it('grows a partial result into its final form in place', () => {
    const add = useMeetingStore.getState().addTranscriptionSegment;
    add(segment('a'));
    add(segment('b', 'hel', false));
    add(segment('c'));
    add(segment('b', 'hello', true));
    expect(useMeetingStore.getState().transcriptionSegments.map((s) => [s.resultId, s.text, s.isFinal])).toEqual([
      ['a', 'a', true], ['b', 'hello', true], ['c', 'c', true],
    ]);
  });
});

describe('devices and background effects', () => {
  it('a refused permission switches microphone and camera off and still reads the devices', async () => {
    getUserMedia.mockRejectedValueOnce(Object.assign(new Error('denied'), { name: 'NotAllowedError' }));
    await useMeetingStore.getState().initializeDevices();
    expect(useMeetingStore.getState()).toMatchObject({
      isAudioEnabled: false, isVideoEnabled: false, selectedAudioDevice: 'mic-1', selectedVideoDevice: 'cam-1', selectedAudioOutputDevice: 'spk-1',
    });
  });

  it.each([
    ['blur-high', 'blur-high'],
    ['sepia', 'none'],
    [null, 'none'],
  ])('a stored effect %s reads as %s', async (stored, effect) => {
    if (stored) localStorage.setItem('meeting.backgroundEffect', stored);
    else localStorage.removeItem('meeting.backgroundEffect');
    const { getPersistedBackground } = await import('./meeting-state');
    expect(getPersistedBackground().effect).toBe(effect);
  });

  it('keeps an effect chosen before any camera is known; an image effect without an image ends as none', async () => {
    await useMeetingStore.getState().setBackgroundEffect('blur-low');
    expect(useMeetingStore.getState().backgroundEffect).toBe('blur-low');
    expect(localStorage.getItem('meeting.backgroundEffect')).toBe('blur-low');
    useMeetingStore.setState({ selectedVideoDevice: 'cam-1' });
    await useMeetingStore.getState().setBackgroundEffect('office');
    expect(useMeetingStore.getState()).toMatchObject({ backgroundEffect: 'none', selectedBackgroundImage: null });
    expect(localStorage.getItem('meeting.backgroundEffect')).toBe('none');
  });

  /** Effects that note each processor's settings and each camera they wrap. */
  function notedEffects(supported = true) {
    const made: { config: VideoEffectConfig; camera?: string; destroyed: boolean }[] = [];
    const effects: VideoEffects = {
      isSupported: async () => supported,
      createProcessor: async (config) => {
        const noted = { config, destroyed: false };
        made.push(noted);
        return { destroy: async () => void (noted.destroyed = true) };
      },
      createTransformDevice: (camera) => {
        made[made.length - 1].camera = camera;
        const device: VideoTransformDevice = { chooseNewInnerDevice: () => device, transformStream: async () => fakeStream() };
        return device;
      },
    };
    setVideoEffects(effects);
    return made;
  }

  it.each(['blur-low', 'nature'] as const)('on a device that cannot run the effects, choosing %s ends with none stored', async (effect) => {
    notedEffects(false);
    useMeetingStore.setState({ selectedVideoDevice: 'cam-1' });
    await useMeetingStore.getState().setBackgroundEffect(effect, '/images/background/nature.webp');
    expect(useMeetingStore.getState()).toMatchObject({ backgroundEffect: 'none', selectedBackgroundImage: null, backgroundBlurProcessor: null });
    expect(localStorage.getItem('meeting.backgroundEffect')).toBe('none');
    expect(localStorage.getItem('meeting.backgroundImage')).toBeNull();
  });

  it('switching to another camera while live with a blur keeps the blur, on the new camera', async () => {
    const made = notedEffects();
    useMeetingStore.setState({ backgroundEffect: 'blur-high' });
    await joinLive();
    await vi.waitFor(() => expect(made.map((m) => m.camera)).toEqual(['cam-1']));
    await useMeetingStore.getState().selectVideoDevice('cam-2');
    expect(made.map((m) => [m.camera, m.config.backgroundBlur, m.destroyed])).toEqual([
      ['cam-1', { isEnabled: true, strength: 'high' }, true],
      ['cam-2', { isEnabled: true, strength: 'high' }, false],
    ]);
    expect(useMeetingStore.getState()).toMatchObject({ backgroundEffect: 'blur-high', selectedVideoDevice: 'cam-2' });
  });

  it('an image effect replaces the background with its image and no blur', async () => {
    const made = notedEffects();
    useMeetingStore.setState({ selectedVideoDevice: 'cam-1' });
    await useMeetingStore.getState().setBackgroundEffect('office', '/images/background/office.webp');
    expect(made[0].config).toEqual({
      backgroundBlur: { isEnabled: false, strength: 'medium' },
      backgroundReplacement: { isEnabled: true, backgroundImageURL: '/images/background/office.webp', defaultColor: '' },
    });
    expect(localStorage.getItem('meeting.backgroundImage')).toBe('/images/background/office.webp');
    expect(canvasFilter(made[0].config)).toBe('none');
    expect(canvasFilter({ ...made[0].config, backgroundBlur: { isEnabled: true, strength: 'low' } })).toBe('blur(4px)');
  });

  it('keeps the previous speaker when the call cannot switch to another', async () => {
    await joinLive();
    await useMeetingStore.getState().selectAudioOutputDevice('no-such-speaker');
    expect(useMeetingStore.getState().selectedAudioOutputDevice).toBe('spk-1');
  });
});

describe('captions from the meeting', () => {
  it('reach the subscribers of the session transcript events', async () => {
    const link = await joinLive();
    const heard: unknown[] = [];
    useMeetingStore.getState().audioVideo!.transcriptionController!.subscribeToTranscriptEvent((e) => heard.push(e));
    const results = [{ resultId: 'r1', isPartial: true, alternatives: [{ transcript: 'hel' }] }];
    link.deliver({ type: 'transcript', results });
    expect(heard).toEqual([{ results }]);
  });
});
