import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import type { ToastParams } from '../../vestrel';
import { registerDialogService } from '../../vestrel/service/global-service';
import type { TranscriptionRequest, TranscriptResult } from '../../utils/transcribe';
import { displayLevel, IDENTIFY_AMONG, rootMeanSquare, toPcm16, useSpeechToText } from './use-speech-to-text';

const transcribe = vi.hoisted(() => ({ open: vi.fn() }));
vi.mock('../../utils/transcribe', () => ({ openTranscription: transcribe.open }));

/** A result stream the test feeds, and the audio the hook sends into it. */
function fakeStream() {
  const queue: TranscriptResult[] = [];
  let wake: (() => void) | null = null;
  let ended = false;
  const sent: Uint8Array[] = [];
  const stream = {
    close: vi.fn(() => {
      ended = true;
      wake?.();
    }),
    results: (async function* () {
      for (;;) {
        while (queue.length) yield queue.shift()!;
        if (ended) return;
        await new Promise<void>((r) => (wake = r));
      }
    })(),
  };
  return {
    stream,
    sent,
    push(text: string, isPartial: boolean) {
      queue.push({ text, isPartial });
      wake?.();
    },
    /** Drains the hook's audio stream into `sent`. */
    pump(audio: AsyncIterable<Uint8Array>) {
      void (async () => {
        for await (const chunk of audio) sent.push(chunk);
      })();
    },
  };
}

let loud = 0; // the microphone's amplitude, 0 to 1
let worklet: { port: { onmessage: ((e: MessageEvent) => void) | null } } | null;
let contexts: { close: ReturnType<typeof vi.fn> }[];
let tracks: { stop: ReturnType<typeof vi.fn> }[];
let micAnswer: () => Promise<MediaStream>;
let toasts: ToastParams[];
let fetchStatus: number;
let errors: ReturnType<typeof vi.spyOn>;

class FakeAudioContext {
  audioWorklet = { addModule: vi.fn(async () => undefined) };
  destination = {};
  close = vi.fn(async () => undefined);
  constructor() {
    contexts.push(this);
  }
  node() {
    return { connect: vi.fn(), disconnect: vi.fn() };
  }
  createMediaStreamSource = () => this.node();
  createGain = () => ({ ...this.node(), gain: { value: 1 } });
  createAnalyser = () => ({
    ...this.node(),
    fftSize: 0,
    smoothingTimeConstant: 0,
    getByteTimeDomainData: (a: Uint8Array) => a.fill(128 + Math.round(loud * 127)),
    getFloatTimeDomainData: (a: Float32Array) => a.fill(loud),
  });
}

class FakeWorkletNode {
  port = { onmessage: null as ((e: MessageEvent) => void) | null };
  connect = vi.fn();
  disconnect = vi.fn();
  constructor(_ctx: unknown, name: string) {
    expect(name).toBe('speech-capture');
    worklet = this;
  }
}

function microphone(): MediaStream {
  const track = { stop: vi.fn() };
  tracks.push(track);
  return { getTracks: () => [track] } as unknown as MediaStream;
}

let stream: ReturnType<typeof fakeStream>;

beforeEach(() => {
  vi.useFakeTimers();
  loud = 0.5;
  worklet = null;
  contexts = [];
  tracks = [];
  toasts = [];
  fetchStatus = 200;
  micAnswer = async () => microphone();
  stream = fakeStream();
  transcribe.open.mockReset().mockImplementation(async (req: TranscriptionRequest) => {
    stream.pump(req.audio);
    return stream.stream;
  });
  registerDialogService({ openDialog: () => undefined, showToast: (p) => toasts.push(p) });
  errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.stubGlobal('AudioContext', FakeAudioContext);
  vi.stubGlobal('AudioWorkletNode', FakeWorkletNode);
  vi.stubGlobal('navigator', { mediaDevices: { getUserMedia: vi.fn(() => micAnswer()) } });
  vi.stubGlobal(
    'fetch',
    vi.fn(async () => new Response(JSON.stringify({ accessKeyId: 'A', secretAccessKey: 'S', sessionToken: 'T', region: 'us-east-1' }), { status: fetchStatus })),
  );
  URL.createObjectURL = vi.fn(() => 'blob:worklet');
  URL.revokeObjectURL = vi.fn();
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  errors.mockRestore();
});

