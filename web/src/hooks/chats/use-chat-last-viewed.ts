import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { LAST_VIEWED } from '../../js/graphql/messages';
import { updateLastViewedCache } from '../../utils/cache-update';
import { recountNow } from '../subscriptions/unread-recount';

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
          // At once, on the optimistic zero and again on the server's answer; the open conversation is left out.
          recountNow(client);
        },
        // A refused mark rolls the optimistic zero back: the total is counted again without it.
      }).catch(() => recountNow(client)),
    [mutate, client],
  );

  return { lastViewed };
}
