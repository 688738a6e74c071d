// Messages between the stand-in builds' meeting session and the stand-in's
// meeting socket. Shared by both sides; plain data only. Besides these JSON
// messages, a session sends its microphone's audio as binary frames (16 kHz
// 16-bit mono PCM) while the meeting is transcribed and it is not muted.

/** `mediaRegion` of a meeting the stand-in made: stand-in builds meet there instead of the meeting service. */
export const FAKE_MEETING_REGION = 'stand-in';
/** Path of the stand-in's meeting socket. */
export const FAKE_MEETING_PATH = '/meeting-session';

export type FakeClientMessage =
  | { type: 'join'; meetingId: string; attendeeId: string; joinToken: string }
  | { type: 'mute'; muted: boolean }
  /** The speaking level of this participant's own microphone, in [0, 1]. No media travels: only this number. */
  | { type: 'level'; volume: number }
  | { type: 'video'; on: boolean }
  | { type: 'content'; on: boolean }
  | { type: 'leave' };

export interface FakeTranscriptResult {
  resultId: string;
  isPartial: boolean;
  /** The words carry their speaker, as the meeting service's do. */
  alternatives: { transcript: string; items?: { content: string; attendee: { attendeeId: string; externalUserId: string } }[] }[];
}

export type FakeServerMessage =
  | { type: 'started' }
  | { type: 'presence'; attendeeId: string; externalUserId: string; present: boolean }
  | { type: 'volume'; attendeeId: string; volume: number | null; muted: boolean | null }
  | { type: 'tile'; attendeeId: string; externalUserId: string; isContent: boolean; active: boolean }
  | { type: 'tileRemoved'; attendeeId: string; isContent: boolean }
  | { type: 'transcript'; results: FakeTranscriptResult[] }
  /** Whether the meeting is transcribed: while it is, each unmuted participant sends its audio. */
  | { type: 'transcription'; on: boolean }
  /** The session ends for good (meeting ended, attendee removed, join refused); the socket closes after it. */
  | { type: 'stopped'; reason: string };
