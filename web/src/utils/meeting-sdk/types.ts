// The part of the meeting SDK the client uses, as plain types. The real SDK's
// classes fit them; so does the test builds' stand-in session.

import type { Attendee, Meeting } from '../../js/types';

/** What the server returned for joining: the meeting and this participant's attendee. */
export interface MeetingJoinData {
  meeting?: Meeting | null;
  attendee?: Attendee | null;
}

export interface SessionStatus {
  /** The session cannot go on (the meeting ended, the attendee was removed, the join was refused). */
  isTerminal(): boolean;
}

export interface VideoTile {
  tileId: number | null;
  boundAttendeeId: string | null;
  boundExternalUserId?: string | null;
  localTile: boolean;
  isContent: boolean;
  active: boolean;
}

export interface AudioVideoObserver {
  audioVideoDidStart?(): void;
  audioVideoDidStop?(status: SessionStatus): void;
  audioVideoDidStartConnecting?(reconnecting: boolean): void;
  videoTileDidUpdate?(tile: VideoTile): void;
  videoTileWasRemoved?(tileId: number): void;
}

export interface ContentShareObserver {
  contentShareDidStart?(): void;
  contentShareDidStop?(): void;
}

export type PresenceCallback = (attendeeId: string, present: boolean, externalUserId?: string) => void;
export type VolumeCallback = (attendeeId: string, volume: number | null, muted: boolean | null) => void;

export interface TranscriptAlternative {
  transcript: string;
}

export interface TranscriptResult {
  resultId: string;
  isPartial: boolean;
  alternatives: TranscriptAlternative[];
}

/** A transcript event; status events carry no results. */
export interface TranscriptEvent {
  results?: TranscriptResult[];
}

export type TranscriptCallback = (event: TranscriptEvent) => void;

export interface TranscriptionController {
  subscribeToTranscriptEvent(callback: TranscriptCallback): void;
  unsubscribeFromTranscriptEvent(callback: TranscriptCallback): void;
}

/** A camera or microphone: a device id, constraints (the default device for `{}`), a stream or a transform device. */
export type MediaInput = string | MediaTrackConstraints | MediaStream | VideoTransformDevice;

export interface DeviceController {
  startAudioInput(device: MediaInput): Promise<MediaStream | undefined>;
  stopAudioInput(): Promise<void>;
  startVideoInput(device: MediaInput): Promise<MediaStream | undefined>;
  stopVideoInput(): Promise<void>;
  chooseAudioOutput(deviceId: string | null): Promise<void>;
}

export interface AudioVideo {
  chooseVideoInputQuality(width: number, height: number, frameRate: number): void;
  setVideoMaxBandwidthKbps(maxBandwidthKbps: number): void;
  addObserver(observer: AudioVideoObserver): void;
  removeObserver(observer: AudioVideoObserver): void;
  addContentShareObserver(observer: ContentShareObserver): void;
  realtimeSubscribeToAttendeeIdPresence(callback: PresenceCallback): void;
  realtimeSubscribeToVolumeIndicator(attendeeId: string, callback: VolumeCallback): void;
  realtimeUnsubscribeFromVolumeIndicator(attendeeId: string, callback?: VolumeCallback): void;
  realtimeMuteLocalAudio(): void;
  realtimeUnmuteLocalAudio(): boolean;
  start(): void;
  stop(): void;
  startLocalVideoTile(): number;
  stopLocalVideoTile(): void;
  startContentShare(stream: MediaStream): Promise<void>;
  stopContentShare(): void;
  /** Shows a video tile in an element; the element stays bound until unbound or bound to another tile. */
  bindVideoElement(tileId: number, element: HTMLVideoElement): void;
  unbindVideoElement(tileId: number): void;
  /** Plays the meeting's sound through an element (on the chosen speaker). */
  bindAudioElement(element: HTMLAudioElement): Promise<void>;
  unbindAudioElement(): void;
  transcriptionController?: TranscriptionController;
}

/** Opaque to the client: handed back to the SDK's effects operations. */
export type SessionLogger = object;

export interface MeetingSession {
  audioVideo: AudioVideo;
  deviceController: DeviceController;
  logger: SessionLogger;
}

/** A camera wrapped with a video effect. */
export interface VideoTransformDevice {
  chooseNewInnerDevice(device: string | MediaTrackConstraints | MediaStream): VideoTransformDevice;
  transformStream(stream?: MediaStream): Promise<MediaStream>;
}

export type BlurStrength = 'low' | 'medium' | 'high';

export interface VideoEffectConfig {
  backgroundBlur: { isEnabled: boolean; strength: BlurStrength };
  backgroundReplacement: { isEnabled: boolean; backgroundImageURL: string | undefined; defaultColor: string | undefined };
}

export interface VideoEffectProcessor {
  destroy(): Promise<void>;
}

/** The SDK's background effects. */
export interface VideoEffects {
  isSupported(): Promise<boolean>;
  /** Logs through the session's logger when one is given. */
  createProcessor(config: VideoEffectConfig, session?: MeetingSession | null): Promise<VideoEffectProcessor>;
  createTransformDevice(camera: string, processor: VideoEffectProcessor, session?: MeetingSession | null): VideoTransformDevice;
}
