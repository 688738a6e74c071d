import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChatItemType } from '../js/types';
import { useDashboardStore } from '../components/stores/dashboard-state';
import { showToast } from '../vestrel';
import { feedGlobalUploader, type StoryFile } from './files/use-file-uploader';
import { useChatUpload } from './messages/use-chat-upload';
import { recordingWithoutAlpha } from '../utils/webm-alpha';

export type StoryState = 'loading' | 'init' | 'record' | 'stop';
export type StorySource = 'camera' | 'screen';

/** Where a story goes: a conversation (from the composer) or a space's files (from the files menu). */
export type StoryTarget = (ChatItemType & { enableMessage: true }) | { type: 'project'; projectId?: string; folderId?: string };

/** The chosen capture devices; none means the system's default. */
export interface StoryDevices {
  camera?: string;
  microphone?: string;
}

/**
 * Recording types in order of preference. Chromium and Firefox record WebM; WebKit (Safari, and WebKitGTK through
 * GStreamer's H.264 encoder) records MP4 only.
 */
export const STORY_TYPES = ['video/webm;codecs=vp8', 'video/webm', 'video/mp4;codecs=avc1', 'video/mp4'] as const;

/** How long "Share & Record" waits after the screen shows before it starts the recorder. */
export const SHARE_AND_RECORD_DELAY_MS = 500;
/** How often the elapsed time is refreshed. */
export const CLOCK_MS = 1000;

const CAMERA_SIZE = { width: 1280, height: 720 };

/** The first recording type this browser supports, or null when it records none (or has no recorder). */
export function pickRecorderType(isTypeSupported: ((type: string) => boolean) | undefined): string | null {
  if (!isTypeSupported) return null;
  return STORY_TYPES.find((type) => isTypeSupported(type)) ?? null;
}

/** The file extension of a recording type: its subtype, without parameters. */
export function extensionOf(type: string): string {
  return type.split(';')[0].split('/')[1] ?? 'webm';
}

/** The story's file name: "story_" and the UTC date-time to the second, with the recording's extension. */
export function storyFileName(now: Date, type: string): string {
  return `story_${now.toISOString().slice(0, 19)}.${extensionOf(type)}`;
}

const two = (n: number) => String(n).padStart(2, '0');

/** Elapsed milliseconds as hours, minutes and seconds of two digits each ("00:01:15"); plain arithmetic, no clock. */
export function formatElapsed(ms: number): string {
  const total = Math.max(0, Math.floor(ms / 1000));
  return `${two(Math.floor(total / 3600))}:${two(Math.floor((total % 3600) / 60))}:${two(total % 60)}`;
}

/** How full the stop button's ring is: the seconds of the current minute out of 60 (0 to less than 1). */
export function ringFraction(ms: number): number {
  return (Math.max(0, Math.floor(ms / 1000)) % 60) / 60;
}

const stopTracks = (stream: MediaStream | null | undefined) => stream?.getTracks().forEach((t) => t.stop());

const recorderSupport = () =>
  typeof MediaRecorder === 'undefined' ? undefined : (type: string) => MediaRecorder.isTypeSupported(type);

/** A camera capture with the microphone, from the chosen devices when there are any. */
const cameraConstraints = (devices: StoryDevices): MediaStreamConstraints => ({
  audio: devices.microphone ? { deviceId: { exact: devices.microphone } } : true,
  video: devices.camera ? { ...CAMERA_SIZE, deviceId: { exact: devices.camera } } : CAMERA_SIZE,
});

/**
 * The story recorder: shows the camera (or a shared screen with the microphone), records what it shows, and hands the
 * recording to the conversation's upload or to the global files uploader. The dialog owns one; its settings panel
 * switches devices through `switchDevice`.
 */
