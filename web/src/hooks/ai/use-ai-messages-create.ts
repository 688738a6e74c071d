import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { SET_AI_MESSAGE, type SetAiMessageVariables } from '../../js/graphql/ai';
import type { MessageAI } from '../../js/types';
import { clearAiPreviewCache, setAiPreviewCache, updateAiPreviewCache, updateMessageAICache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

/** Saves questions and answers of one AI conversation, and shows the answer being streamed as its preview. */
export function useAiMessagesCreate(chatId: string) {
  const client = useApolloClient();
  const [mutate, { loading: creatingMessage }] = useMutation(SET_AI_MESSAGE);

  const setAiMessage = useCallback(
    async ({ variables }: { variables: SetAiMessageVariables }) => {
      const result = await mutate({
        variables,
        // Shown at once; the same writer places the server's message when it comes.
        optimisticResponse: optimisticResponses.setAiMessage(variables) as { setAiMessage: MessageAI },
        update: (cache, { data }) => {
          if (data?.setAiMessage) updateMessageAICache(cache, data.setAiMessage, variables.aiconversation ?? chatId);
        },
      });
      if (result.data?.setAiMessage) track(EventNames.AI_MESSAGE_SENT, { ...variables });
      return result;
    },
    [chatId, mutate],
  );

  const setPreviewMessage = useCallback((text: string) => setAiPreviewCache(client, chatId, text), [client, chatId]);
  const updatePreviewMessage = useCallback((text: string) => updateAiPreviewCache(client, chatId, text), [client, chatId]);
  const clearPreviewMessage = useCallback(() => clearAiPreviewCache(client, chatId), [client, chatId]);

  return { setAiMessage, creatingMessage, setPreviewMessage, updatePreviewMessage, clearPreviewMessage };
}
