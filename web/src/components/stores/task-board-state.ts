import { create } from 'zustand';
import type { Project, StateProject, Task, Team } from '../../js/types';
import type { DashboardState } from './dashboard-state';

// Operations the board hands down so that each row and card need not open them.
type Operation = (...args: any[]) => unknown;

export interface TaskBoardState {
  spacesMap: Record<string, Project>;
  team?: Team;
  /** The board's current columns, whatever the grouping. */
  projectStates: StateProject[];
  /** The space's states, also under other groupings. */
  sectionStates: StateProject[];
  /** Parent task id to the number of its subtasks among the tasks the columns hold. */
  subtaskCounts: Record<string, number>;
  /** Empty for the all-spaces board. */
  projectId: string;
  /**
   * Column id to the tasks it shows, in order. Written in place and read at the moment of use
   * (drops, quick creation, the dialog's previous and next); writing it re-renders nothing.
   */
  columnTasks: Record<string, Task[]>;
  selectedTaskById: Record<string, Task>;
  setModal?: DashboardState['setModal'];
  updateTask?: Operation;
  moveProject?: Operation;
  hydrate: (fields: Partial<Omit<TaskBoardState, 'hydrate' | 'updateColumnSubtaskCounts' | 'toggleTaskSelection' | 'clearTaskSelection'>>) => void;
  updateColumnSubtaskCounts: (columnId: string, tasks: readonly Pick<Task, 'parentTask'>[]) => void;
  toggleTaskSelection: (task: Task) => void;
  clearTaskSelection: () => void;
}

// Each column's own counts; kept out of the store so that a column's change re-renders only once, with the sum.
const partialCounts = new Map<string, Map<string, number>>();

function sumCounts(): Record<string, number> {
  const total: Record<string, number> = {};
  for (const counts of partialCounts.values()) for (const [parent, n] of counts) total[parent] = (total[parent] ?? 0) + n;
  return total;
}

export const useTaskBoardStore = create<TaskBoardState>()((set, get) => ({
  spacesMap: {},
  projectStates: [],
  sectionStates: [],
  subtaskCounts: {},
  projectId: '',
  columnTasks: {},
  selectedTaskById: {},
  hydrate: (fields) => set(fields),
  updateColumnSubtaskCounts: (columnId, tasks) => {
    if (tasks.length === 0) partialCounts.delete(columnId);
    else {
      const counts = new Map<string, number>();
      for (const task of tasks) {
        const parent = task.parentTask?.id;
        if (parent) counts.set(parent, (counts.get(parent) ?? 0) + 1);
      }
      partialCounts.set(columnId, counts);
    }
    // Every row watches the counts: an unchanged sum notifies nobody.
    const next = sumCounts();
    const current = get().subtaskCounts;
    const keys = Object.keys(next);
    if (keys.length === Object.keys(current).length && keys.every((k) => current[k] === next[k])) return;
    set({ subtaskCounts: next });
  },
  toggleTaskSelection: (task) =>
    set((state) => {
      const next = { ...state.selectedTaskById };
      if (next[task.id]) delete next[task.id];
      else next[task.id] = task;
      return { selectedTaskById: next };
    }),
  clearTaskSelection: () => {
    if (Object.keys(get().selectedTaskById).length > 0) set({ selectedTaskById: {} });
  },
}));
