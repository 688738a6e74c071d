import { page, readSession, writeSession } from '../utils/page';
import { RELOAD_FLAG } from '../utils/lazy-with-retry';

const CHUNK_TEXTS = [
  'Failed to fetch dynamically imported module',
  'Importing a module script failed',
  'error loading dynamically imported module',
];

export const isChunkErrorMessage = (message: unknown): boolean =>
  typeof message === 'string' && CHUNK_TEXTS.some((t) => message.includes(t));

function reasonText(reason: unknown): string {
  if (reason && typeof reason === 'object' && typeof (reason as { message?: unknown }).message === 'string') {
    return (reason as { message: string }).message;
  }
  return String(reason);
}

/**
 * Code from an older deployment asks for chunks that no longer exist: reload
 * once per load cycle to pick up the new build. The flag is cleared once the
 * page has loaded, so a reload that fails the same way does not reload again.
 */
export function handleChunkLoadErrors(win: Window = window): void {
  const reloadOnce = (event: Event) => {
    event.preventDefault();
    if (readSession(RELOAD_FLAG)) return;
    console.warn('Detected stale chunk. Reloading...');
    writeSession(RELOAD_FLAG, 'true');
    page.reload();
  };
  win.addEventListener('error', (event: ErrorEvent) => {
    if (isChunkErrorMessage(event.message)) reloadOnce(event);
  });
  win.addEventListener('unhandledrejection', (event: PromiseRejectionEvent) => {
    if (isChunkErrorMessage(reasonText(event.reason))) reloadOnce(event);
  });
  win.addEventListener('load', () => writeSession(RELOAD_FLAG, null));
}
