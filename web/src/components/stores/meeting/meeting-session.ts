import type { Videocall } from '../../../js/types';
import { readUserCookie } from '../../../utils/cookies';
import { apiUrl } from '../../../utils/data-layer/config';
import {
  createMeetingSession,
  isRecordingBot,
  type AudioVideoObserver,
  type MeetingSession,
  type MediaInput,
} from '../../../utils/meeting-sdk';
import { openPreview, showInPreview, stopPreviewStream } from './meeting-devices';
import type { MeetingGet, MeetingSet, MeetingSlice, MeetingStore, SessionSlice } from './types';

export const DEVICE_FAILURE = 'Failed to initialize audio/video devices';
/** Pause between leaving one call and joining the next. */
export const REJOIN_PAUSE_MS = 200;
export const MAX_TRANSCRIPTION_SEGMENTS = 50;

// One session observer and one set of leave listeners at a time, across the page.
let sessionObserver: AudioVideoObserver | null = null;
let leaveListeners: LeaveListeners | null = null;

interface LeaveListeners {
  /** Sends the leave notice now (at most once for this join). */
  send(): void;
  detach(): void;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** What a call leaves behind once it is over, whichever way it ended. */
const CALL_CLEARED = {
  meetingSession: null,
  audioVideo: null,
  videocall: null,
  roster: {},
  tiles: [],
  audioLevels: {},
  status: 'preview',
  isContentShared: false,
  isRecording: false,
  hasStartedRecording: false,
  showCaptions: false,
  transcriptionSegments: [],
} satisfies Partial<MeetingStore>;

const SETTINGS_CLEARED = {
  joinWithRecording: false,
  joinWithReport: false,
  sessionMeetingAssistantEnabled: false,
} satisfies Partial<MeetingStore>;

/** The leave notice's address; the server knows the caller by the session, not by these parameters. */
export function leaveAddress(videocallId: string): string {
  const userId = readUserCookie()?.id ?? '';
  return `${apiUrl()}api/chime/leave?videocall=${encodeURIComponent(videocallId)}&userId=${encodeURIComponent(userId)}`;
}

/**
 * Tells the server once, when the page goes away, that this participant left. Only closing or
 * navigating away counts: a page kept in the back-forward cache, a hidden tab or a locked screen is
 * still in the call. A guest has no session cookie, so the notice carries the attendee's credentials.
 */
function attachLeaveListeners(videocall: Videocall): LeaveListeners {
  const address = leaveAddress(videocall.id);
  const body = () =>
    new URLSearchParams({ attendee: videocall.attendee?.attendeeId ?? '', joinToken: videocall.attendee?.joinToken ?? '' });
  let sent = false;
  const send = () => {
    if (sent) return;
    sent = true;
    let queued = false;
    try {
      queued = navigator.sendBeacon?.(address, body()) ?? false;
    } catch {
      queued = false;
    }
    if (!queued) void fetch(address, { method: 'POST', credentials: 'include', keepalive: true, body: body() }).catch(() => undefined);
  };
  const onPageHide = (event: PageTransitionEvent) => {
    if (!event.persisted) send();
  };
  window.addEventListener('pagehide', onPageHide);
  window.addEventListener('beforeunload', send);
  return {
    send,
    detach: () => {
      window.removeEventListener('pagehide', onPageHide);
      window.removeEventListener('beforeunload', send);
    },
  };
}

/** Forgets the leave listeners; with `notify`, the server first hears that this participant left. */
function detachLeave(notify = false): void {
  if (notify) leaveListeners?.send();
  leaveListeners?.detach();
  leaveListeners = null;
}

/** Stops what a session holds; each step may fail on its own. */
async function stopSession(session: MeetingSession, get: MeetingGet): Promise<void> {
  try {
    session.audioVideo.stopLocalVideoTile();
    if (get().isContentShared) session.audioVideo.stopContentShare();
    if (sessionObserver) session.audioVideo.removeObserver(sessionObserver);
    session.audioVideo.stop();
  } catch (error) {
    console.error('Stopping the meeting session failed', error);
  }
  sessionObserver = null;
  await session.deviceController.stopAudioInput().catch(() => undefined);
  await session.deviceController.stopVideoInput().catch(() => undefined);
}

function observe(session: MeetingSession, startWithAudio: boolean, get: MeetingGet, set: MeetingSet): void {
  const { audioVideo } = session;
  // Callbacks of a session that is no longer the store's change nothing.
  const current = () => get().meetingSession === session;

  sessionObserver = {
    audioVideoDidStart: () => {
      if (!current()) return;
      set({ status: 'live' });
      if (startWithAudio) audioVideo.realtimeUnmuteLocalAudio();
      else audioVideo.realtimeMuteLocalAudio();
      const { backgroundEffect, selectedBackgroundImage } = get();
      if (backgroundEffect !== 'none') void get().setBackgroundEffect(backgroundEffect, selectedBackgroundImage);
    },
    audioVideoDidStop: (status) => {
      // The leave listeners stay until the next join or leave.
      if (current() && status.isTerminal()) set({ ...CALL_CLEARED, ...SETTINGS_CLEARED });
    },
    audioVideoDidStartConnecting: (reconnecting) => {
      if (current() && reconnecting) set({ status: 'joining' });
    },
    videoTileDidUpdate: (tile) => {
      if (current()) set({ tiles: [...get().tiles.filter((t) => t.tileId !== tile.tileId), tile] });
    },
    videoTileWasRemoved: (tileId) => {
      if (current()) set({ tiles: get().tiles.filter((t) => t.tileId !== tileId) });
    },
  };
  audioVideo.addObserver(sessionObserver);
  audioVideo.addContentShareObserver({
    contentShareDidStart: () => current() && set({ isContentShared: true }),
    contentShareDidStop: () => current() && set({ isContentShared: false }),
  });

  audioVideo.realtimeSubscribeToAttendeeIdPresence((attendeeId, present, externalUserId) => {
    if (!current()) return;
    if (isRecordingBot(externalUserId)) {
      set({ isRecording: present });
      return;
    }
    if (present) {
      set({ roster: { ...get().roster, [attendeeId]: { id: attendeeId, externalUserId: externalUserId ?? '' } } });
      audioVideo.realtimeSubscribeToVolumeIndicator(attendeeId, (id, volume, muted) => {
        if (!current()) return;
        const level = muted ? 0 : Math.min(1, Math.max(0, volume ?? 0));
        set({ audioLevels: { ...get().audioLevels, [id]: level } });
      });
    } else {
      const { [attendeeId]: _gone, ...roster } = get().roster;
      const { [attendeeId]: _silent, ...audioLevels } = get().audioLevels;
      set({ roster, audioLevels });
      audioVideo.realtimeUnsubscribeFromVolumeIndicator(attendeeId);
    }
  });
}

export const createSessionSlice: MeetingSlice<SessionSlice> = (set, get) => ({
  meetingSession: null,
  audioVideo: null,
  roster: {},
  tiles: [],
  audioLevels: {},
  isAudioEnabled: true,
  isVideoEnabled: true,
  isContentShared: false,
  isFullscreen: false,
  status: 'preview',
  videocall: null,
  isRecording: false,
  hasStartedRecording: false,
  showCaptions: false,
  transcriptionSegments: [],
  joinWithRecording: false,
  joinWithReport: false,
  sessionMeetingAssistantEnabled: false,

  initializeMeeting: async (videocall, startWithAudio, startWithVideo) => {
    // A second join of the same call (a double click, a second trigger) is ignored.
    if (get().videocall?.id === videocall.id) return;
    if (get().meetingSession) {
      await get().leaveMeeting();
      await sleep(REJOIN_PAUSE_MS);
    }
    set({ videocall, status: 'joining', hasStartedRecording: false });
    detachLeave();
    leaveListeners = attachLeaveListeners(videocall);

    let session: MeetingSession | null = null;
    try {
      const { selectedAudioDevice, selectedVideoDevice, selectedAudioOutputDevice, audioDevices, videoDevices, audioOutputDevices } = get();
      if (!selectedAudioDevice && !selectedVideoDevice && !selectedAudioOutputDevice
        && !audioDevices.length && !videoDevices.length && !audioOutputDevices.length) {
        await get().initializeDevices();
      }

      session = await createMeetingSession(videocall);
      const { width, height, frameRate, maxBandwidthKbps } = get().maxVideoQualityConfig;
      session.audioVideo.chooseVideoInputQuality(width, height, frameRate);
      session.audioVideo.setVideoMaxBandwidthKbps(maxBandwidthKbps);
      set({
        meetingSession: session, audioVideo: session.audioVideo, isAudioEnabled: startWithAudio, isVideoEnabled: startWithVideo, videocall,
      });
      observe(session, startWithAudio, get, set);

      const devices = session.deviceController;
      const { selectedAudioDevice: mic, selectedAudioOutputDevice: speaker, selectedVideoDevice: camera } = get();
      const defaultDevice: MediaInput = {};
      try {
        await Promise.all([
          devices.startAudioInput(mic ?? defaultDevice),
          speaker ? devices.chooseAudioOutput(speaker) : undefined,
          startWithVideo ? devices.startVideoInput(camera ?? defaultDevice) : undefined,
        ]);
      } catch (error) {
        console.error(DEVICE_FAILURE, error);
        throw new Error(DEVICE_FAILURE);
      }

      session.audioVideo.start();
      if (startWithVideo) session.audioVideo.startLocalVideoTile();
    } catch (error) {
      // The server already counts this participant in: tell it they left, release the half-built session and forget
      // the call, so that it is neither held on the server nor taken for a repeat when joined again.
      if (get().videocall?.id === videocall.id) {
        detachLeave(true);
        if (session) await stopSession(session, get);
        set(CALL_CLEARED);
      }
      throw error;
    }
  },

  leaveMeeting: async () => {
    detachLeave();
    set({ status: 'leaving' });
    stopPreviewStream(get, set);
    showInPreview(get, null);
    const processor = get().backgroundBlurProcessor;
    try {
      await processor?.destroy();
    } catch {
      // already gone
    }
    const session = get().meetingSession;
    if (session) await stopSession(session, get);
    set({ ...CALL_CLEARED, ...SETTINGS_CLEARED, previewStream: null, backgroundBlurProcessor: null });
  },

  setStatus: (status) => set({ status }),
  setHasStartedRecording: (hasStartedRecording) => set({ hasStartedRecording }),
  setShowCaptions: (showCaptions) => set({ showCaptions }),
  setJoinWithRecording: (joinWithRecording) => set({ joinWithRecording }),
  setJoinWithReport: (joinWithReport) => set({ joinWithReport }),
  setSessionMeetingAssistantEnabled: (sessionMeetingAssistantEnabled) => set({ sessionMeetingAssistantEnabled }),

  addTranscriptionSegment: (segment) => {
    const segments = get().transcriptionSegments;
    const at = segments.findIndex((s) => s.resultId === segment.resultId);
    // A partial result grows into its final form in place.
    if (at >= 0) set({ transcriptionSegments: segments.map((s, i) => (i === at ? segment : s)) });
    else set({ transcriptionSegments: [...segments, segment].slice(-MAX_TRANSCRIPTION_SEGMENTS) });
  },

  toggleAudio: (enabled) => {
    set({ isAudioEnabled: enabled });
    const { status, audioVideo } = get();
    if (status !== 'live' || !audioVideo) return;
    if (enabled) audioVideo.realtimeUnmuteLocalAudio();
    else audioVideo.realtimeMuteLocalAudio();
  },

  toggleVideo: async (enabled) => {
    set({ isVideoEnabled: enabled });
    const { status, meetingSession, selectedVideoDevice, backgroundEffect, selectedBackgroundImage, localVideoElement } = get();
    if (status === 'live' && meetingSession) {
      if (enabled) {
        if (!selectedVideoDevice) return;
        try {
          // A chosen effect starts the camera through itself.
          if (backgroundEffect !== 'none') await get().setBackgroundEffect(backgroundEffect, selectedBackgroundImage);
          else await meetingSession.deviceController.startVideoInput(selectedVideoDevice);
          meetingSession.audioVideo.startLocalVideoTile();
        } catch (error) {
          console.error('Starting the camera failed', error);
          set({ isVideoEnabled: false });
        }
      } else {
        meetingSession.audioVideo.stopLocalVideoTile();
        await meetingSession.deviceController.stopVideoInput().catch(() => undefined);
      }
      return;
    }
    if (!localVideoElement) return;
    if (enabled) {
      if (!selectedVideoDevice) return;
      // A camera that cannot be opened leaves the preview dark.
      await openPreview(get, set, selectedVideoDevice).catch(() => undefined);
    } else {
      stopPreviewStream(get, set);
      showInPreview(get, null);
    }
  },

  toggleContentShare: async (enabled, stream) => {
    const audioVideo = get().audioVideo;
    if (!audioVideo) return;
    if (!enabled) {
      audioVideo.stopContentShare();
      set({ isContentShared: false });
      return;
    }
    const shared = stream ?? (await navigator.mediaDevices.getDisplayMedia({ video: true, audio: false }));
    // Ending the share from the browser's own control ends it here too.
    shared.getTracks().forEach((track) =>
      track.addEventListener('ended', () => {
        if (!get().isContentShared) return;
        audioVideo.stopContentShare();
        set({ isContentShared: false });
      }),
    );
    await audioVideo.startContentShare(shared);
    set({ isContentShared: true });
  },

  toggleFullscreen: () => {
    try {
      const pending = get().isFullscreen ? document.exitFullscreen() : document.documentElement.requestFullscreen();
      void pending?.catch(() => undefined);
    } catch {
      // not supported here
    }
  },
});
