import { create } from 'zustand';
import { chime } from '../../js/sounds';

/** A burst lives this long; a new one replaces it and restarts the time. */
export const BURST_MS = 560;

export interface Burst {
  /** Start time in milliseconds. */
  id: number;
  x: number;
  y: number;
}

interface CelebrationState {
  burst?: Burst;
  celebrate: () => void;
  dismiss: () => void;
}

// Kept outside the store: a pointer event must not re-render anything.
let lastPointer: { x: number; y: number } | undefined;
let timer: ReturnType<typeof setTimeout> | undefined;

/** Records where the pointer was last pressed or released; the next burst starts there. */
export function rememberPointer(event: Pick<PointerEvent, 'clientX' | 'clientY'>): void {
  lastPointer = { x: event.clientX, y: event.clientY };
}

export const useCelebration = create<CelebrationState>()((set) => ({
  burst: undefined,
  celebrate: () => {
    const at = lastPointer ?? { x: window.innerWidth / 2, y: window.innerHeight / 2 };
    set({ burst: { id: Date.now(), ...at } });
    chime();
    if (timer) clearTimeout(timer);
    timer = setTimeout(() => set({ burst: undefined }), BURST_MS);
  },
  dismiss: () => {
    if (timer) clearTimeout(timer);
    timer = undefined;
    set({ burst: undefined });
  },
}));
