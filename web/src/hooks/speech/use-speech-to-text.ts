import { useCallback, useEffect, useRef, useState } from 'react';
import { showToast } from '../../vestrel';
import i18n from '../../utils/i18n';
import { apiUrl } from '../../utils/data-layer/config';
import { openTranscription, type TranscribeCredentials, type TranscriptionStream } from '../../utils/transcribe';
import { PCM_SAMPLE_RATE, pcmCaptureNode, toPcm16 } from '../../utils/audio/pcm-capture';

export { toPcm16 };

export interface SpeechLanguage {
  code: string;
  label: string;
}

/** The languages dictation offers, automatic detection first. */
export const LANGUAGE_OPTIONS: readonly SpeechLanguage[] = [
  { code: 'auto', label: 'Auto-detect' },
  { code: 'en-US', label: 'English' },
  { code: 'es-ES', label: 'Español' },
  { code: 'fr-FR', label: 'Français' },
  { code: 'de-DE', label: 'Deutsch' },
  { code: 'it-IT', label: 'Italiano' },
  { code: 'pt-BR', label: 'Português' },
  { code: 'ja-JP', label: '日本語' },
  { code: 'ko-KR', label: '한국어' },
  { code: 'zh-CN', label: '中文' },
];

/** The languages the service chooses among when it identifies the language itself. */
export const IDENTIFY_AMONG = LANGUAGE_OPTIONS.slice(1)
  .map((l) => l.code)
  .join(',');

export const SEND_INTERVAL_MS = 100;
export const FINAL_RESULTS_WAIT_MS = 500;
export const SILENCE_LEVEL = 0.02;
export const SILENCE_STOP_MS = 3000;

export interface SpeechState {
  isRecording: boolean;
  isProcessing: boolean;
  isPendingAccept: boolean;
  transcript: string;
  segments: string[];
  error: string | null;
  audioLevel: number;
  language: string;
}

const INITIAL: SpeechState = {
  isRecording: false,
  isProcessing: false,
  isPendingAccept: false,
  transcript: '',
  segments: [],
  error: null,
  audioLevel: 0,
  language: 'auto',
};

/** The level for display from byte samples around 128, from 0 to 1. */
export function displayLevel(bytes: Uint8Array): number {
  let max = 0;
  for (const b of bytes) max = Math.max(max, Math.abs(b - 128));
  return Math.min(1, (max / 128) * 1.5);
}

