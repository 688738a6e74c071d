import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { GET_EVENTS } from '../../js/graphql/events';
import type { EventType } from '../../js/types';
import { appendEventsPage } from '../../utils/cache-update';
import { ITEMS_PER_PAGE } from '../../utils/constants';
import { getCookie, readUserCookie } from '../../utils/cookies';
import { useUsers } from '../users/use-users';
import { keptEvents, nextOccurrences, resolveEventPeople, splitMeetings, windowEvents } from './event-lists';

/** How often the event lists look at the clock again (hints, running and past meetings). */
export const EVENT_CLOCK_MS = 30_000;

/** The current time, renewed every `EVENT_CLOCK_MS`. */
export function useEventClock(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), EVENT_CLOCK_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}

export interface EventDataOptions {
  eventId?: string | null;
  meetId?: string | null;
  startDate?: Date | null;
  endDate?: Date | null;
  /** All events in one answer instead of pages of 20. */
  isUnlimited?: boolean;
  /** Each series only by its next occurrence. */
  nextRecurringOnly?: boolean;
}

type EventsData = { getEvents?: EventType[] | null };

/**
 * The user's events: pages from the server, series expanded into their occurrences, kept to a window or to each
 * series' next occurrence, and the meetings split into upcoming and past with their display fields.
 */
export function useEventData({
  eventId,
  meetId,
  startDate,
  endDate,
  isUnlimited = false,
  nextRecurringOnly = false,
}: EventDataOptions = {}) {
  const client = useApolloClient();
  const { t, i18n } = useTranslation();
  const { resolveUser, resolveUsers } = useUsers();
  const signedIn = getCookie('user') !== null;
  const userId = readUserCookie()?.id;
  const now = useEventClock();

  const startMs = startDate?.getTime();
  const endMs = endDate?.getTime();
  const variables = useMemo(
    () => ({
      ...(isUnlimited ? {} : { limit: ITEMS_PER_PAGE, offset: 0 }),
      ...(startMs !== undefined ? { startDate: new Date(startMs).toISOString() } : {}),
      ...(endMs !== undefined ? { endDate: new Date(endMs).toISOString() } : {}),
    }),
    [isUnlimited, startMs, endMs],
  );
  const key = JSON.stringify(variables);
  const query = useQuery<EventsData>(GET_EVENTS, { variables, skip: !signedIn });
  const raw = query.data?.getEvents ?? undefined;
  const latestRaw = useRef(raw);
  latestRaw.current = raw;

  // Paging state of the current list; until a further page is asked for, the first page's size decides.
  const [paging, setPaging] = useState<{ key: string; hasMore?: boolean; loadingMore: boolean }>({ key, loadingMore: false });
  const state = paging.key === key ? paging : { key, loadingMore: false };
  const running = useRef(false);
  const hasMore = isUnlimited ? false : (state.hasMore ?? (raw?.length ?? 0) >= ITEMS_PER_PAGE);

  const loadMoreEvents = useCallback(async (): Promise<boolean> => {
    const held = latestRaw.current;
    if (!hasMore || query.loading || running.current || !held) return false;
    running.current = true;
    setPaging({ key, hasMore, loadingMore: true });
    let more: boolean = hasMore;
    try {
      const { data } = await client.query<EventsData>({
        query: GET_EVENTS,
        variables: { ...variables, offset: held.length, limit: ITEMS_PER_PAGE },
        fetchPolicy: 'no-cache',
      });
      const page = (data?.getEvents ?? []).filter(Boolean);
      more = page.length === ITEMS_PER_PAGE;
      if (page.length) appendEventsPage(client, variables, page);
      return page.length > 0;
    } catch (error) {
      console.error('Loading more events failed:', error);
      return false;
    } finally {
      running.current = false;
      setPaging((p) => (p.key === key ? { key, hasMore: more, loadingMore: false } : p));
    }
  }, [client, hasMore, query.loading, variables, key]);

  const resolved = useMemo(
    () => (raw ?? []).filter(Boolean).map((e) => resolveEventPeople(e, { resolveUser, resolveUsers })),
    [raw, resolveUser, resolveUsers],
  );
  const kept = useMemo(() => keptEvents(resolved, userId), [resolved, userId]);
  const next = useMemo(() => nextOccurrences(kept, now), [kept, now]);
  const windowed = useMemo(
    () => (nextRecurringOnly ? next : windowEvents(kept, startMs !== undefined ? new Date(startMs) : null, endMs !== undefined ? new Date(endMs) : null)),
    [nextRecurringOnly, next, kept, startMs, endMs],
  );
  const language = i18n.language;
  const { allMeetings, meetings, pastMeetings } = useMemo(
    () => splitMeetings(next, now, { language, startsIn: (diffMin) => t('events.starts-in', { diffMin }) }),
    [next, now, language, t],
  );

  const event = useMemo(
    () => (eventId || meetId ? kept.find((e) => (eventId && e.id === eventId) || (meetId && e.meet?.id === meetId)) : undefined),
    [kept, eventId, meetId],
  );

  return {
    events: windowed,
    event,
    isAuthor: !!event && !!userId && event.author?.id === userId,
    allMeetings,
    meetings,
    pastMeetings,
    loading: query.loading,
    loadingMore: state.loadingMore,
    hasMore,
    loadMoreEvents,
    error: query.error,
    refetch: query.refetch,
  };
}
