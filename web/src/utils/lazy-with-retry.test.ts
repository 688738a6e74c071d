import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ChunkUnavailableError, LAZY_RELOAD_FLAG, RELOAD_FLAG, isLazyChunkError, lazyWithRetry } from './lazy-with-retry';
import { page } from './page';

const chunkError = () => new TypeError('Failed to fetch dynamically imported module: /assets/Tasks-abc.js');

describe('lazyWithRetry', () => {
  let reload: ReturnType<typeof vi.spyOn>;

  beforeEach(() => {
    vi.useFakeTimers();
    sessionStorage.clear();
    reload = vi.spyOn(page, 'reload').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('retries a failed chunk once after one second', async () => {
    const importer = vi.fn().mockRejectedValueOnce(chunkError()).mockResolvedValueOnce({ default: 'Screen' });
    const result = lazyWithRetry(importer)();
    await vi.advanceTimersByTimeAsync(999);
    expect(importer).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    await expect(result).resolves.toEqual({ default: 'Screen' });
    expect(importer).toHaveBeenCalledTimes(2);
    expect(reload).not.toHaveBeenCalled();
  });

  it('reloads the page once when the retry fails too, and never settles', async () => {
    const importer = vi.fn().mockRejectedValue(chunkError());
    let settled = false;
    lazyWithRetry(importer)().finally(() => (settled = true));
    await vi.advanceTimersByTimeAsync(5000);
    expect(importer).toHaveBeenCalledTimes(2);
    expect(reload).toHaveBeenCalledTimes(1);
    expect(settled).toBe(false);
    expect(sessionStorage.getItem(RELOAD_FLAG)).toBe('true');
    expect(sessionStorage.getItem(LAZY_RELOAD_FLAG)).toBe('true');
  });

  it('after this session has reloaded once, gives up with ChunkUnavailableError instead of looping', async () => {
    sessionStorage.setItem(LAZY_RELOAD_FLAG, 'true');
    // the load-cycle flag is gone once the reloaded page has loaded
    sessionStorage.removeItem(RELOAD_FLAG);
    const importer = vi.fn().mockRejectedValue(chunkError());
    const result = lazyWithRetry(importer)();
    const outcome = expect(result).rejects.toBeInstanceOf(ChunkUnavailableError);
    await vi.advanceTimersByTimeAsync(1000);
    await outcome;
    expect(importer).toHaveBeenCalledTimes(2);
    expect(reload).not.toHaveBeenCalled();
  });

  it('passes other errors straight on, without retrying', async () => {
    const importer = vi.fn().mockRejectedValue(new SyntaxError('Unexpected token'));
    await expect(lazyWithRetry(importer)()).rejects.toThrow('Unexpected token');
    expect(importer).toHaveBeenCalledTimes(1);
    expect(reload).not.toHaveBeenCalled();
  });

  it.each([
    ['Failed to fetch dynamically imported module: x', true],
    ['Importing a module script failed.', true],
    ['error loading dynamically imported module', true],
    ['Failed to fetch', true],
    ['Loading CHUNK 12 failed', true],
    ['Cannot read properties of undefined', false],
  ])('isLazyChunkError(%s) is %s', (message, expected) => {
    expect(isLazyChunkError(new Error(message))).toBe(expected);
    expect(isLazyChunkError(message)).toBe(expected);
  });
});
