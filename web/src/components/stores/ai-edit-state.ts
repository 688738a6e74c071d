import { create } from 'zustand';
import type { DiffBlock } from '../basics/version-history/version-diff';
import type { AiBarApplyTarget } from './ai-bar-state';

/** 'suggestion': asked for from the AI bar, not in the document yet; 'incoming': already written into it elsewhere. */
export type PendingEditSource = 'suggestion' | 'incoming';

/** A change by the assistant waiting for the user's review; one at a time in the whole client. */
export interface PendingAiEdit {
  /** Unique per proposal: a new one remounts the preview. */
  id: string;
  /** Key of the live editor it belongs to. */
  editorId: string;
  source: PendingEditSource;
  /** The AI bar bubble that produced a suggestion. */
  bubbleId?: string;
  /** The document with the change marked up. */
  diffBlocks: DiffBlock[];
  /** A suggestion: where the answer lands. */
  apply?: AiBarApplyTarget;
  /** A suggestion: the answer as editor blocks. */
  blocks?: DiffBlock[];
  /** An incoming rewrite: the body before it. */
  restoreBlocks?: DiffBlock[];
  /** An incoming rewrite: lets go of what was kept to take it back. */
  keep?: () => void;
  /** An incoming rewrite: takes back the assistant's own changes, and only those. */
  takeBack?: () => void;
}

interface AiEditState {
  pendingEdit: PendingAiEdit | null;
  stageEdit: (edit: PendingAiEdit) => void;
  clearEdit: () => void;
  /** Clears only a pending edit of that editor, so a later proposal for another editor survives. */
  clearEditFor: (editorId: string) => void;
}

export const useAiEditStore = create<AiEditState>()((set, get) => ({
  pendingEdit: null,
  stageEdit: (edit) => set({ pendingEdit: edit }),
  clearEdit: () => set({ pendingEdit: null }),
  clearEditFor: (editorId) => {
    if (get().pendingEdit?.editorId === editorId) set({ pendingEdit: null });
  },
}));
