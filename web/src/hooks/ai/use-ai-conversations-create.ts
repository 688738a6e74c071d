import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { useNavigate } from 'react-router';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { SET_AI_CONVERSATION } from '../../js/graphql/ai';
import { startAiMessagesCache, updateAiConversationCache } from '../../utils/cache-update';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';

/** The conversations this client starts. */
const BASIC = 'basic';

export interface SetAiConversationOptions {
  variables?: { type?: string };
  /** A first question: the conversation sends it once it opens. */
  pendingMessage?: string;
  /** Opens the new conversation in place instead of the full-page chat. */
  onCreated?: (id: string) => void;
}

/** Starts an AI conversation and opens it, with an empty history and any first question waiting for it. */
export function useAiConversationsCreate() {
  const navigate = useNavigate();
  const [mutate, { loading: creatingConversation }] = useMutation(SET_AI_CONVERSATION);

  const setAiConversation = useCallback(
    async ({ variables, pendingMessage, onCreated }: SetAiConversationOptions = {}) => {
      const sent = { ...variables, type: BASIC };
      const result = await mutate({
        variables: sent,
        update: (cache, { data }) => {
          const conversation = data?.setAiConversation;
          if (!conversation?.id) return;
          updateAiConversationCache(cache, conversation);
          if (conversation.type === BASIC) startAiMessagesCache(cache, conversation.id);
        },
      });
      const conversation = result.data?.setAiConversation;
      if (conversation?.id && conversation.type === BASIC) {
        useDashboardStore.getState().setPendingAiMessage(pendingMessage, conversation.id);
        if (onCreated) onCreated(conversation.id);
        else {
          // Every new conversation opens in the full-page chat.
          useDashboardStore.getState().setChat(undefined);
          void navigate(`/chats/${conversation.id}?type=ai`);
        }
      }
      if (conversation) track(EventNames.AI_CONVERSATION_CREATED, { ...sent });
      return result;
    },
    [mutate, navigate],
  );

  return { setAiConversation, creatingConversation };
}
