import { create } from 'zustand';
import type { AiContext } from '../../js/graphql/ai';
import { generateCuid } from '../../utils/optimistic/generate-cuid';
import type { AiBarTargetKind } from '../Dashboard/Layout/AiBar/scopes';

/** Where a rewrite would land: a live editor, the blocks to replace (or the one to write after), and how. */
export interface AiBarApplyTarget {
  editorId: string;
  blockIds: string[];
  mode: 'replace' | 'insert';
}

/** One question with its answer. */
export interface AiBarBubbleItem extends AiContext {
  id: string;
  /** The full prompt sent. */
  question: string;
  /** What the bubble shows when the prompt is long. */
  label?: string;
  apply?: AiBarApplyTarget;
  /** Set once the conversation exists, or from the start for a restored bubble. */
  conversationId?: string;
}

export const MAX_BUBBLES = 1;

export interface AiBarState {
  isExpanded: boolean;
  draft: string;
  /** The canned action whose prompt seeded the draft. */
  draftAction?: string;
  bubbles: AiBarBubbleItem[];
  /** The exchange moved to the right-hand panel, kept so it can come back. */
  handoff?: AiBarBubbleItem;
  hasDocSelection: boolean;
  /** Each increase asks the bar to take the caret. */
  focusRequest: number;
  /** The target kind the user picked; none follows the screen. */
  targetOverride?: AiBarTargetKind;
  setDraft: (draft: string) => void;
  expand: (draft?: string, action?: string) => void;
  focusBar: () => void;
  collapse: () => void;
  setTargetOverride: (kind?: AiBarTargetKind) => void;
  openBubble: (bubble: Omit<AiBarBubbleItem, 'id'>) => string;
  setBubbleConversation: (bubbleId: string, conversationId: string) => void;
  dismissBubble: (bubbleId: string) => void;
  /** Closes every answer bubble (the page changed). */
  closeBubbles: () => void;
  sendToPanel: (bubble: AiBarBubbleItem) => void;
  returnToBar: () => void;
  setHasDocSelection: (flag: boolean) => void;
}

const newest = (bubbles: AiBarBubbleItem[]) => bubbles.slice(-MAX_BUBBLES);

/** The AI bar's state between renders, one per page. */
export const useAiBarStore = create<AiBarState>()((set, get) => ({
  isExpanded: false,
  draft: '',
  draftAction: undefined,
  bubbles: [],
  handoff: undefined,
  hasDocSelection: false,
  focusRequest: 0,
  targetOverride: undefined,
  setDraft: (draft) => set({ draft }),
  expand: (draft, action) => set(draft === undefined ? { isExpanded: true } : { isExpanded: true, draft, draftAction: action }),
  focusBar: () => set((s) => ({ isExpanded: true, focusRequest: s.focusRequest + 1 })),
  collapse: () => set({ isExpanded: false }),
  setTargetOverride: (targetOverride) => set({ targetOverride }),
  openBubble: (bubble) => {
    const id = generateCuid();
    set((s) => ({ draft: '', draftAction: undefined, bubbles: newest([...s.bubbles, { ...bubble, id }]) }));
    return id;
  },
  setBubbleConversation: (bubbleId, conversationId) =>
    set((s) => ({ bubbles: s.bubbles.map((b) => (b.id === bubbleId ? { ...b, conversationId } : b)) })),
  dismissBubble: (bubbleId) => set((s) => ({ bubbles: s.bubbles.filter((b) => b.id !== bubbleId) })),
  closeBubbles: () => set({ bubbles: [] }),
  sendToPanel: (bubble) => set({ bubbles: [], handoff: bubble }),
  returnToBar: () => {
    const { handoff, bubbles } = get();
    if (handoff) set({ bubbles: newest([...bubbles, handoff]), handoff: undefined });
  },
  setHasDocSelection: (hasDocSelection) => set({ hasDocSelection }),
}));
