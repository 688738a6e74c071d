type IdleWindow = Window & {
  requestIdleCallback?: (cb: IdleRequestCallback, options?: IdleRequestOptions) => number;
  cancelIdleCallback?: (handle: number) => void;
};

/** Installs a timer-based idle callback where the engine has none (Safari). */
export function polyfillRequestIdleCallback(win: IdleWindow = window): void {
  if (typeof win.requestIdleCallback !== 'function') {
    win.requestIdleCallback = (cb: IdleRequestCallback) => {
      const start = Date.now();
      return win.setTimeout(() => {
        cb({ didTimeout: false, timeRemaining: () => Math.max(0, 50 - (Date.now() - start)) });
      }, 1);
    };
  }
  if (typeof win.cancelIdleCallback !== 'function') {
    win.cancelIdleCallback = (handle: number) => win.clearTimeout(handle);
  }
}
