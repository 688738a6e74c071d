import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { LAST_VIEWED } from '../../js/graphql/messages';
import { updateLastViewedCache } from '../../utils/cache-update';
import { requestUnreadRecount } from '../subscriptions/unread-recount';

export type LastViewedVariables = { project?: string; privat?: string; task?: string; meetingroom?: string };

/** Read marks: the conversation's unread count drops to 0 at once, and the unread total is recounted. */
export function useChatLastViewed() {
  const client = useApolloClient();
  const [mutate] = useMutation(LAST_VIEWED);

  const lastViewed = useCallback(
    (variables: LastViewedVariables) =>
      mutate({
        variables,
        optimisticResponse: { lastViewed: true },
        update: (cache) => {
          updateLastViewedCache(cache, variables);
          // The same quiet-period recount the live updates ask for; the open conversation is left out there.
          requestUnreadRecount(client);
        },
        // A refused mark rolls the optimistic zero back: the total is counted again without it.
      }).catch(() => requestUnreadRecount(client)),
    [mutate, client],
  );

  return { lastViewed };
}