export function rootMeanSquare(samples: Float32Array): number {
  let sum = 0;
  for (const s of samples) sum += s * s;
  return samples.length ? Math.sqrt(sum / samples.length) : 0;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function fetchCredentials(): Promise<TranscribeCredentials> {
  const res = await fetch(`${apiUrl()}api/transcribe/token`, { credentials: 'include' });
  if (!res.ok) {
    console.error(`Failed to fetch transcribe credentials: ${res.status}`);
    throw new Error(`credentials ${res.status}`);
  }
  return (await res.json()) as TranscribeCredentials;
}

/** One recording's resources; released once, whatever ended it. */
interface Session {
  finishing: boolean;
  released: boolean;
  blocks: Float32Array[];
  mic?: MediaStream;
  context?: AudioContext;
  nodes: AudioNode[];
  frame?: number;
  stream?: TranscriptionStream;
}

function release(s: Session) {
  s.released = true;
  s.finishing = true;
  if (s.frame !== undefined) cancelAnimationFrame(s.frame);
  for (const node of s.nodes) node.disconnect();
  s.nodes = [];
  void s.context?.close().catch(() => undefined);
  s.mic?.getTracks().forEach((t) => t.stop());
  s.stream?.close();
  s.blocks = [];
}

/** Sends the buffered audio every 100 ms until the recording finishes, then what is left. */
async function* audioEvents(s: Session): AsyncGenerator<Uint8Array> {
  while (!s.finishing) {
    await sleep(SEND_INTERVAL_MS);
    const blocks = s.blocks.splice(0);
    if (blocks.length) yield toPcm16(blocks);
  }
  const rest = s.blocks.splice(0);
  if (rest.length && !s.released) yield toPcm16(rest);
}

const isRefusal = (e: unknown) => e instanceof DOMException && (e.name === 'NotAllowedError' || e.name === 'SecurityError');

export interface UseSpeechToTextOptions {
  onSegmentComplete?: (sentence: string) => void;
  onTranscriptComplete?: (sentences: string[]) => void;
}

/** Dictation: records the microphone, streams it to the speech service and hands back the accepted sentences. */
export function useSpeechToText({ onSegmentComplete, onTranscriptComplete }: UseSpeechToTextOptions = {}) {
  const [state, setState] = useState<SpeechState>(INITIAL);
  const session = useRef<Session | null>(null);
  // What the state holds, readable without waiting for a render.
  const live = useRef({ segments: [] as string[], transcript: '', pending: [] as string[], language: 'auto' });
  const callbacks = useRef({ onSegmentComplete, onTranscriptComplete });
  callbacks.current = { onSegmentComplete, onTranscriptComplete };

  const patch = useCallback((p: Partial<SpeechState>) => setState((s) => ({ ...s, ...p })), []);

  const stopRecording = useCallback(async () => {
    const s = session.current;
    if (!s || s.finishing) return;
    s.finishing = true;
    patch({ isRecording: false, isProcessing: true });
    await sleep(FINAL_RESULTS_WAIT_MS);
    // Cancelled or failed meanwhile: that already settled the state.
    if (session.current !== s) return;
    const finished = [...live.current.segments, live.current.transcript].map((x) => x.trim()).filter(Boolean);
    live.current = { ...live.current, segments: [], transcript: '', pending: finished };
    patch({ isPendingAccept: finished.length > 0, isProcessing: false, transcript: '', segments: finished });
    release(s);
    session.current = null;
  }, [patch]);

  const watchLevel = useCallback(
    (s: Session, analyser: AnalyserNode) => {
      const bytes = new Uint8Array(analyser.fftSize);
      const floats = new Float32Array(analyser.fftSize);
      let quietSince: number | null = null;
      const tick = () => {
        if (s.finishing) return;
        analyser.getByteTimeDomainData(bytes);
        analyser.getFloatTimeDomainData(floats);
        patch({ audioLevel: displayLevel(bytes) });
        const now = performance.now();
        if (rootMeanSquare(floats) < SILENCE_LEVEL) {
          quietSince ??= now;
          if (now - quietSince > SILENCE_STOP_MS) {
            void stopRecording();
            return;
          }
        } else quietSince = null;
        s.frame = requestAnimationFrame(tick);
      };
      s.frame = requestAnimationFrame(tick);
    },
    [patch, stopRecording],
  );

  const readResults = useCallback(
    async (s: Session, stream: TranscriptionStream) => {
      try {
        for await (const r of stream.results) {
          if (s.released) return;
          if (r.isPartial) {
            live.current.transcript = r.text;
            patch({ transcript: r.text });
          } else {
            live.current.segments = [...live.current.segments, r.text.trim()];
            live.current.transcript = '';
            patch({ segments: live.current.segments, transcript: '' });
          }
        }
      } catch (e) {
        if (!s.finishing) console.error('Transcription stream failed', e);
      }
    },
    [patch],
  );

  const startRecording = useCallback(async () => {
    if (session.current) return;
    const s: Session = { finishing: false, released: false, blocks: [], nodes: [] };
    session.current = s;
    live.current = { ...live.current, segments: [], transcript: '', pending: [] };
    patch({ isRecording: true, isProcessing: false, isPendingAccept: false, error: null, transcript: '', segments: [], audioLevel: 0 });
    const language = live.current.language;
    try {
      const micAsked = navigator.mediaDevices
        .getUserMedia({ audio: { channelCount: 1, sampleRate: PCM_SAMPLE_RATE, echoCancellation: true, noiseSuppression: true } })
        .then((mic) => {
          // A recording that ended while the browser asked never keeps the microphone.
          if (s.finishing) mic.getTracks().forEach((t) => t.stop());
          else s.mic = mic;
          return mic;
        });
      const [mic, credentials] = await Promise.all([micAsked, fetchCredentials()]);
      if (s.finishing) return release(s);
      if (typeof AudioWorkletNode === 'undefined') throw new Error('Audio worklets are not supported');
      const context = new AudioContext({ sampleRate: PCM_SAMPLE_RATE });
      s.context = context;
      const capture = await pcmCaptureNode(context, (block) => {
        if (!s.finishing) s.blocks.push(block);
      });
      if (s.finishing) return release(s);
      const source = context.createMediaStreamSource(mic);
      const analyser = context.createAnalyser();
      analyser.fftSize = 2048;
      analyser.smoothingTimeConstant = 0.3;
      const mute = context.createGain();
      mute.gain.value = 0;
      source.connect(analyser);
      source.connect(capture);
      capture.connect(mute);
      mute.connect(context.destination);
      s.nodes = [source, analyser, capture, mute];
      const stream = await openTranscription({ credentials, language, identifyAmong: IDENTIFY_AMONG, audio: audioEvents(s) });
      s.stream = stream;
      if (s.released) return stream.close();
      watchLevel(s, analyser);
      void readResults(s, stream);
    } catch (e) {
      if (s.released) return;
      console.error('Dictation failed to start', e);
      const message = i18n.t(isRefusal(e) ? 'chat_input.microphone_permission_denied' : 'chat_input.microphone_error');
      showToast({ variant: 'error', title: message });
      release(s);
      if (session.current === s) session.current = null;
      live.current = { ...live.current, segments: [], transcript: '', pending: [] };
      patch({ isRecording: false, isProcessing: false, isPendingAccept: false, transcript: '', segments: [], audioLevel: 0, error: message });
    }
  }, [patch, readResults, watchLevel]);

  const cancelRecording = useCallback(() => {
    if (session.current) release(session.current);
    session.current = null;
    live.current = { ...live.current, segments: [], transcript: '', pending: [] };
    setState((s) => ({ ...INITIAL, language: s.language }));
  }, []);

  const acceptTranscript = useCallback(() => {
    const sentences = live.current.pending;
    for (const sentence of sentences) if (sentence) callbacks.current.onSegmentComplete?.(sentence);
    callbacks.current.onTranscriptComplete?.(sentences);
    live.current.pending = [];
    patch({ isPendingAccept: false, segments: [] });
  }, [patch]);

  const discardTranscript = useCallback(() => {
    live.current.pending = [];
    patch({ isPendingAccept: false, transcript: '', segments: [] });
    callbacks.current.onTranscriptComplete?.([]);
  }, [patch]);

  const setLanguage = useCallback(
    (code: string) => {
      live.current.language = code;
      patch({ language: code });
    },
    [patch],
  );

  useEffect(
    () => () => {
      if (session.current) release(session.current);
      session.current = null;
    },
    [],
  );

  return { state, startRecording, stopRecording, cancelRecording, acceptTranscript, discardTranscript, setLanguage };
}
