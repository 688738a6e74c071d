import { useEffect, useMemo, useRef } from 'react';

/** The longest time step of one frame: a hidden tab's long pause must not reveal a jump. */
const MAX_STEP_MS = 100;
/** The display is updated at most this often (it rewrites the cached message list). */
const DISPLAY_EVERY_MS = 22;

/** Characters per ms by how far the reveal lags behind what was received. */
export function revealSpeed(lag: number): number {
  if (lag > 1000) return 6;
  if (lag > 400) return 2.5;
  if (lag > 150) return 1;
  return 0.4;
}

export interface FrameClock {
  now: () => number;
  frame: (callback: (time: number) => void) => number;
  cancel: (handle: number) => void;
}

const animationFrames: FrameClock = {
  now: () => performance.now(),
  frame: (callback) => requestAnimationFrame(callback),
  cancel: (handle) => cancelAnimationFrame(handle),
};

export interface TextSmoother {
  /** Stops the loop and forgets all text. */
  reset: () => void;
  append: (text: string) => void;
  /** Resolves once the display shows all the text (at once when it does already). */
  end: () => Promise<void>;
  /** Cancels the loop; a waiting `end` is dropped without resolving. */
  stop: () => void;
  getFinalText: () => string;
  /**
   * The display is gone: from now on all text is shown at once and `end` resolves at once (a waiting one too), so
   * the answer behind it still runs to its end.
   */
  detach: () => void;
}

/** Reveals received text at a steady pace whatever the network's bursts, on the display's frames. */
export function createTextSmoother(display: (text: string) => void, clock: FrameClock = animationFrames): TextSmoother {
  let target = '';
  let revealed = 0;
  let shown = '';
  let previous = 0;
  let lastDisplay = -Infinity;
  let handle: number | null = null;
  let ended = false;
  let finish: (() => void) | null = null;
  let detached = false;

  const done = () => revealed >= target.length && shown.length === target.length;

  const tick = (time: number) => {
    handle = null;
    const step = Math.min(MAX_STEP_MS, Math.max(0, time - previous));
    previous = time;
    if (revealed < target.length) {
      const chars = Math.max(1, Math.round(step * revealSpeed(target.length - revealed)));
      revealed = Math.min(target.length, revealed + chars);
    }
    const all = revealed >= target.length;
    if ((all && ended) || time - lastDisplay >= DISPLAY_EVERY_MS) {
      if (shown.length !== revealed) {
        shown = target.slice(0, revealed);
        display(shown);
      }
      lastDisplay = time;
    }
    if (!done()) {
      handle = clock.frame(tick);
      return;
    }
    if (ended && finish) {
      const resolve = finish;
      finish = null;
      resolve();
    }
  };

  const start = () => {
    if (handle !== null) return;
    previous = clock.now();
    handle = clock.frame(tick);
  };

  const cancel = () => {
    if (handle !== null) clock.cancel(handle);
    handle = null;
  };

  const showAll = () => {
    revealed = target.length;
    if (shown !== target) {
      shown = target;
      display(shown);
    }
  };

  return {
    reset() {
      cancel();
      target = '';
      revealed = 0;
      shown = '';
      lastDisplay = -Infinity;
      ended = false;
      finish = null;
    },
    append(text) {
      if (!text) return;
      target += text;
      if (detached) showAll();
      else start();
    },
    end() {
      ended = true;
      if (done() || detached) return Promise.resolve();
      return new Promise<void>((resolve) => {
        finish = resolve;
        start();
      });
    },
    stop() {
      cancel();
      finish = null;
    },
    getFinalText: () => target,
    detach() {
      detached = true;
      cancel();
      showAll();
      const resolve = ended ? finish : null;
      finish = null;
      resolve?.();
    },
  };
}

/** A text smoother for the component's life; `display` may change between renders. */
export function useTextSmoother(display: (text: string) => void): TextSmoother {
  const latest = useRef(display);
  useEffect(() => {
    latest.current = display;
  }, [display]);
  const smoother = useMemo(() => createTextSmoother((text) => latest.current(text)), []);
  // Closing the view does not drop its answer: the stream behind it runs to its end without the animation.
  useEffect(() => () => smoother.detach(), [smoother]);
  return smoother;
}
