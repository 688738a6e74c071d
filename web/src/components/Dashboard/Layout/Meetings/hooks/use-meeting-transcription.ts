import { useCallback, useEffect } from 'react';
import type { Videocall } from '../../../../../js/types';
import { apiUrl } from '../../../../../utils/data-layer/config';
import type { MeetingSession, TranscriptEvent } from '../../../../../utils/meeting-sdk';
import { useMeetingStore } from '../../../../stores/meeting-state';

/** Final captions are gathered this long before one request feeds them to the ambient answers. */
export const CAPTION_FLUSH_MS = 3000;

export const TRANSCRIPTION_SETTINGS = {
  EngineTranscribeSettings: {
    IdentifyLanguage: true,
    PreferredLanguage: 'en-US',
    LanguageOptions: 'en-US,es-ES,fr-FR,de-DE,it-IT,pt-BR,ja-JP,ko-KR,zh-CN',
    Region: 'us-east-1',
  },
} as const;

/**
 * The server takes captions only from attendees. Every request names the attendee too: a guest has no session, and a
 * signed-in user of another team is in the call as a guest, not by its account.
 */
function postToMeeting(path: string, call: Videocall, body: Record<string, unknown>): Promise<Response> {
  const credentials = { attendeeId: call.attendee?.attendeeId, joinToken: call.attendee?.joinToken };
  return fetch(`${apiUrl()}${path}`, {
    method: 'POST',
    credentials: 'include',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ meetingId: call.meeting?.meetingId, ...body, ...credentials }),
  });
}

/** Exactly one participant feeds a meeting: the one whose attendee id sorts first. */
export function isCaptionLeader(localAttendeeId: string | null | undefined, rosterIds: string[]): boolean {
  if (!localAttendeeId) return false;
  return [...rosterIds].sort()[0] === localAttendeeId;
}

interface Feed {
  session: MeetingSession;
  callback: (event: TranscriptEvent) => void;
  buffer: string;
  timer: ReturnType<typeof setTimeout> | undefined;
  /** Final results already fed. */
  fed: Set<string>;
}

// The captions belong to the live call, not to the components that show them: one subscription, one buffer, one
// flush timer and one set of results already fed, however many controls use the hook.
let users = 0;
let unwatch: (() => void) | null = null;
let feed: Feed | null = null;

function flush(): void {
  if (!feed) return;
  clearTimeout(feed.timer);
  feed.timer = undefined;
  const text = feed.buffer.trim();
  feed.buffer = '';
  const { sessionMeetingAssistantEnabled, videocall, roster } = useMeetingStore.getState();
  if (!text || !sessionMeetingAssistantEnabled || !videocall?.meeting?.meetingId || !videocall.attendee?.attendeeId) return;
  if (!isCaptionLeader(videocall.attendee.attendeeId, Object.keys(roster))) return;
  // A caption that cannot be fed is dropped.
  postToMeeting('api/chime/caption', videocall, { transcript: text, isPartial: false }).catch(() => undefined);
}

function onTranscript(event: TranscriptEvent): void {
  const store = useMeetingStore.getState();
  for (const result of event.results ?? []) {
    const text = result.alternatives?.[0]?.transcript;
    if (!text) continue;
    store.addTranscriptionSegment({ resultId: result.resultId, text, timestamp: Date.now(), isFinal: !result.isPartial });
    if (result.isPartial || !feed || feed.fed.has(result.resultId)) continue;
    feed.fed.add(result.resultId);
    if (!useMeetingStore.getState().sessionMeetingAssistantEnabled) continue;
    feed.buffer = feed.buffer ? `${feed.buffer} ${text}` : text;
    feed.timer ??= setTimeout(flush, CAPTION_FLUSH_MS);
  }
}

/** Buffered text goes out at once when the call stops being live, so nothing is lost. */
function detach(): void {
  if (!feed) return;
  const { session, callback } = feed;
  flush();
  session.audioVideo.transcriptionController?.unsubscribeFromTranscriptEvent(callback);
  feed = null;
}

function follow(): void {
  const { status, meetingSession } = useMeetingStore.getState();
  const session = status === 'live' ? meetingSession : null;
  if (feed?.session === session) return;
  detach();
  if (!session?.audioVideo.transcriptionController) return;
  feed = { session, callback: onTranscript, buffer: '', timer: undefined, fed: new Set() };
  session.audioVideo.transcriptionController.subscribeToTranscriptEvent(onTranscript);
}

/** Live captions: shown on demand; the final ones also feed the ambient answers while those are on. */
export function useMeetingTranscription() {
  const showCaptions = useMeetingStore((s) => s.showCaptions);

  useEffect(() => {
    users += 1;
    if (users === 1) {
      unwatch = useMeetingStore.subscribe(follow);
      follow();
    }
    return () => {
      users -= 1;
      if (users > 0) return;
      unwatch?.();
      unwatch = null;
      detach();
    };
  }, []);

  const toggleCaptions = useCallback(() => {
    const { showCaptions: shown, setShowCaptions, status, videocall } = useMeetingStore.getState();
    setShowCaptions(!shown);
    if (shown || status !== 'live' || !videocall) return;
    postToMeeting('api/chime/transcription', videocall, TRANSCRIPTION_SETTINGS)
      .then((res) => {
        if (!res.ok) throw new Error(`Starting transcription answered ${res.status}`);
      })
      .catch((error) => console.error('Starting transcription failed', error));
  }, []);

  return { showCaptions, toggleCaptions };
}
