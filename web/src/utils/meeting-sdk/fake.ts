// Stand-in builds only: a meeting session that meets other browsers on the
// stand-in's meeting socket instead of the meeting service. Devices are the
// browser's own (fake camera and microphone in the browser tests); presence,
// volume levels, tiles, captions, reconnects and stops come from the socket.
// No media travels between participants: each sends its microphone's level,
// and while the meeting is transcribed its microphone's audio, which only the
// stand-in's recogniser hears; the captions come back to everyone.
import { PCM_SAMPLE_RATE, pcmCaptureNode, toPcm16 } from '../audio/pcm-capture';
import { FAKE_MEETING_PATH, type FakeClientMessage, type FakeServerMessage } from './fake-protocol';
import type {
  AudioVideo,
  AudioVideoObserver,
  ContentShareObserver,
  DeviceController,
  MediaInput,
  MeetingJoinData,
  MeetingSession,
  PresenceCallback,
  SessionStatus,
  TranscriptCallback,
  VideoEffects,
  VideoTile,
  VideoTransformDevice,
  VolumeCallback,
} from './types';

/** One connection to the meeting socket. */
export interface FakeLink {
  send(message: FakeClientMessage): void;
  /** Microphone audio: 16 kHz 16-bit mono PCM. */
  sendAudio(pcm: Uint8Array<ArrayBuffer>): void;
  close(): void;
}

export interface FakeLinkHandlers {
  open(): void;
  message(message: FakeServerMessage): void;
  /** The connection is gone (refused, dropped or closed). */
  closed(): void;
}

export type FakeLinkFactory = (url: string, handlers: FakeLinkHandlers) => FakeLink;

const socketLink: FakeLinkFactory = (url, handlers) => {
  const ws = new WebSocket(url);
  ws.onopen = () => handlers.open();
  ws.onmessage = (event) => {
    try {
      handlers.message(JSON.parse(String(event.data)) as FakeServerMessage);
    } catch {
      // not a message of ours
    }
  };
  ws.onclose = () => handlers.closed();
  return {
    send: (message) => {
      if (ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(message));
    },
    sendAudio: (pcm) => {
      if (ws.readyState === WebSocket.OPEN) ws.send(pcm);
    },
    close: () => ws.close(1000),
  };
};

let linkFactory: FakeLinkFactory = socketLink;

/** Unit tests put an in-memory meeting server in place of the socket; null restores the socket. */
export function setFakeMeetingLink(factory: FakeLinkFactory | null): void {
  linkFactory = factory ?? socketLink;
}

/** Waits between reconnection attempts, and how many are made before the session gives up. */
export const RECONNECT_DELAY_MS = 300;
export const RECONNECT_ATTEMPTS = 5;

const status = (terminal: boolean): SessionStatus => ({ isTerminal: () => terminal });

/** How often the microphone's level is read (and its audio sent while transcribed), and the least level change worth sending. */
export const LEVEL_INTERVAL_MS = 100;
const LEVEL_STEP = 0.02;

/** A speaking level from a sound's RMS amplitude: nothing below -50 dBFS (a quiet room), full from -10 dBFS. */
export function levelOf(rms: number): number {
  if (!(rms > 0)) return 0;
  const level = (20 * Math.log10(rms) + 50) / 40;
  return Math.min(1, Math.max(0, Math.round(level * 100) / 100));
}

interface LevelMeter {
  read(): number;
  close(): void;
}

/** Reads a microphone stream's level through the page's audio graph; null where there is none. */
function meterOf(stream: MediaStream): LevelMeter | null {
  const AudioCtx = globalThis.AudioContext;
  if (typeof AudioCtx !== 'function') return null;
  let context: AudioContext | null = null;
  try {
    context = new AudioCtx();
    const source = context.createMediaStreamSource(stream);
    const analyser = context.createAnalyser();
    analyser.fftSize = 1024;
    // Some engines pull an analyser only when it leads to the output: a silent gain closes the graph.
    const silent = context.createGain();
    silent.gain.value = 0;
    source.connect(analyser);
    analyser.connect(silent);
    silent.connect(context.destination);
    void context.resume?.()?.catch(() => undefined);
    const samples = new Float32Array(analyser.fftSize);
    const ctx = context;
    return {
      read: () => {
        analyser.getFloatTimeDomainData(samples);
        let sum = 0;
        for (const x of samples) sum += x * x;
        return levelOf(Math.sqrt(sum / samples.length));
      },
      close: () => {
        source.disconnect();
        void ctx.close()?.catch(() => undefined);
      },
    };
  } catch {
    void context?.close()?.catch(() => undefined);
    return null;
  }
}

