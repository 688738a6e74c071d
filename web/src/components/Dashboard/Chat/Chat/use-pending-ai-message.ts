import { useEffect, useRef } from 'react';
import { useAiStream } from '../../../../hooks/ai/use-ai-stream';
import { useDashboardStore } from '../../../stores/dashboard-state';

/** A question handed over for a new AI conversation is asked once, by the panel that opens it. */
export function usePendingAiMessage(chatId: string, isAi: boolean) {
  const pending = useDashboardStore((s) => s.pendingAiMessage);
  const pendingFor = useDashboardStore((s) => s.pendingAiChatId);
  const { requestAI } = useAiStream(chatId);
  // One hand-over per opening: kept while this conversation stays open here.
  const taken = useRef<string | undefined>(undefined);
  useEffect(() => {
    if (!isAi || !pending || (pendingFor && pendingFor !== chatId) || taken.current === chatId) return;
    taken.current = chatId;
    useDashboardStore.getState().setPendingAiMessage();
    void requestAI({ message: pending });
  }, [chatId, isAi, pending, pendingFor, requestAI]);
  useEffect(() => {
    if (taken.current !== chatId) taken.current = undefined;
  }, [chatId]);
}
