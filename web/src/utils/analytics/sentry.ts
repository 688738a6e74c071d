import { isProduction, settings } from '../settings';

type SentryModule = typeof import('./sentry-client');

let client: Promise<SentryModule> | null = null;

/** Error reports are on only in production builds that name a Sentry project. */
export const isSentryEnabled = (): boolean => isProduction() && settings.sentryDsn() !== '';

/**
 * Starts error reporting. The SDK loads in its own chunk so it never delays
 * the first screen; with reporting off it is never loaded at all.
 */
export function initializeSentry(): void {
  if (client || !isSentryEnabled()) return;
  const dsn = settings.sentryDsn();
  client = import('./sentry-client').then((sentry) => {
    sentry.startSentry(dsn);
    return sentry;
  });
  client.catch(() => {
    // reporting is best effort; a failed load leaves it off
  });
}

/** Reports an error caught by the error boundary and offers the feedback dialog. */
export function reportRenderError(error: unknown, componentStack?: string | null): void {
  if (!client) return;
  void client.then((sentry) => sentry.reportRenderError(error, componentStack ?? undefined), () => undefined);
}
