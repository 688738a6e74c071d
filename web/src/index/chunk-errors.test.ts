import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RELOAD_FLAG } from '../utils/lazy-with-retry';
import { page } from '../utils/page';
import { handleChunkLoadErrors } from './chunk-errors';

describe('handleChunkLoadErrors', () => {
  let target: Window;
  let reload: ReturnType<typeof vi.spyOn>;

  beforeEach(() => {
    sessionStorage.clear();
    // A separate event target per test, so listeners do not pile up on window.
    target = new EventTarget() as unknown as Window;
    handleChunkLoadErrors(target);
    reload = vi.spyOn(page, 'reload').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => vi.restoreAllMocks());

  const errorEvent = (message: string) => new ErrorEvent('error', { message, cancelable: true });
  const rejection = (reason: unknown) => {
    const event = new Event('unhandledrejection', { cancelable: true }) as Event & { reason: unknown };
    event.reason = reason;
    return event;
  };

  it('reloads once for a stale chunk, and not again before the page has loaded', () => {
    const first = errorEvent('Failed to fetch dynamically imported module: /assets/a.js');
    target.dispatchEvent(first);
    expect(first.defaultPrevented).toBe(true);
    expect(reload).toHaveBeenCalledTimes(1);
    expect(sessionStorage.getItem(RELOAD_FLAG)).toBe('true');

    const again = rejection(new TypeError('Importing a module script failed.'));
    target.dispatchEvent(again);
    expect(again.defaultPrevented).toBe(true);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('after a successful load, a later stale chunk reloads once more', () => {
    sessionStorage.setItem(RELOAD_FLAG, 'true');
    target.dispatchEvent(new Event('load'));
    expect(sessionStorage.getItem(RELOAD_FLAG)).toBeNull();
    target.dispatchEvent(rejection('error loading dynamically imported module'));
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('leaves other errors alone', () => {
    const other = errorEvent('x is not a function');
    target.dispatchEvent(other);
    target.dispatchEvent(rejection(new Error('Network down')));
    expect(other.defaultPrevented).toBe(false);
    expect(reload).not.toHaveBeenCalled();
  });
});
