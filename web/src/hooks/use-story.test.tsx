import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import type { ToastParams } from '../vestrel';
import { registerDialogService } from '../vestrel/service/global-service';
import { useDashboardStore } from '../components/stores/dashboard-state';
import NewStory from '../components/Dashboard/Modal/story/NewStory';
import {
  CLOCK_MS,
  SHARE_AND_RECORD_DELAY_MS,
  formatElapsed,
  pickRecorderType,
  ringFraction,
  storyFileName,
  useStory,
} from './use-story';

const chatUpload = vi.hoisted(() => ({ onUploadImage: vi.fn() }));
vi.mock('./messages/use-chat-upload', () => ({ useChatUpload: () => chatUpload }));

describe('recording type', () => {
  it.each([
    ['every type', () => true, 'video/webm;codecs=vp8'],
    ['WebM without a codec choice', (t: string) => t === 'video/webm', 'video/webm'],
    ['MP4 only, as WebKit with GStreamer', (t: string) => t.startsWith('video/mp4'), 'video/mp4;codecs=avc1'],
    ['plain MP4 only', (t: string) => t === 'video/mp4', 'video/mp4'],
    ['nothing', () => false, null],
  ])('%s', (_, supported, expected) => {
    expect(pickRecorderType(supported)).toBe(expected);
  });

  it('no recorder at all records nothing', () => {
    expect(pickRecorderType(undefined)).toBeNull();
  });

  it.each([
    ['video/webm;codecs=vp8', 'story_2026-12-14T09:30:00.webm'],
    ['video/mp4;codecs=avc1', 'story_2026-12-14T09:30:00.mp4'],
  ])('a %s story is named after the UTC second with its extension', (type, name) => {
    expect(storyFileName(new Date('2026-12-14T09:30:00.456Z'), type)).toBe(name);
  });
});

describe('elapsed time and ring', () => {
  const zone = process.env.TZ;
  afterEach(() => {
    process.env.TZ = zone;
  });

  it.each(['UTC', 'Pacific/Chatham', 'America/St_Johns', 'Asia/Kathmandu', 'Pacific/Kiritimati'])('75 s is 00:01:15 and a quarter ring in %s', (tz) => {
    process.env.TZ = tz;
    expect(formatElapsed(75_000)).toBe('00:01:15');
    expect(ringFraction(75_000)).toBe(0.25);
  });

  it.each([
    [0, '00:00:00', 0],
    [999, '00:00:00', 0],
    [59_999, '00:00:59', 59 / 60],
    [60_000, '00:01:00', 0],
    [3_600_000 + 61_000, '01:01:01', 1 / 60],
    [100 * 3_600_000, '100:00:00', 0],
  ])('%i ms shows %s', (ms, text, ring) => {
    expect(formatElapsed(ms)).toBe(text);
    expect(ringFraction(ms)).toBeCloseTo(ring);
  });
});

// --- a fake camera, screen and recorder ---

class FakeTrack extends EventTarget {
  stop = vi.fn(() => {
    this.readyState = 'ended';
  });
  readyState = 'live';
  constructor(readonly kind: 'audio' | 'video') {
    super();
  }
}

class FakeStream {
  constructor(public tracks: FakeTrack[]) {}
  getTracks = () => this.tracks;
  getVideoTracks = () => this.tracks.filter((t) => t.kind === 'video');
  getAudioTracks = () => this.tracks.filter((t) => t.kind === 'audio');
}

let recorders: FakeRecorder[];
let recorded: BlobPart[];
let supported: (type: string) => boolean;

