import * as Sentry from '@sentry/react';
import { scrubAddresses } from './address-privacy';
import { SENTRY_REPLAY_OPTIONS } from './sentry-replay';

type MakeTransport = NonNullable<Sentry.BrowserOptions['transport']>;
type Envelope = Parameters<ReturnType<MakeTransport>['send']>[0];

const encoder = new TextEncoder();

/** The envelope with every address in it cut before its query; a changed text item gets its new length. */
function scrubEnvelope(envelope: Envelope): Envelope {
  const [headers, items] = envelope;
  const scrubbed = items.map(([header, payload]) => {
    const clean = scrubAddresses(payload);
    if (typeof clean === 'string' && clean !== payload && 'length' in header) {
      return [{ ...header, length: encoder.encode(clean).length }, clean];
    }
    return [header, clean];
  });
  return [scrubAddresses(headers), scrubbed] as Envelope;
}

/** Everything the SDK sends (errors, traces, replays) passes here, so no address leaves with its query. */
export function withoutAddressQueries(make: MakeTransport): MakeTransport {
  return (options) => {
    const transport = make(options);
    return {
      send: (envelope) => transport.send(scrubEnvelope(envelope)),
      flush: (timeout) => transport.flush(timeout),
    };
  };
}

export function startSentry(dsn: string, makeTransport: MakeTransport = Sentry.makeFetchTransport): void {
  Sentry.init({
    dsn,
    enabled: true,
    transport: withoutAddressQueries(makeTransport),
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