interface SpeechCapture {
  stream: MediaStream;
  /** Blocks heard since they were last taken. */
  blocks: Float32Array[];
  close(): void;
}

/** Captures a microphone stream's audio at the recogniser's rate; hears nothing where the page cannot. */
function captureSpeech(stream: MediaStream): SpeechCapture {
  const capture: SpeechCapture = { stream, blocks: [], close: () => undefined };
  const AudioCtx = globalThis.AudioContext;
  if (typeof AudioCtx !== 'function') return capture;
  let closed = false;
  const nodes: AudioNode[] = [];
  let context: AudioContext;
  try {
    context = new AudioCtx({ sampleRate: PCM_SAMPLE_RATE });
  } catch (e) {
    console.error('Captions cannot hear the microphone', e);
    return capture;
  }
  capture.close = () => {
    closed = true;
    capture.blocks = [];
    nodes.forEach((node) => node.disconnect());
    void context.close()?.catch(() => undefined);
  };
  pcmCaptureNode(context, (block) => {
    if (!closed) capture.blocks.push(block);
  })
    .then((node) => {
      if (closed) return;
      const source = context.createMediaStreamSource(stream);
      // The capture runs only when its graph reaches the output: a silent gain closes it.
      const silent = context.createGain();
      silent.gain.value = 0;
      source.connect(node);
      node.connect(silent);
      silent.connect(context.destination);
      nodes.push(source, node, silent);
      void context.resume?.()?.catch(() => undefined);
    })
    .catch((e) => console.error('Captions cannot hear the microphone', e));
  return capture;
}

/** The meeting socket's address: the join data's signalling address, else this page's origin. */
export function meetingSocketUrl(join: MeetingJoinData): string {
  const given = join.meeting?.mediaPlacement?.signalingUrl;
  if (given) return given;
  const scheme = window.location.protocol === 'https:' ? 'wss:' : 'ws:';
  return `${scheme}//${window.location.host}${FAKE_MEETING_PATH}`;
}

function constraintsOf(device: MediaInput): MediaTrackConstraints | boolean {
  if (typeof device === 'string') return { deviceId: { exact: device } };
  return Object.keys(device).length ? (device as MediaTrackConstraints) : true;
}

const isStream = (device: MediaInput): device is MediaStream =>
  typeof MediaStream !== 'undefined' && device instanceof MediaStream;
const isTransform = (device: MediaInput): device is VideoTransformDevice =>
  typeof (device as VideoTransformDevice).transformStream === 'function';

function stopStream(stream: MediaStream | null): void {
  stream?.getTracks().forEach((track) => track.stop());
}

function fakeDevices(): DeviceController & { input(kind: 'audio' | 'video'): MediaStream | null } {
  const inputs: Record<'audio' | 'video', MediaStream | null> = { audio: null, video: null };
  const start = async (kind: 'audio' | 'video', device: MediaInput): Promise<MediaStream> => {
    let stream: MediaStream;
    if (isStream(device)) stream = device;
    else if (isTransform(device)) stream = await device.transformStream();
    else stream = await navigator.mediaDevices.getUserMedia({ [kind]: constraintsOf(device) });
    stopStream(inputs[kind]);
    inputs[kind] = stream;
    return stream;
  };
  const stop = async (kind: 'audio' | 'video') => {
    stopStream(inputs[kind]);
    inputs[kind] = null;
  };
  return {
    input: (kind) => inputs[kind],
    startAudioInput: (device) => start('audio', device),
    stopAudioInput: () => stop('audio'),
    startVideoInput: (device) => start('video', device),
    stopVideoInput: () => stop('video'),
    async chooseAudioOutput(deviceId) {
      if (deviceId === null) return;
      const outputs = (await navigator.mediaDevices.enumerateDevices()).filter((d) => d.kind === 'audiooutput');
      if (!outputs.some((d) => d.deviceId === deviceId)) throw new Error(`No audio output ${deviceId}`);
    },
  };
}