class FakeRecorder {
  static isTypeSupported = (type: string) => supported(type);
  state: 'inactive' | 'recording' = 'inactive';
  ondataavailable: ((e: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  constructor(
    readonly stream: FakeStream,
    readonly options: { mimeType: string },
  ) {
    recorders.push(this);
  }
  start = vi.fn(() => {
    this.state = 'recording';
  });
  stop = vi.fn(() => {
    this.state = 'inactive';
    this.ondataavailable?.({ data: new Blob(recorded, { type: this.options.mimeType }) });
    this.onstop?.();
  });
}

let tracks: FakeTrack[];
let cameraAnswer: () => Promise<FakeStream>;
let displayAnswer: () => Promise<FakeStream>;
let toasts: ToastParams[];
const getUserMedia = vi.fn();

const capture = (...kinds: ('audio' | 'video')[]) => {
  const made = kinds.map((k) => new FakeTrack(k));
  tracks.push(...made);
  return new FakeStream(made);
};

beforeEach(() => {
  recorders = [];
  recorded = ['frames'];
  tracks = [];
  toasts = [];
  supported = () => true;
  cameraAnswer = async () => capture('audio', 'video');
  displayAnswer = async () => capture('video');
  getUserMedia.mockReset().mockImplementation((c: MediaStreamConstraints) =>
    c.video ? cameraAnswer() : Promise.resolve(capture('audio')),
  );
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: {
      getUserMedia,
      getDisplayMedia: vi.fn(() => displayAnswer()),
      enumerateDevices: vi.fn(async () => [
        { kind: 'videoinput', deviceId: 'cam-1', label: 'Front camera' },
        { kind: 'videoinput', deviceId: 'cam-2', label: 'USB camera' },
        { kind: 'audioinput', deviceId: 'mic-1', label: 'Built-in microphone' },
        { kind: 'audioinput', deviceId: 'hidden', label: '' },
      ]),
    },
  });
  vi.stubGlobal('MediaRecorder', FakeRecorder);
  vi.stubGlobal('MediaStream', class extends FakeStream {});
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue(undefined);
  URL.createObjectURL = vi.fn(() => 'blob:story');
  URL.revokeObjectURL = vi.fn();
  registerDialogService({ openDialog: () => undefined, showToast: (p) => toasts.push(p) });
  chatUpload.onUploadImage.mockReset();
  useDashboardStore.getState().setModal('newStory', { id: 'chat-1', type: 'private', enableMessage: true });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  registerDialogService(null);
  useDashboardStore.getState().setModal();
});

/** Lets pending promise answers settle. */
const settle = () => act(async () => undefined);

async function opened() {
  const hook = renderHook(() => useStory());
  await settle();
  return hook;
}