const later = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

async function started(options: Parameters<typeof useSpeechToText>[0] = {}) {
  const hook = renderHook(() => useSpeechToText(options));
  await act(async () => {
    void hook.result.current.startRecording();
  });
  await later(0);
  return hook;
}

describe('useSpeechToText', () => {
  it('shows recording at once, streams audio, shows partial and final results, and offers all sentences on stop', async () => {
    const hook = renderHook(() => useSpeechToText());
    act(() => void hook.result.current.startRecording());
    expect(hook.result.current.state).toMatchObject({ isRecording: true, isPendingAccept: false, transcript: '', segments: [], error: null });
    await later(0);
    expect(transcribe.open).toHaveBeenCalledWith(expect.objectContaining({ language: 'auto', identifyAmong: IDENTIFY_AMONG }));
    expect(IDENTIFY_AMONG).toBe('en-US,es-ES,fr-FR,de-DE,it-IT,pt-BR,ja-JP,ko-KR,zh-CN');

    // Captured blocks go out together as one audio event about every 100 ms.
    worklet!.port.onmessage!({ data: new Float32Array([0.5, -0.5]) } as MessageEvent);
    worklet!.port.onmessage!({ data: new Float32Array([1]) } as MessageEvent);
    await later(100);
    expect(stream.sent.map((c) => c.length)).toEqual([6]);

    await act(async () => stream.push('hello', true));
    expect(hook.result.current.state.transcript).toBe('hello');
    await act(async () => stream.push(' hello world ', false));
    expect(hook.result.current.state).toMatchObject({ transcript: '', segments: ['hello world'] });
    await act(async () => stream.push('and more', true));

    act(() => void hook.result.current.stopRecording());
    expect(hook.result.current.state).toMatchObject({ isRecording: false, isProcessing: true });
    await later(500);
    expect(hook.result.current.state).toMatchObject({
      isProcessing: false, isPendingAccept: true, transcript: '', segments: ['hello world', 'and more'],
    });
    expect(tracks[0].stop).toHaveBeenCalled();
    expect(contexts[0].close).toHaveBeenCalled();
    expect(stream.stream.close).toHaveBeenCalled();
  });

  it('sends the chosen language for the next recording', async () => {
    const hook = renderHook(() => useSpeechToText());
    act(() => hook.result.current.setLanguage('ja-JP'));
    await act(async () => void hook.result.current.startRecording());
    await later(0);
    expect(transcribe.open).toHaveBeenCalledWith(expect.objectContaining({ language: 'ja-JP' }));
    expect(hook.result.current.state.language).toBe('ja-JP');
  });

  it('accepting three sentences calls the sentence callback three times, then completion once with all', async () => {
    const calls: string[] = [];
    const hook = await started({ onSegmentComplete: (s) => calls.push(`segment:${s}`), onTranscriptComplete: (all) => calls.push(`done:${all.join('|')}`) });
    for (const s of ['One.', 'Two.', 'Three.']) await act(async () => stream.push(s, false));
    act(() => void hook.result.current.stopRecording());
    await later(500);
    act(() => hook.result.current.acceptTranscript());
    expect(calls).toEqual(['segment:One.', 'segment:Two.', 'segment:Three.', 'done:One.|Two.|Three.']);
    expect(hook.result.current.state).toMatchObject({ isPendingAccept: false, segments: [] });
  });

  it('discarding drops the sentences and completes with none', async () => {
    const done = vi.fn();
    const segment = vi.fn();
    const hook = await started({ onSegmentComplete: segment, onTranscriptComplete: done });
    await act(async () => stream.push('Keep?', false));
    act(() => void hook.result.current.stopRecording());
    await later(500);
    act(() => hook.result.current.discardTranscript());
    expect(done).toHaveBeenCalledWith([]);
    expect(segment).not.toHaveBeenCalled();
    expect(hook.result.current.state).toMatchObject({ isPendingAccept: false, segments: [], transcript: '' });
  });

  it('stops by itself after 3 seconds of silence, with no verdict when nothing was said', async () => {
    loud = 0;
    const hook = await started();
    await later(2900);
    expect(hook.result.current.state.isRecording).toBe(true);
    await later(300);
    expect(hook.result.current.state.isRecording).toBe(false);
    await later(500);
    expect(hook.result.current.state).toMatchObject({ isProcessing: false, isPendingAccept: false });
  });

  it('a louder moment forgets the quiet', async () => {
    loud = 0;
    const hook = await started();
    await later(2500);
    loud = 0.3;
    await later(100);
    loud = 0;
    await later(2500);
    expect(hook.result.current.state.isRecording).toBe(true);
  });

  it('stopping before the microphone answered leaves no open microphone', async () => {
    let answer!: (m: MediaStream) => void;
    micAnswer = () => new Promise((r) => (answer = r));
    const hook = renderHook(() => useSpeechToText());
    act(() => void hook.result.current.startRecording());
    act(() => void hook.result.current.stopRecording());
    await act(async () => answer(microphone()));
    await later(500);
    expect(tracks[0].stop).toHaveBeenCalled();
    expect(transcribe.open).not.toHaveBeenCalled();
    expect(hook.result.current.state).toMatchObject({ isRecording: false, isProcessing: false, isPendingAccept: false });
  });

  it('cancelling releases everything and resets the state', async () => {
    const hook = await started();
    await act(async () => stream.push('half', true));
    act(() => hook.result.current.cancelRecording());
    expect(hook.result.current.state).toMatchObject({ isRecording: false, isPendingAccept: false, transcript: '', segments: [], audioLevel: 0 });
    expect(tracks[0].stop).toHaveBeenCalled();
    expect(stream.stream.close).toHaveBeenCalled();
  });

  it.each([
    ['a refused microphone', () => (micAnswer = () => Promise.reject(new DOMException('no', 'NotAllowedError'))), 'Microphone permission denied'],
    ['no microphone', () => (micAnswer = () => Promise.reject(new DOMException('none', 'NotFoundError'))), 'Could not access microphone'],
    ['a credentials error', () => (fetchStatus = 500), 'Could not access microphone'],
    ['no audio worklets', () => vi.stubGlobal('AudioWorkletNode', undefined), 'Could not access microphone'],
    ['the service refusing the stream', () => transcribe.open.mockRejectedValue(new Error('403')), 'Could not access microphone'],
  ])('%s ends the recording with a clear message', async (_, arrange, message) => {
    arrange();
    const hook = await started();
    expect(hook.result.current.state).toMatchObject({ isRecording: false, isProcessing: false, error: message, audioLevel: 0 });
    expect(toasts).toEqual([expect.objectContaining({ variant: 'error', title: message })]);
    expect(errors).toHaveBeenCalled();
    for (const t of tracks) expect(t.stop).toHaveBeenCalled();
  });

  it('logs the status of a refused credentials request', async () => {
    fetchStatus = 403;
    await started();
    expect(errors).toHaveBeenCalledWith('Failed to fetch transcribe credentials: 403');
  });
});

describe('audio helpers', () => {
  it.each([
    [[0], [0, 0]],
    [[1], [0xff, 0x7f]],
    [[-1], [0x00, 0x80]],
    [[2, -3], [0xff, 0x7f, 0x00, 0x80]],
    [[0.5], [0xff, 0x3f]],
  ])('converts %j to 16-bit little-endian PCM', (samples, bytes) => {
    expect([...toPcm16([new Float32Array(samples)])]).toEqual(bytes);
  });

  it('measures the display level and the loudness', () => {
    expect(displayLevel(new Uint8Array([128, 128]))).toBe(0);
    expect(displayLevel(new Uint8Array([128, 192]))).toBeCloseTo(0.75);
    expect(displayLevel(new Uint8Array([0, 255]))).toBe(1);
    expect(rootMeanSquare(new Float32Array([0.5, -0.5]))).toBeCloseTo(0.5);
  });
});