export function useStory() {
  const { t } = useTranslation();
  const target = useDashboardStore((s) => s.modal?.file) as StoryTarget | undefined;
  const chat = target && 'enableMessage' in target && target.enableMessage ? target : undefined;
  const { onUploadImage } = useChatUpload(chat);

  const [state, setState] = useState<StoryState>('loading');
  const [source, setSource] = useState<StorySource>('camera');
  const [elapsed, setElapsed] = useState<number | null>(null);
  const [screenShown, setScreenShown] = useState(false);
  const [screenOptions, setScreenOptions] = useState(false);
  const [recorderType] = useState(() => pickRecorderType(recorderSupport()));
  const [uploading, setUploading] = useState(false);
  // No camera could be started (none there, or held by another program): said instead of loading for ever.
  const [cameraFailed, setCameraFailed] = useState(false);

  const videoRef = useRef<HTMLVideoElement | null>(null);
  const shown = useRef<MediaStream | null>(null);
  const screen = useRef<MediaStream | null>(null);
  const mic = useRef<MediaStream | null>(null);
  const recorder = useRef<MediaRecorder | null>(null);
  const chunks = useRef<Blob[]>([]);
  const recording = useRef<Blob | null>(null);
  const playback = useRef<string | null>(null);
  const clock = useRef<ReturnType<typeof setInterval> | null>(null);
  const delayed = useRef<ReturnType<typeof setTimeout> | null>(null);
  const devices = useRef<StoryDevices>({});
  const closed = useRef(false);

  const stopClock = () => {
    if (clock.current) clearInterval(clock.current);
    clock.current = null;
    if (delayed.current) clearTimeout(delayed.current);
    delayed.current = null;
  };

  /** Stops the recorder and the clock and releases camera, screen and microphone. */
  const releaseAll = useCallback(() => {
    stopClock();
    const active = recorder.current;
    recorder.current = null;
    if (active && active.state !== 'inactive') {
      active.onstop = null;
      active.stop();
    }
    for (const stream of [shown.current, screen.current, mic.current]) stopTracks(stream);
    shown.current = screen.current = mic.current = null;
  }, []);

  const forgetRecording = () => {
    if (playback.current) URL.revokeObjectURL(playback.current);
    playback.current = null;
    recording.current = null;
  };

  /** Puts a live stream on the video, muted (the user would hear themselves). */
  const show = useCallback((stream: MediaStream) => {
    shown.current = stream;
    const video = videoRef.current;
    if (!video) return;
    video.removeAttribute('src');
    video.loop = false;
    video.srcObject = stream;
    video.muted = true;
    void video.play()?.catch(() => undefined);
  }, []);

  const openCamera = useCallback(async () => {
    try {
      const stream = await navigator.mediaDevices.getUserMedia(cameraConstraints(devices.current));
      if (closed.current) return stopTracks(stream);
      releaseAll();
      show(stream);
      setCameraFailed(false);
      setSource('camera');
      setScreenShown(false);
      setState('init');
    } catch (error) {
      if ((error as DOMException)?.name === 'NotAllowedError') {
        showToast({ variant: 'info', title: t('stories.permission_title'), description: t('stories.permission_message') });
      } else {
        console.error('The camera did not open:', error);
        if (!closed.current) setCameraFailed(true);
      }
    }
  }, [releaseAll, show, t]);

  const startRecording = useCallback(() => {
    const stream = shown.current;
    if (!stream || !recorderType || recorder.current) return;
    forgetRecording();
    chunks.current = [];
    const media = new MediaRecorder(stream, { mimeType: recorderType });
    media.ondataavailable = (event) => {
      if (event.data.size > 0) chunks.current.push(event.data);
    };
    recorder.current = media;
    if (videoRef.current) videoRef.current.muted = true;
    media.start();
    setState('record');
    setElapsed(null);
    const started = Date.now();
    stopClock();
    clock.current = setInterval(() => setElapsed(Date.now() - started), CLOCK_MS);
  }, [recorderType]);

  const shareScreen = useCallback(
    async (thenRecord: boolean) => {
      setScreenOptions(false);
      try {
        const display = await navigator.mediaDevices.getDisplayMedia({ video: true });
        let audio: MediaStream;
        try {
          audio = await navigator.mediaDevices.getUserMedia({
            audio: devices.current.microphone ? { deviceId: { exact: devices.current.microphone } } : true,
          });
        } catch (error) {
          stopTracks(display);
          throw error;
        }
        if (closed.current) return [display, audio].forEach(stopTracks);
        releaseAll();
        screen.current = display;
        mic.current = audio;
        const [video] = display.getVideoTracks();
        // The system's own "stop sharing" control ends the screen's track: back to the camera.
        video?.addEventListener('ended', () => {
          if (screen.current === display) void openCamera();
        });
        show(new MediaStream([...audio.getAudioTracks(), ...display.getVideoTracks()]));
        setSource('screen');
        setScreenShown(true);
        setState('init');
        if (thenRecord) delayed.current = setTimeout(startRecording, SHARE_AND_RECORD_DELAY_MS);
      } catch (error) {
        console.error('Screen sharing failed:', error);
        if (!closed.current) void openCamera();
      }
    },
    [openCamera, releaseAll, show, startRecording],
  );

  /** From the camera, offers the screen; from the screen, returns to the camera. Only before recording. */
  const switchSource = useCallback(() => {
    if (state !== 'init') return;
    if (source === 'camera') setScreenOptions(true);
    else void openCamera();
  }, [openCamera, source, state]);

  const stopRecording = useCallback(() => {
    const media = recorder.current;
    if (!media) return;
    stopClock();
    media.onstop = async () => {
      recorder.current = null;
      const recorded = new Blob(chunks.current, { type: recorderType ?? undefined });
      // A recorder that claims a type its encoders cannot make hands back nothing: say so and start over.
      if (!recorded.size) {
        console.error('The recording came out empty:', recorderType);
        showToast({ variant: 'error', title: t('stories.empty') });
        void openCamera();
        return;
      }
      // Without the alpha mark Chromium puts on every WebM video, so that every player reads the story.
      const blob = await recordingWithoutAlpha(recorded).catch(() => recorded);
      if (closed.current) return;
      recording.current = blob;
      for (const stream of [shown.current, screen.current, mic.current]) stopTracks(stream);
      shown.current = screen.current = mic.current = null;
      const video = videoRef.current;
      if (video) {
        playback.current = URL.createObjectURL(blob);
        video.srcObject = null;
        video.src = playback.current;
        video.loop = true;
        video.muted = false;
        void video.play()?.catch(() => undefined);
      }
      setScreenShown(false);
      setState('stop');
    };
    media.stop();
  }, [openCamera, recorderType, t]);

  const close = () => useDashboardStore.getState().setModal();

  const cancel = useCallback(() => {
    forgetRecording();
    setState('init');
    close();
  }, []);

  const upload = useCallback(() => {
    const blob = recording.current;
    if (state !== 'stop' || uploading || !blob || !recorderType) return;
    setUploading(true);
    releaseAll();
    forgetRecording();
    setState('init');
    close();
    const file: StoryFile = new File([blob], storyFileName(new Date(), recorderType), { type: recorderType });
    file.isStory = true;
    if (chat) void onUploadImage({ target: { files: [file] } });
    else feedGlobalUploader([file]);
  }, [chat, onUploadImage, recorderType, releaseAll, state, uploading]);

  /** A new capture from the chosen devices replaces what the dialog shows; not while recording. */
  const switchDevice = useCallback(
    async (chosen: StoryDevices) => {
      devices.current = chosen;
      if (recorder.current) return;
      await openCamera();
    },
    [openCamera],
  );

  // Opening asks for the camera; closing the dialog or leaving the page releases everything.
  useEffect(() => {
    closed.current = false;
    void openCamera();
    const leave = () => releaseAll();
    window.addEventListener('pagehide', leave);
    return () => {
      closed.current = true;
      window.removeEventListener('pagehide', leave);
      releaseAll();
      forgetRecording();
    };
    // Once per opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return {
    state,
    cameraFailed,
    source,
    elapsed,
    screenShown,
    screenOptions,
    setScreenOptions,
    recorderType,
    uploading,
    videoRef,
    switchSource,
    shareScreen,
    startRecording,
    stopRecording,
    upload,
    cancel,
    switchDevice,
  };
}

export type StoryHook = ReturnType<typeof useStory>;
