import * as Sentry from '@sentry/react';
import { SENTRY_REPLAY_OPTIONS } from './sentry-replay';

export function startSentry(dsn: string): void {
  Sentry.init({
    dsn,
    enabled: true,
    integrations: [Sentry.browserTracingIntegration(), Sentry.replayIntegration(SENTRY_REPLAY_OPTIONS)],
    tracesSampleRate: 0.1,
    replaysSessionSampleRate: 0.1,
    replaysOnErrorSampleRate: 1.0,
  });
}

export function reportRenderError(error: unknown, componentStack?: string): void {
  const eventId = Sentry.captureReactException(error, { componentStack: componentStack ?? '' });
  Sentry.showReportDialog({ eventId });
}
