import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';

export const TIMER_STORAGE_KEY = 'timer-storage';

export interface TimedTask {
  id: string;
  name?: string | null;
  color?: string | null;
}

/** A finished timing, ready to become a time entry: it starts at its last start or resume. */
export interface FinishedRun {
  task: TimedTask;
  /** Whole seconds, above 0. */
  duration: number;
  /** ISO time. */
  startTime: string;
}

interface TimerFields {
  activeTask: TimedTask | null;
  /** Start of the current run (ms since the epoch); null while paused or idle. */
  startTime: number | null;
  /** Time of the earlier runs of this timing, in ms. */
  elapsedTime: number;
  isRunning: boolean;
  /** The last start or resume (ms), kept through a pause: where a stopped timing's entry starts. */
  runStart: number | null;
}

export interface TimerState extends TimerFields {
  /** Starts timing the task. A timing of another task ends, and is handed back to be saved. */
  startTimer: (task: TimedTask) => FinishedRun | null;
  pauseTimer: () => void;
  resumeTimer: () => void;
  /** The timing as it would be saved now, without ending it. */
  currentRun: () => FinishedRun | null;
  /**
   * Ends the timing (only that of `taskId` when given) and hands it back to be saved; null when it lasted under a
   * second or another tab ended it.
   */
  stopTimer: (taskId?: string) => FinishedRun | null;
  resetTimer: () => void;
}

const IDLE: TimerFields = { activeTask: null, startTime: null, elapsedTime: 0, isRunning: false, runStart: null };

/** The current timing in ms. */
export function currentTiming(state: Pick<TimerFields, 'startTime' | 'elapsedTime' | 'isRunning'>, now = Date.now()): number {
  return state.elapsedTime + (state.isRunning && state.startTime !== null ? Math.max(0, now - state.startTime) : 0);
}

function finish(state: TimerFields, now: number): FinishedRun | null {
  if (!state.activeTask) return null;
  const duration = Math.floor(currentTiming(state, now) / 1000);
  if (duration <= 0) return null;
  const start = state.startTime ?? state.runStart ?? now - duration * 1000;
  return { task: state.activeTask, duration, startTime: new Date(start).toISOString() };
}

/** What another tab last wrote, or undefined when nothing readable is stored. */
function storedFields(): TimerFields | undefined {
  try {
    const raw = localStorage.getItem(TIMER_STORAGE_KEY);
    if (!raw) return undefined;
    const state = (JSON.parse(raw) as { state?: Partial<TimerFields> }).state;
    if (!state) return undefined;
    return {
      activeTask: state.activeTask ?? null,
      startTime: typeof state.startTime === 'number' ? state.startTime : null,
      elapsedTime: typeof state.elapsedTime === 'number' ? state.elapsedTime : 0,
      isRunning: !!state.isRunning,
      runStart: typeof state.runStart === 'number' ? state.runStart : null,
    };
  } catch {
    return undefined;
  }
}

/**
 * One stopwatch per browser profile, kept in local storage so it counts on through reloads. Every tab works on
 * what the storage holds at the moment it acts, so a timing another tab already stopped is not saved twice.
 */
export function createTimerStore() {
  const store = create<TimerState>()(
    persist(
      (set, get) => {
        /** The freshest fields: another tab may have written since this one last looked. */
        const fresh = (): TimerFields => {
          const stored = storedFields();
          if (stored) set(stored);
          const { activeTask, startTime, elapsedTime, isRunning, runStart } = get();
          return { activeTask, startTime, elapsedTime, isRunning, runStart };
        };
        return {
          ...IDLE,
          startTimer: (task) => {
            const state = fresh();
            if (state.activeTask?.id === task.id && state.isRunning) return null;
            const now = Date.now();
            const previous = state.activeTask && state.activeTask.id !== task.id ? finish(state, now) : null;
            set({ activeTask: { id: task.id, name: task.name ?? null, color: task.color ?? null }, startTime: now, elapsedTime: 0, isRunning: true, runStart: now });
            return previous;
          },
          pauseTimer: () => {
            const state = fresh();
            if (state.startTime === null) return;
            set({ elapsedTime: currentTiming(state), startTime: null, isRunning: false });
          },
          resumeTimer: () => {
            const state = fresh();
            if (!state.activeTask || state.isRunning) return;
            const now = Date.now();
            set({ startTime: now, isRunning: true, runStart: now });
          },
          currentRun: () => finish(fresh(), Date.now()),
          stopTimer: (taskId) => {
            const state = fresh();
            if (taskId && state.activeTask?.id !== taskId) return null;
            set(IDLE);
            return finish(state, Date.now());
          },
          resetTimer: () => set(IDLE),
        };
      },
      {
        name: TIMER_STORAGE_KEY,
        version: 0,
        storage: createJSONStorage(() => localStorage),
        partialize: ({ activeTask, startTime, elapsedTime, isRunning, runStart }) => ({ activeTask, startTime, elapsedTime, isRunning, runStart }),
      },
    ),
  );
  // Another tab's start, pause or stop shows here at once.
  if (typeof window !== 'undefined') {
    window.addEventListener('storage', (event) => {
      if (event.key === TIMER_STORAGE_KEY || event.key === null) void store.persist.rehydrate();
    });
  }
  return store;
}

export const useTimerStore = createTimerStore();
