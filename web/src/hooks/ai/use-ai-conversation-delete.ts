import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { DEL_AI_CONVERSATION } from '../../js/graphql/ai';
import { removeAiConversationFromCache } from '../../utils/cache-update';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

/** Deletes an AI conversation; the answer takes it out of the cache. */
export function useAiConversationDelete() {
  const [mutate, { loading: deletingConversation }] = useMutation(DEL_AI_CONVERSATION);
  const deleteAiConversation = useCallback(
    async ({ variables }: { variables: { id: string } }) => {
      const result = await mutate({
        variables,
        update: (cache, { data }) => {
          if (data?.delAiConversation) removeAiConversationFromCache(cache, data.delAiConversation.id ?? variables.id);
        },
      });
      if (result.data?.delAiConversation) track(EventNames.AI_CONVERSATION_DELETED, { ...variables });
      return result;
    },
    [mutate],
  );
  return { deleteAiConversation, deletingConversation };
}
