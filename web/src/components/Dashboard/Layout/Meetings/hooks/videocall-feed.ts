import type { ApolloClient } from '@apollo/client';
import { SUB_VIDEOCALL } from '../../../../../js/graphql/meetings';
import type { Videocall } from '../../../../../js/types';
import { updateVideocallCache } from '../../../../../utils/cache-update';
import { useMeetingStore } from '../../../../stores/meeting-state';

type Listener = (call: Videocall) => void;

/**
 * Copies a call the server changed into the meeting store when it is the store's call, so a setting that any
 * participant changes reaches every participant. This client's own attendee and meeting stay when the payload
 * lacks them.
 */
export function mirrorVideocall(call: Partial<Videocall> | null | undefined): void {
  const store = useMeetingStore.getState();
  if (!call?.id || store.videocall?.id !== call.id) return;
  const merged: Videocall = { ...store.videocall, ...call } as Videocall;
  if (!call.attendee) merged.attendee = store.videocall.attendee;
  if (!call.meeting) merged.meeting = store.videocall.meeting;
  const changes: Partial<typeof store> = { videocall: merged };
  if (typeof call.shouldRecord === 'boolean') changes.isRecording = call.shouldRecord;
  if (typeof call.generateReport === 'boolean') changes.joinWithReport = call.generateReport;
  if (typeof call.ambientAnswers === 'boolean') changes.sessionMeetingAssistantEnabled = call.ambientAnswers;
  useMeetingStore.setState(changes);
}

// One subscription per page, however many components follow the calls: each change is written and mirrored once.
let feed: { client: ApolloClient; users: number; stop: () => void } | null = null;
const listeners = new Set<Listener>();

function handle(client: ApolloClient, call: Videocall | null | undefined): void {
  if (!call?.id) return;
  updateVideocallCache(client, call);
  mirrorVideocall(call);
  listeners.forEach((listener) => listener(call));
}

/** Starts following the signed-in user's calls; the returned function stops this user of the feed. */
export function followVideocalls(client: ApolloClient): () => void {
  if (feed && feed.client !== client) {
    feed.stop();
    feed = null;
  }
  if (!feed) {
    const subscription = client.subscribe<{ subVideocall: Videocall | null }>({ query: SUB_VIDEOCALL }).subscribe({
      next: ({ data }) => handle(client, data?.subVideocall),
      error: () => undefined,
    });
    feed = { client, users: 0, stop: () => subscription.unsubscribe() };
  }
  const mine = feed;
  mine.users += 1;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    mine.users -= 1;
    if (mine.users === 0 && feed === mine) {
      mine.stop();
      feed = null;
    }
  };
}

/** Hears every call the feed delivers, after it was written and mirrored. */
export function onVideocallChange(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
