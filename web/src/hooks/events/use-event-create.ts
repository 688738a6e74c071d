import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { SET_EVENT, type SetEventVariables } from '../../js/graphql/events';
import type { EventType } from '../../js/types';
import { updateEventCache } from '../../utils/cache-update';
import { readUserCookie } from '../../utils/cookies';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { userRefs } from './event-people';

/** Creates an event: it shows at once, written by the current user, and is replaced by the server's copy. */
export function useEventCreate() {
  const [mutate, { loading }] = useMutation(SET_EVENT);

  const setEvent = useCallback(
    async (variables: SetEventVariables) => {
      const me = readUserCookie()?.id;
      const result = await mutate({
        variables,
        optimisticResponse: optimisticResponses.setEvent({
          ...variables,
          author: me ? { __typename: 'User', id: me } : null,
          usersInvited: userRefs(variables.invited),
        }) as { setEvent: EventType },
        update: (cache, { data }) => {
          if (data?.setEvent) updateEventCache(cache, data.setEvent);
        },
      });
      if (result.data?.setEvent) track(EventNames.EVENT_CREATED, { ...variables });
      return result;
    },
    [mutate],
  );

  return { setEvent, loading };
}
