// The one way into the meeting SDK. The SDK (and, where the servers are the
// stand-in, its meeting session) loads on demand, the first time a call or an
// effect needs it.
import { servedByStandIn, standInBuild } from '../stand-in-build';
import { FAKE_MEETING_REGION } from './fake-protocol';
import type { MeetingJoinData, MeetingSession, VideoEffects } from './types';

export type * from './types';

/** A meeting session for the joined call; nothing connects before its `start`. */
export async function createMeetingSession(join: MeetingJoinData): Promise<MeetingSession> {
  if (standInBuild && join.meeting?.mediaRegion === FAKE_MEETING_REGION) {
    const { createFakeMeetingSession } = await import('./fake');
    return createFakeMeetingSession(join);
  }
  const { createChimeMeetingSession } = await import('./chime');
  return createChimeMeetingSession(join);
}

/**
 * Whether calls can run here. The stand-in's session needs no peer connections; the meeting service's SDK does, and
 * some desktop web engines are built without them (while camera and microphone capture still work).
 */
export const canCarryCalls = (): boolean => servedByStandIn() || typeof globalThis.RTCPeerConnection === 'function';

let injectedEffects: VideoEffects | null = null;

/**
 * Puts other background effects in place of the SDK's (tests: a canvas filter, or a device that cannot run the
 * effects); null restores the default.
 */
export function setVideoEffects(effects: VideoEffects | null): void {
  injectedEffects = effects;
}

/** Background blur and replacement. Stand-in builds use pass-through effects: the real ones fetch their models online. */
export async function loadVideoEffects(): Promise<VideoEffects> {
  if (injectedEffects) return injectedEffects;
  if (standInBuild) return (await import('./fake')).fakeVideoEffects;
  return (await import('./chime')).chimeVideoEffects;
}

// The recording bot of the meeting service joins as an attendee whose external id starts with one of these
// names. Anchored, so a participant's id that merely contains them is never taken for the bot.
const RECORDING_BOT = /^(?:aws:)?(?:mediapipeline|chime-sdk-media)(?![a-z0-9])/i;

export const isRecordingBot = (externalUserId: string | null | undefined): boolean =>
  !!externalUserId && RECORDING_BOT.test(externalUserId);
