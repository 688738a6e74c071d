import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_EVENT, type EdiEventVariables } from '../../js/graphql/events';
import type { EventType } from '../../js/types';
import { findEventInCache, updateEventCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { cachedUsers } from './event-people';

/**
 * Changes an event; it is also how members answer (the server merges each member's own move into its lists).
 * The given id lists show at once as the cached members; lists not given keep the cached event's.
 */
export function useEventUpdate() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation(EDI_EVENT);

  const ediEvent = useCallback(
    async (variables: EdiEventVariables) => {
      const cached = findEventInCache(client, variables.id) ?? {};
      const lists = {
        ...(variables.invited ? { usersInvited: cachedUsers(client, variables.invited) } : {}),
        ...(variables.accepted ? { usersAccepted: cachedUsers(client, variables.accepted) } : {}),
        ...(variables.rejected ? { usersRejected: cachedUsers(client, variables.rejected) } : {}),
      };
      const result = await mutate({
        variables,
        optimisticResponse: optimisticResponses.ediEvent({ ...variables, ...lists }, cached) as { ediEvent: EventType },
        update: (cache, { data }) => {
          if (data?.ediEvent) updateEventCache(cache, data.ediEvent);
        },
      });
      if (result.data?.ediEvent) track(EventNames.EVENT_UPDATED, { ...variables });
      return result;
    },
    [client, mutate],
  );

  return { ediEvent, updateEvent: ediEvent, loading };
}
