import { CLOSE_CODES } from "../close-codes";
import { getCookie } from "../cookies";

export const KEEP_ALIVE_MS = 10000;
export const MAX_RETRY_BASE_MS = 30000;

/** Base wait before re-connection attempt n: 1000, 1000, 2000, 4000, 8000, 16000, then 30000 ms. */
export function retryBaseMs(attempt: number): number {
  return Math.min(1000 * 2 ** Math.max(0, attempt - 1), MAX_RETRY_BASE_MS);
}

/** The base plus 0 to 20 % of it, both ends included. */
export function retryDelayMs(attempt: number, random: () => number = Math.random): number {
  const base = retryBaseMs(attempt);
  return base + Math.floor(random() * (Math.floor(base * 0.2) + 1));
}

/** The back-off state of the page's one WebSocket: the retry-at-once flag and the waker. */
export function createRetryController(random: () => number = Math.random) {
  let retryNow = false;
  let waker: (() => void) | null = null;
  let pending: Promise<unknown> | null = null;

  return {
    /** Ends a wait in progress at once, or makes the next one skip waiting. */
    wake() {
      retryNow = true;
      waker?.();
    },
    /** A session refresh that the next attempt must wait for, so it carries the new token. */
    holdFor(promise: Promise<unknown>) {
      const settled = promise.then(
        () => undefined,
        () => undefined,
      );
      pending = settled;
      void settled.then(() => {
        if (pending === settled) pending = null;
      });
    },
    get waiting() {
      return waker !== null;
    },
    async retryWait(attempt: number): Promise<void> {
      if (pending) await pending;
      if (retryNow) {
        retryNow = false;
        return;
      }
      await new Promise<void>((resolve) => {
        const done = () => {
          clearTimeout(timer);
          waker = null;
          resolve();
        };
        const timer = setTimeout(done, retryDelayMs(attempt, random));
        waker = done;
      });
      retryNow = false;
    },
  };
}

export type RetryController = ReturnType<typeof createRetryController>;

/** Focus, network, click, key and visibility each wake the back-off; attached once per page. */
export function attachRecoveryListeners(controller: RetryController, win: Window = window): () => void {
  const wake = () => controller.wake();
  const onVisibility = () => {
    if (win.document.visibilityState === "visible") wake();
  };
  win.addEventListener("focus", wake);
  win.addEventListener("online", wake);
  win.addEventListener("click", wake);
  win.addEventListener("keydown", wake);
  win.document.addEventListener("visibilitychange", onVisibility);
  return () => {
    win.removeEventListener("focus", wake);
    win.removeEventListener("online", wake);
    win.removeEventListener("click", wake);
    win.removeEventListener("keydown", wake);
    win.document.removeEventListener("visibilitychange", onVisibility);
  };
}

/** Connection parameters, read anew at each connection; none without both cookies (meeting-room guests). */
export function connectionParams(): { authorization: string; user: string } | undefined {
  const token = getCookie("ws-access-token");
  const user = getCookie("user");
  if (!token || !user) return undefined;
  return { authorization: `Bearer ${token}`, user };
}

/** The server closes a connection that presents a bad or expired token with this code. */
export const FORBIDDEN_CLOSE_CODE = CLOSE_CODES.forbidden;
