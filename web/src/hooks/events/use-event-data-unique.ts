import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_EVENT } from '../../js/graphql/events';
import type { EventType } from '../../js/types';
import { getCookie } from '../../utils/cookies';
import { useUsers } from '../users/use-users';
import { resolveEventPeople } from './event-lists';

/** One event, by its id or by its meeting room, with its people resolved; nothing is asked without either. */
export function useEventDataUnique({ eventId, meetId }: { eventId?: string | null; meetId?: string | null }) {
  const { resolveUser, resolveUsers } = useUsers();
  const skip = getCookie('user') === null || (!eventId && !meetId);
  const { data } = useQuery<{ getEvent?: EventType | null }>(GET_EVENT, {
    variables: { ...(eventId ? { id: eventId } : {}), ...(meetId ? { meet: meetId } : {}) },
    skip,
  });
  const raw = skip ? undefined : (data?.getEvent ?? undefined);
  const event = useMemo(() => (raw ? resolveEventPeople(raw, { resolveUser, resolveUsers }) : undefined), [raw, resolveUser, resolveUsers]);
  return { event };
}
