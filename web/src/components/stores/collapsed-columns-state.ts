import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';

/** Key of the all-spaces board's collapsed columns. */
export const PERSONAL_BOARD = 'personal';

interface CollapsedColumnsState {
  /** Space id (or `personal`) to the ids of its collapsed columns. */
  collapsedByProject: Record<string, Set<string>>;
  isCollapsed: (space: string, column: string) => boolean;
  toggleCollapsed: (space: string, column: string) => void;
  setCollapsed: (space: string, column: string, collapsed: boolean) => void;
}

type Stored = { collapsedByProject?: Record<string, unknown> };

/** Board columns the user folded away, per space; kept across reloads. */
export const useCollapsedColumnsStore = create<CollapsedColumnsState>()(
  persist(
    (set, get) => {
      const write = (space: string, column: string, collapsed: boolean) =>
        set((state) => {
          const next = new Set(state.collapsedByProject[space]);
          if (collapsed) next.add(column);
          else next.delete(column);
          return { collapsedByProject: { ...state.collapsedByProject, [space]: next } };
        });
      return {
        collapsedByProject: {},
        isCollapsed: (space, column) => !!get().collapsedByProject[space]?.has(column),
        toggleCollapsed: (space, column) => write(space, column, !get().isCollapsed(space, column)),
        setCollapsed: write,
      };
    },
    {
      name: 'collapsed-columns-storage',
      version: 0,
      storage: createJSONStorage(() => localStorage),
      // Sets are stored as arrays.
      partialize: (state) => ({
        collapsedByProject: Object.fromEntries(Object.entries(state.collapsedByProject).map(([space, ids]) => [space, [...ids]])),
      }),
      merge: (stored, current) => {
        const entries = Object.entries((stored as Stored | undefined)?.collapsedByProject ?? {});
        const sets = entries.map(([space, ids]) => [space, new Set(Array.isArray(ids) ? ids.map(String) : [])] as const);
        return { ...current, collapsedByProject: Object.fromEntries(sets) };
      },
    },
  ),
);
