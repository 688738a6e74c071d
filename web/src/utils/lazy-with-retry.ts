import { page, readSession, writeSession } from './page';

/** Set for the current load cycle when a reload for stale code has been made; cleared on `load`. */
export const RELOAD_FLAG = 'app-reload-attempted';
/**
 * Set for the whole page session once a lazy chunk has cost a reload. Unlike
 * RELOAD_FLAG it survives the `load` event: lazy screens load after it, so the
 * load-cycle flag alone would let a chunk that is gone for good reload forever.
 */
export const LAZY_RELOAD_FLAG = 'app-lazy-reload-done';

export const RETRY_DELAY_MS = 1000;

const LAZY_CHUNK_TEXTS = [
  'Failed to fetch dynamically imported module',
  'Importing a module script failed',
  'error loading dynamically imported module',
  'Failed to fetch',
];

function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return String(error);
}

export function isLazyChunkError(error: unknown): boolean {
  const text = errorText(error);
  return LAZY_CHUNK_TEXTS.some((t) => text.includes(t)) || /chunk/i.test(text);
}

/** A lazy chunk that stayed unavailable after this session's one reload. */
export class ChunkUnavailableError extends Error {
  constructor(cause: unknown) {
    super(`Code could not be loaded after a reload: ${errorText(cause)}`);
    this.name = 'ChunkUnavailableError';
  }
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * Wraps a lazy import: a chunk error is retried after 1 s; when retries are
 * used up the page reloads once per page session; after that the error is
 * passed on as ChunkUnavailableError so a boundary can show the failure view.
 */
export function lazyWithRetry<T>(importer: () => Promise<T>, retries = 1): () => Promise<T> {
  return async () => {
    try {
      return await importer();
    } catch (error) {
      if (!isLazyChunkError(error)) throw error;
      if (retries > 0) {
        console.warn('Chunk failed to load, retrying', error);
        await wait(RETRY_DELAY_MS);
        return lazyWithRetry(importer, retries - 1)();
      }
      if (readSession(LAZY_RELOAD_FLAG) === 'true') {
        console.warn('Chunk still failing after a reload', error);
        throw new ChunkUnavailableError(error);
      }
      console.warn('Chunk failed to load, reloading the page', error);
      writeSession(LAZY_RELOAD_FLAG, 'true');
      writeSession(RELOAD_FLAG, 'true');
      page.reload();
      return new Promise<T>(() => {});
    }
  };
}