describe('the story recorder', () => {
  it('opens the camera at 1280 by 720 with audio, shown muted', async () => {
    const { result } = await opened();
    expect(getUserMedia).toHaveBeenCalledWith({ audio: true, video: { width: 1280, height: 720 } });
    expect(result.current.state).toBe('init');
    expect(result.current.source).toBe('camera');
  });

  it('a refused camera shows the permissions toast and stays loading', async () => {
    cameraAnswer = () => Promise.reject(new DOMException('denied', 'NotAllowedError'));
    const { result } = await opened();
    expect(result.current.state).toBe('loading');
    expect(toasts).toEqual([
      expect.objectContaining({ variant: 'info', title: 'Camera and Microphone ', description: ' permissions required to go ahead.' }),
    ]);
  });

  it.each([
    ['no camera is there', 'NotFoundError'],
    ['another program holds the camera', 'NotReadableError'],
  ])('when %s, the dialog says that no camera could be started instead of loading for ever', async (_case, name) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    cameraAnswer = () => Promise.reject(new DOMException('no camera', name));
    render(<NewStory />);
    expect(await screen.findByTestId('story-no-camera')).toHaveTextContent('No camera could be started');
    expect(screen.queryByText('Loading Interface')).toBeNull();
    expect(toasts).toEqual([]);
  });

  it('records the shown stream with the chosen type, counts time, and on stop releases every track', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'setTimeout', 'clearTimeout', 'Date'] });
    supported = (t) => t === 'video/mp4';
    const { result } = await opened();
    act(() => result.current.startRecording());
    expect(result.current.state).toBe('record');
    expect(recorders).toHaveLength(1);
    expect(recorders[0].options.mimeType).toBe('video/mp4');
    expect(recorders[0].start).toHaveBeenCalled();
    // No time before the first refresh.
    expect(result.current.elapsed).toBeNull();
    act(() => vi.advanceTimersByTime(75 * CLOCK_MS));
    expect(formatElapsed(result.current.elapsed!)).toBe('00:01:15');

    await act(async () => result.current.stopRecording());
    expect(result.current.state).toBe('stop');
    expect(tracks.every((t) => t.stop.mock.calls.length > 0)).toBe(true);
  });

  it('an empty recording is not offered: an error toast, and the camera again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    recorded = [];
    const { result } = await opened();
    act(() => result.current.startRecording());
    await act(async () => result.current.stopRecording());
    expect(toasts).toEqual([expect.objectContaining({ variant: 'error', title: 'Nothing was recorded. Please try again.' })]);
    expect(result.current.state).toBe('init');
    act(() => result.current.upload());
    expect(chatUpload.onUploadImage).not.toHaveBeenCalled();
  });

  it('uploads the recording into the conversation as a story file and closes', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-12-14T09:30:00Z'));
    supported = (t) => t.startsWith('video/mp4');
    const { result } = await opened();
    act(() => result.current.startRecording());
    await act(async () => result.current.stopRecording());
    act(() => result.current.upload());
    expect(useDashboardStore.getState().modal).toBeUndefined();
    expect(chatUpload.onUploadImage).toHaveBeenCalledTimes(1);
    const [file] = chatUpload.onUploadImage.mock.calls[0][0].target.files as (File & { isStory?: boolean })[];
    expect(file).toMatchObject({ name: 'story_2026-12-14T09:30:00.mp4', type: 'video/mp4;codecs=avc1', isStory: true });
  });

  it('a WebM story is shared without the alpha mark Chromium puts on its video track', async () => {
    supported = (t) => t === 'video/webm;codecs=vp8';
    // A live segment whose one video track is marked as carrying alpha.
    const header = [0x18, 0x53, 0x80, 0x67, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x16, 0x54, 0xae, 0x6b, 0x88, 0xae, 0x86, 0xe0, 0x84];
    recorded = [Uint8Array.from([...header, 0x53, 0xc0, 0x81, 0x01]), 'frames'];
    const { result } = await opened();
    act(() => result.current.startRecording());
    await act(async () => result.current.stopRecording());
    await waitFor(() => expect(result.current.state).toBe('stop'));
    act(() => result.current.upload());
    const [file] = chatUpload.onUploadImage.mock.calls[0][0].target.files as File[];
    expect(file.type).toBe('video/webm;codecs=vp8');
    expect([...new Uint8Array(await file.arrayBuffer())]).toEqual([...header, 0xec, 0x82, 0, 0, ...new TextEncoder().encode('frames')]);
  });

  it('for a space, feeds the recording to the global uploader input', async () => {
    useDashboardStore.getState().setModal('newStory', { type: 'project', projectId: 'space-1', folderId: 'folder-1' });
    const input = document.createElement('input');
    input.type = 'file';
    input.id = 'multiple-file-upload';
    document.body.append(input);
    const changed = vi.fn((e: Event) => (e.target as HTMLInputElement).files);
    input.addEventListener('change', changed);
    // jsdom has no DataTransfer: a minimal one that carries the files.
    vi.stubGlobal(
      'DataTransfer',
      class {
        list: File[] = [];
        items = { add: (f: File) => this.list.push(f) };
        get files() {
          return this.list;
        }
      },
    );
    Object.defineProperty(input, 'files', { configurable: true, writable: true, value: null });
    const { result } = await opened();
    act(() => result.current.startRecording());
    await act(async () => result.current.stopRecording());
    act(() => result.current.upload());
    expect(chatUpload.onUploadImage).not.toHaveBeenCalled();
    expect(changed).toHaveBeenCalledTimes(1);
    expect(changed.mock.results[0].value[0]).toMatchObject({ isStory: true, type: 'video/webm;codecs=vp8' });
    input.remove();
  });

  it('Share & Record starts the recorder half a second after the screen shows', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
    const { result } = await opened();
    act(() => result.current.switchSource());
    expect(result.current.screenOptions).toBe(true);
    await act(async () => result.current.shareScreen(true));
    expect(result.current.source).toBe('screen');
    expect(result.current.state).toBe('init');
    act(() => vi.advanceTimersByTime(SHARE_AND_RECORD_DELAY_MS - 1));
    expect(recorders).toHaveLength(0);
    act(() => vi.advanceTimersByTime(1));
    expect(recorders).toHaveLength(1);
    expect(result.current.state).toBe('record');
    // The recorded stream: the microphone's audio with the screen's video.
    expect(recorders[0].stream.getTracks().map((t) => t.kind)).toEqual(['audio', 'video']);
  });

  it('ending the screen share from the system returns to the camera and releases the screen', async () => {
    let display!: FakeStream;
    displayAnswer = async () => (display = capture('video'));
    const { result } = await opened();
    act(() => result.current.switchSource());
    await act(async () => result.current.shareScreen(false));
    const [screenTrack] = display.tracks;
    expect(result.current.source).toBe('screen');
    expect(recorders).toHaveLength(0);
    const cameraCalls = getUserMedia.mock.calls.filter(([c]) => c.video).length;
    await act(async () => {
      screenTrack.dispatchEvent(new Event('ended'));
    });
    expect(getUserMedia.mock.calls.filter(([c]) => c.video)).toHaveLength(cameraCalls + 1);
    expect(result.current.source).toBe('camera');
    expect(result.current.state).toBe('init');
    expect(screenTrack.stop).toHaveBeenCalled();
  });

  it('a failing screen share goes back to the camera', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    displayAnswer = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
    const { result } = await opened();
    act(() => result.current.switchSource());
    await act(async () => result.current.shareScreen(false));
    expect(result.current.source).toBe('camera');
    expect(result.current.state).toBe('init');
  });

  it('closing while recording a shared screen stops the recorder and every track', async () => {
    const { result, unmount } = await opened();
    act(() => result.current.switchSource());
    await act(async () => result.current.shareScreen(false));
    act(() => result.current.startRecording());
    unmount();
    expect(recorders[0].stop).toHaveBeenCalled();
    expect(tracks.filter((t) => !t.stop.mock.calls.length)).toEqual([]);
  });

  it('a camera that answers after closing is released at once', async () => {
    let answer!: (s: FakeStream) => void;
    cameraAnswer = () => new Promise((r) => (answer = r));
    const { unmount } = renderHook(() => useStory());
    unmount();
    const late = capture('audio', 'video');
    await act(async () => answer(late));
    expect(late.tracks.every((t) => t.stop.mock.calls.length === 1)).toBe(true);
  });

  it('choosing another camera replaces the preview and releases the previous one', async () => {
    const { result } = await opened();
    const first = [...tracks];
    await act(async () => result.current.switchDevice({ camera: 'cam-2', microphone: 'mic-1' }));
    expect(getUserMedia).toHaveBeenLastCalledWith({
      audio: { deviceId: { exact: 'mic-1' } },
      video: { width: 1280, height: 720, deviceId: { exact: 'cam-2' } },
    });
    expect(first.every((t) => t.stop.mock.calls.length === 1)).toBe(true);
    act(() => result.current.startRecording());
    expect(recorders[0].stream.getTracks()).not.toContain(first[1]);
  });
});

