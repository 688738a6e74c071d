import { useCallback, useState } from 'react';
import { useChatStore } from '../../components/stores/chat-state';
import type { AiContext } from '../../js/graphql/ai';
import { fetchBrain, type BrainConversationRequest } from '../../js/services/fetch-brain';
import i18n from '../../utils/i18n';
import { expectAiRewrite } from './ai-rewrite-expectations';
import { applyBrainValues, readBrainStream } from './brain-stream';
import { useAiMessagesCreate } from './use-ai-messages-create';
import { useTextSmoother } from './use-text-smoother';

/** The answer's preview enters the list this long after the question, so the question shows first. */
export const PREVIEW_DELAY_MS = 50;

export interface RequestAiOptions extends AiContext {
  message: string;
  onEnd?: () => void;
  /** Deep thinking. */
  proMode?: boolean;
}

/** The scope's given fields only: absent values are left out of the request and the saved messages. */
function scopeOf({ spaceId, category, itemId, action }: AiContext): AiContext {
  return Object.fromEntries(Object.entries({ spaceId, category, itemId, action }).filter(([, v]) => v !== undefined && v !== null)) as AiContext;
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * One question at a time to the assistant in a conversation: saves the question, shows the progress and the
 * answer as it streams, then saves the answer. The progress lives in the chat store, shared by the client.
 */
export function useAiStream(conversationId: string) {
  const [loading, setLoading] = useState(false);
  const { setAiMessage, setPreviewMessage, updatePreviewMessage, clearPreviewMessage } = useAiMessagesCreate(conversationId);
  const smoother = useTextSmoother(updatePreviewMessage);

  const requestAI = useCallback(
    async ({ message, onEnd, proMode, ...context }: RequestAiOptions): Promise<void> => {
      const progress = useChatStore.getState();
      const scope = scopeOf(context);
      setLoading(true);
      progress.setThinkingSteps([]);
      progress.setLastThinkingResult(null);
      progress.setBootstrapEvent(null);
      const startedAt = Date.now();
      smoother.reset();
      try {
        // A rewrite of that body arriving from the server is then recognised as this question's answer.
        if (scope.itemId) expectAiRewrite(scope.itemId);
        // Not awaited: the optimistic copy shows the question at once.
        setAiMessage({ variables: { body: message, type: 'user', aiconversation: conversationId, ...scope } }).catch((error: unknown) =>
          console.error('Request error:', error),
        );
        progress.setLoadingStatus(i18n.t('ai_stream.thinking_status'));
        await wait(PREVIEW_DELAY_MS);
        setPreviewMessage('');

        const request: BrainConversationRequest = { message, conversation: conversationId, ...scope, ...(proMode ? { deepThiking: true as const } : {}) };
        const response = await fetchBrain(request);
        if (!response.ok || !response.body) {
          console.error('[requestAI] Invalid or malformed response');
          return;
        }
        // The full text is kept apart from what the smoother shows: the saved answer never depends on the animation.
        let received = '';
        await readBrainStream(response.body, (values) =>
          applyBrainValues(values, {
            setBootstrapEvent: progress.setBootstrapEvent,
            setLoadingStatus: progress.setLoadingStatus,
            setThinkingSteps: progress.setThinkingSteps,
            appendText: (text) => {
              received += text;
              smoother.append(text);
            },
          }),
        );
        await smoother.end();
        progress.setLastThinkingResult({
          seconds: Math.max(1, Math.round((Date.now() - startedAt) / 1000)),
          steps: [...useChatStore.getState().thinkingSteps],
          messageId: 'latest',
        });
        clearPreviewMessage();
        // The same scope as the question, so a retry replays it exactly.
        await setAiMessage({ variables: { body: received, type: 'ai', aiconversation: conversationId, ...scope } });
      } catch (error) {
        console.error('Request error:', error);
      } finally {
        smoother.stop();
        setLoading(false);
        progress.setLoadingStatus(null);
        progress.setThinkingSteps([]);
        progress.setBootstrapEvent(null);
        clearPreviewMessage();
        onEnd?.();
      }
    },
    [conversationId, setAiMessage, setPreviewMessage, clearPreviewMessage, smoother],
  );

  return { loading, requestAI };
}