export function createFakeMeetingSession(join: MeetingJoinData): MeetingSession {
  const attendeeId = join.attendee?.attendeeId ?? '';
  const externalUserId = join.attendee?.externalUserId ?? '';
  const url = meetingSocketUrl(join);
  const observers = new Set<AudioVideoObserver>();
  const contentObservers = new Set<ContentShareObserver>();
  const presence = new Set<PresenceCallback>();
  const volumes = new Map<string, Set<VolumeCallback>>();
  const transcripts = new Set<TranscriptCallback>();
  // Tiles are numbered here, as the SDK does: one per attendee and kind.
  const tileIds = new Map<string, number>();
  let nextTileId = 1;
  let link: FakeLink | null = null;
  let running = false;
  let started = false;
  let muted = false;
  let videoOn = false;
  let contentOn = false;
  let failedAttempts = 0;
  let retryTimer: ReturnType<typeof setTimeout> | undefined;
  const devices = fakeDevices();
  // The microphone's level, read while the session runs and sent while in the meeting and unmuted.
  let meter: LevelMeter | null = null;
  let metered: MediaStream | null = null;
  let levelTimer: ReturnType<typeof setInterval> | undefined;
  let lastLevel = -1;
  const readLevel = () => {
    const stream = devices.input('audio');
    if (stream !== metered) {
      meter?.close();
      metered = stream;
      meter = stream ? meterOf(stream) : null;
    }
    if (!started || muted || !meter) return;
    const volume = meter.read();
    if (Math.abs(volume - lastLevel) < LEVEL_STEP && !(volume === 0 && lastLevel !== 0)) return;
    lastLevel = volume;
    send({ type: 'level', volume });
  };
  // While the meeting is transcribed, the microphone's audio goes to the meeting every tick, unmuted only.
  let transcribed = false;
  let speech: SpeechCapture | null = null;
  const feedSpeech = () => {
    const stream = devices.input('audio');
    const wanted = started && transcribed && !muted ? stream : null;
    if (speech && speech.stream !== wanted) {
      speech.close();
      speech = null;
    }
    if (!speech && wanted) speech = captureSpeech(wanted);
    if (!speech?.blocks.length) return;
    const pcm = toPcm16(speech.blocks);
    speech.blocks = [];
    link?.sendAudio(pcm);
  };
  const tick = () => {
    readLevel();
    feedSpeech();
  };
  const stopMeter = () => {
    clearInterval(levelTimer);
    levelTimer = undefined;
    meter?.close();
    meter = null;
    metered = null;
    speech?.close();
    speech = null;
  };
  // No media travels through the stand-in: the local tile shows this browser's camera, the others stay dark.
  const boundVideo = new Map<number, HTMLVideoElement>();

  const notify = (fn: (o: AudioVideoObserver) => void) => [...observers].forEach(fn);
  const tileKey = (attendee: string, isContent: boolean) => `${attendee}${isContent ? '#content' : ''}`;
  const tileIdOf = (key: string) => {
    let id = tileIds.get(key);
    if (!id) tileIds.set(key, (id = nextTileId++));
    return id;
  };
  // Until the meeting accepts the join, state is only kept: it goes out once started.
  const send = (message: FakeClientMessage) => {
    if (started) link?.send(message);
  };
  const localTile = (): VideoTile => ({
    tileId: tileIdOf(tileKey(attendeeId, false)), boundAttendeeId: attendeeId, boundExternalUserId: externalUserId,
    localTile: true, isContent: false, active: true,
  });

  const end = (terminal: boolean) => {
    running = false;
    started = false;
    clearTimeout(retryTimer);
    stopMeter();
    const l = link;
    link = null;
    l?.close();
    notify((o) => o.audioVideoDidStop?.(status(terminal)));
  };

  const onMessage = (m: FakeServerMessage) => {
    switch (m.type) {
      case 'started':
        failedAttempts = 0;
        started = true;
        lastLevel = -1;
        send({ type: 'mute', muted });
        if (videoOn) send({ type: 'video', on: true });
        if (contentOn) send({ type: 'content', on: true });
        notify((o) => o.audioVideoDidStart?.());
        break;
      case 'presence':
        presence.forEach((cb) => cb(m.attendeeId, m.present, m.externalUserId));
        break;
      case 'volume':
        volumes.get(m.attendeeId)?.forEach((cb) => cb(m.attendeeId, m.volume, m.muted));
        break;
      case 'tile': {
        if (m.attendeeId === attendeeId && !m.isContent) break; // our own camera is the local tile
        const tile: VideoTile = {
          tileId: tileIdOf(tileKey(m.attendeeId, m.isContent)), boundAttendeeId: m.attendeeId,
          boundExternalUserId: m.externalUserId, localTile: false, isContent: m.isContent, active: m.active,
        };
        notify((o) => o.videoTileDidUpdate?.(tile));
        break;
      }
      case 'tileRemoved': {
        const key = tileKey(m.attendeeId, m.isContent);
        const id = tileIds.get(key);
        if (id !== undefined && !(m.attendeeId === attendeeId && !m.isContent)) {
          tileIds.delete(key);
          notify((o) => o.videoTileWasRemoved?.(id));
        }
        break;
      }
      case 'transcript':
        transcripts.forEach((cb) => cb({ results: m.results }));
        break;
      case 'transcription':
        transcribed = m.on;
        break;
      case 'stopped':
        end(true);
        break;
    }
  };

  const connect = () => {
    const self: FakeLink = linkFactory(url, {
      open: () => {
        if (link === self) self.send({ type: 'join', meetingId: join.meeting?.meetingId ?? '', attendeeId, joinToken: join.attendee?.joinToken ?? '' });
      },
      message: (m) => {
        if (link === self) onMessage(m);
      },
      closed: () => {
        if (link !== self || !running) return;
        // Dropped without a stop: reconnect, as the SDK does, until it gives up.
        link = null;
        if (++failedAttempts > RECONNECT_ATTEMPTS) return end(true);
        if (started) notify((o) => o.audioVideoDidStartConnecting?.(true));
        started = false;
        retryTimer = setTimeout(() => {
          if (running) connect();
        }, RECONNECT_DELAY_MS);
      },
    });
    link = self;
  };

  const audioVideo: AudioVideo = {
    chooseVideoInputQuality: () => undefined,
    setVideoMaxBandwidthKbps: () => undefined,
    addObserver: (o) => void observers.add(o),
    removeObserver: (o) => void observers.delete(o),
    addContentShareObserver: (o) => void contentObservers.add(o),
    realtimeSubscribeToAttendeeIdPresence: (cb) => void presence.add(cb),
    realtimeSubscribeToVolumeIndicator: (id, cb) => {
      const set = volumes.get(id) ?? new Set();
      set.add(cb);
      volumes.set(id, set);
    },
    realtimeUnsubscribeFromVolumeIndicator: (id, cb) => {
      if (cb) volumes.get(id)?.delete(cb);
      else volumes.delete(id);
    },
    realtimeMuteLocalAudio: () => {
      muted = true;
      send({ type: 'mute', muted });
    },
    realtimeUnmuteLocalAudio: () => {
      muted = false;
      lastLevel = -1;
      send({ type: 'mute', muted });
      return true;
    },
    start: () => {
      if (running) return;
      running = true;
      failedAttempts = 0;
      levelTimer = setInterval(tick, LEVEL_INTERVAL_MS);
      notify((o) => o.audioVideoDidStartConnecting?.(false));
      connect();
    },
    stop: () => {
      if (!running) return;
      send({ type: 'leave' });
      end(false);
    },
    startLocalVideoTile: () => {
      videoOn = true;
      send({ type: 'video', on: true });
      const tile = localTile();
      notify((o) => o.videoTileDidUpdate?.(tile));
      return tile.tileId!;
    },
    stopLocalVideoTile: () => {
      if (!videoOn) return;
      videoOn = false;
      send({ type: 'video', on: false });
      notify((o) => o.videoTileDidUpdate?.({ ...localTile(), active: false }));
    },
    startContentShare: async () => {
      contentOn = true;
      send({ type: 'content', on: true });
      contentObservers.forEach((o) => o.contentShareDidStart?.());
    },
    stopContentShare: () => {
      if (!contentOn) return;
      contentOn = false;
      send({ type: 'content', on: false });
      contentObservers.forEach((o) => o.contentShareDidStop?.());
    },
    bindVideoElement: (tileId, element) => {
      boundVideo.set(tileId, element);
      const local = tileIds.get(tileKey(attendeeId, false)) === tileId;
      element.srcObject = local ? devices.input('video') : null;
      if (local) void element.play()?.catch(() => undefined);
    },
    unbindVideoElement: (tileId) => {
      const element = boundVideo.get(tileId);
      boundVideo.delete(tileId);
      if (element) element.srcObject = null;
    },
    bindAudioElement: async () => undefined,
    unbindAudioElement: () => undefined,
    transcriptionController: {
      subscribeToTranscriptEvent: (cb) => void transcripts.add(cb),
      unsubscribeFromTranscriptEvent: (cb) => void transcripts.delete(cb),
    },
  };

  return { audioVideo, deviceController: devices, logger: {} };
}

/** Effects that pass the camera through unchanged, so stand-in builds can choose them offline. */
export const fakeVideoEffects: VideoEffects = {
  isSupported: async () => true,
  createProcessor: async () => ({ destroy: async () => undefined }),
  createTransformDevice: (camera) => {
    let inner: MediaInput = camera;
    const device: VideoTransformDevice = {
      chooseNewInnerDevice: (next) => {
        inner = next;
        return device;
      },
      transformStream: async (stream) =>
        stream ?? navigator.mediaDevices.getUserMedia({ video: constraintsOf(inner) }),
    };
    return device;
  },
};