describe('the dialog', () => {
  it('without a supported type the record button says so and is disabled', async () => {
    supported = () => false;
    render(<NewStory />);
    await settle();
    const button = await screen.findByTestId('story-record');
    expect(button).toBeDisabled();
    expect(button).toHaveTextContent('Recording is not supported on this system');
    fireEvent.click(button);
    expect(recorders).toHaveLength(0);
  });

  it('shows the loading texts until the camera answers', async () => {
    cameraAnswer = () => new Promise(() => undefined);
    render(<NewStory />);
    expect(await screen.findByText('Loading Interface')).toBeInTheDocument();
    expect(screen.getByText('Wait for a few moments while the camera is loading')).toBeInTheDocument();
  });

  it('the settings list labelled devices, check the first, and say when none is found', async () => {
    (navigator.mediaDevices.enumerateDevices as ReturnType<typeof vi.fn>).mockResolvedValueOnce([
      { kind: 'videoinput', deviceId: 'cam-1', label: 'Front camera' },
      { kind: 'videoinput', deviceId: 'cam-2', label: 'USB camera' },
      { kind: 'audioinput', deviceId: 'hidden', label: '' },
    ]);
    render(<NewStory />);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Camera and microphone settings' }));
    await settle();
    expect(screen.getByText('No Microphones detected')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Front camera' })).toHaveAttribute('aria-pressed', 'true');
    fireEvent.click(screen.getByRole('button', { name: 'USB camera' }));
    await settle();
    expect(screen.getByRole('button', { name: 'USB camera' })).toHaveAttribute('aria-pressed', 'true');
    expect(getUserMedia).toHaveBeenLastCalledWith({ audio: true, video: { width: 1280, height: 720, deviceId: { exact: 'cam-2' } } });
  });
});
