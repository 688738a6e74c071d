import { create } from 'zustand';
import type { DiffBlock } from '../basics/version-history/version-diff';

/** A change by the assistant waiting for the user's review; one at a time. */
export interface PendingAiEdit {
  id: string;
  /** Room id of the editor it belongs to. */
  editorId: string;
  source: 'suggestion' | 'incoming';
  diffBlocks: DiffBlock[];
  /** An incoming rewrite: the body before it. */
  restoreBlocks?: DiffBlock[];
  /** Keeps the change (an incoming rewrite is already in the body). */
  accept?: () => void;
  /** Takes the change back. */
  discard?: () => void;
}

interface AiEditState {
  pendingEdit: PendingAiEdit | null;
  stage: (edit: PendingAiEdit) => void;
  acceptEdit: () => void;
  discardEdit: () => void;
  /** Drops a pending edit of the room without applying anything (its editor closed). */
  dropFor: (room: string) => void;
}

export const useAiEditStore = create<AiEditState>()((set, get) => ({
  pendingEdit: null,
  stage: (edit) => set({ pendingEdit: edit }),
  acceptEdit: () => {
    const edit = get().pendingEdit;
    set({ pendingEdit: null });
    edit?.accept?.();
  },
  discardEdit: () => {
    const edit = get().pendingEdit;
    set({ pendingEdit: null });
    edit?.discard?.();
  },
  dropFor: (room) => {
    if (get().pendingEdit?.editorId === room) set({ pendingEdit: null });
  },
}));
