import { create } from 'zustand';

/** What the getting-started corner shows: none and `main` both mean the checklist itself. */
export type ChecklistPanel = 'main' | 'learnBasics' | 'aiAgents' | 'inviteTeam' | 'personalizePlatform' | 'configureWorkspace';

interface ChecklistState {
  modalType?: ChecklistPanel;
  setModalType: (type?: ChecklistPanel) => void;
  reset: () => void;
}

export const useChecklistStore = create<ChecklistState>()((set) => ({
  modalType: undefined,
  setModalType: (modalType) => set({ modalType }),
  reset: () => set({ modalType: undefined }),
}));
