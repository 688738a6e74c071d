import { useCallback, useMemo, useState } from 'react';

/** What the live room's side panel shows: nothing, the call's chat, or an AI conversation. */
export type LivePanelView = 'chat' | 'ai' | null;

export interface LivePanel {
  view: LivePanelView;
  /** The AI conversation shown while the view is 'ai'. */
  aiConversationId: string | null;
  /** The chat button: the call's chat, or closed again. */
  toggleChat: () => void;
  /** The AI bar: its conversation in the panel, or without one the chat toggled ('ai' closes). */
  openFromAiBar: (conversationId?: string | null) => void;
  /** The AI bar's hand-off ended: an AI conversation in the panel goes. */
  handOffEnded: () => void;
}

export function useLivePanelState(): LivePanel {
  const [state, setState] = useState<{ view: LivePanelView; aiConversationId: string | null }>({ view: null, aiConversationId: null });
  const toggleChat = useCallback(() => setState((s) => ({ view: s.view === 'chat' ? null : 'chat', aiConversationId: null })), []);
  const openFromAiBar = useCallback((conversationId?: string | null) => {
    if (conversationId) setState({ view: 'ai', aiConversationId: conversationId });
    else setState((s) => ({ view: s.view === null ? 'chat' : null, aiConversationId: null }));
  }, []);
  const handOffEnded = useCallback(() => setState((s) => (s.view === 'ai' ? { view: null, aiConversationId: null } : s)), []);
  return useMemo(() => ({ ...state, toggleChat, openFromAiBar, handOffEnded }), [state, toggleChat, openFromAiBar, handOffEnded]);
}
