import type { StateCreator } from 'zustand';
import type { Videocall } from '../../../js/types';
import type { AudioVideo, MeetingSession, VideoEffectProcessor, VideoTile } from '../../../utils/meeting-sdk';

export interface VideoQualityConfig {
  width: number;
  height: number;
  frameRate: number;
  /** Upper bound of the sent video bit rate, kilobits per second. */
  maxBandwidthKbps: number;
}

export const BACKGROUND_EFFECTS = ['none', 'blur-low', 'blur-medium', 'blur-high', 'office', 'nature', 'abstract'] as const;
export type BackgroundEffect = (typeof BACKGROUND_EFFECTS)[number];

export interface RosterEntry {
  /** The meeting service's attendee id. */
  id: string;
  /** The id the server gave the attendee: a workspace user's own id. */
  externalUserId: string;
}

export interface TranscriptionSegment {
  resultId: string;
  text: string;
  /** Client clock, milliseconds, when the result arrived. */
  timestamp: number;
  isFinal: boolean;
}

export type MeetingStatus = 'preview' | 'joining' | 'live' | 'leaving';

export interface MeetingDevice {
  deviceId: string;
  kind: MediaDeviceKind;
  label: string;
}

export interface QualitySlice {
  maxVideoQualityConfig: VideoQualityConfig;
}

export interface DevicesSlice {
  audioDevices: MeetingDevice[];
  videoDevices: MeetingDevice[];
  audioOutputDevices: MeetingDevice[];
  selectedAudioDevice: string | null;
  selectedVideoDevice: string | null;
  selectedAudioOutputDevice: string | null;
  /** The raw camera stream opened for the local preview (never the session's own input). */
  previewStream: MediaStream | null;
  localVideoElement: HTMLVideoElement | null;
  initializeDevices: () => Promise<void>;
  selectAudioDevice: (deviceId: string) => Promise<void>;
  selectVideoDevice: (deviceId: string) => Promise<void>;
  selectAudioOutputDevice: (deviceId: string) => Promise<void>;
  setLocalVideoElement: (element: HTMLVideoElement | null) => Promise<void>;
}

export interface BackgroundSlice {
  backgroundEffect: BackgroundEffect;
  selectedBackgroundImage: string | null;
  backgroundBlurProcessor: VideoEffectProcessor | null;
  setBackgroundEffect: (effect: BackgroundEffect, imageUrl?: string | null) => Promise<void>;
}

export interface SessionSlice {
  meetingSession: MeetingSession | null;
  audioVideo: AudioVideo | null;
  /** Attendees present, the recording bot excepted, by attendee id. */
  roster: Record<string, RosterEntry>;
  /** In order of their last update. */
  tiles: VideoTile[];
  /** Attendee id to speaking level in [0, 1]; 0 when muted. */
  audioLevels: Record<string, number>;
  isAudioEnabled: boolean;
  isVideoEnabled: boolean;
  isContentShared: boolean;
  isFullscreen: boolean;
  status: MeetingStatus;
  videocall: Videocall | null;
  isRecording: boolean;
  hasStartedRecording: boolean;
  showCaptions: boolean;
  /** The latest caption results, at most 50. */
  transcriptionSegments: TranscriptionSegment[];
  joinWithRecording: boolean;
  joinWithReport: boolean;
  sessionMeetingAssistantEnabled: boolean;
  initializeMeeting: (videocall: Videocall, startWithAudio: boolean, startWithVideo: boolean) => Promise<void>;
  leaveMeeting: () => Promise<void>;
  setStatus: (status: MeetingStatus) => void;
  setHasStartedRecording: (value: boolean) => void;
  setShowCaptions: (value: boolean) => void;
  setJoinWithRecording: (value: boolean) => void;
  setJoinWithReport: (value: boolean) => void;
  setSessionMeetingAssistantEnabled: (value: boolean) => void;
  addTranscriptionSegment: (segment: TranscriptionSegment) => void;
  toggleAudio: (enabled: boolean) => void;
  toggleVideo: (enabled: boolean) => Promise<void>;
  toggleContentShare: (enabled: boolean, stream?: MediaStream) => Promise<void>;
  toggleFullscreen: () => void;
}

export type MeetingStore = QualitySlice & DevicesSlice & BackgroundSlice & SessionSlice;

export type MeetingSlice<T> = StateCreator<MeetingStore, [], [], T>;
export type MeetingGet = () => MeetingStore;
export type MeetingSet = (partial: Partial<MeetingStore>) => void;
