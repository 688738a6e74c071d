import { StatsigClient, type StatsigEvent, type StatsigOptions, type StatsigUser } from '@statsig/js-client';
import type { SessionReplayClient } from '@statsig/session-replay';
import { readUserCookie } from '../cookies';
import { settings } from '../settings';
import { scrubAddresses, withoutQueries } from './address-privacy';
import { isStatsigEnabled } from './statsig';

// The Statsig SDK lives only here and in the flags provider, both loaded on
// demand, so a page without a client key never fetches it.

// Asked for while the service is off, the client runs offline: flags read
// their defaults and events are dropped.
const OFFLINE_CLIENT_KEY = 'client-offline';

export const OFFLINE_OPTIONS: StatsigOptions = {
  networkConfig: { preventAllNetworkTraffic: true },
  loggingEnabled: 'disabled',
};

type RRWebConfig = Parameters<SessionReplayClient['record']>[1];
type RecordPlugin = NonNullable<RRWebConfig['plugins']>[number];

// Every recorded event (the page's address, links and frames in the page) loses the queries of its addresses.
const addressScrub: RecordPlugin = {
  name: 'tessarune/address-scrub',
  eventProcessor: scrubAddresses,
  options: {},
};

// Session replay records the page but never what is typed into inputs, nor the queries of addresses.
export const STATSIG_REPLAY_CONFIG = {
  maskAllInputs: true,
  maskInputOptions: { password: true },
  plugins: [addressScrub],
} satisfies RRWebConfig;

/**
 * Auto-capture copies the page's address and each of its query values into an event, and a clicked input's
 * value into `content`. The query values are dropped, every address loses its query and typed values are
 * never sent. The event itself is always kept.
 */
export function scrubCapturedEvent(event: StatsigEvent, search: string = window.location.search): boolean {
  const metadata = event.metadata;
  if (metadata) {
    new URLSearchParams(search).forEach((value, key) => {
      if (metadata[key] === value) delete metadata[key];
    });
    if (metadata.tagName === 'input') delete metadata.content;
    // Despite the SDK's types, some values are numbers.
    for (const [key, value] of Object.entries(metadata)) if (typeof value === 'string') metadata[key] = withoutQueries(value);
  }
  if (typeof event.value === 'string') event.value = withoutQueries(event.value);
  return true;
}

/** The Statsig user before the workspace knows more: the `user` cookie's id and e-mail, or anonymous. */
export function initialStatsigUser(): StatsigUser {
  const user = readUserCookie();
  if (!user) return { userID: 'anonymous' };
  return typeof user.email === 'string' ? { userID: user.id, email: user.email } : { userID: user.id };
}

export function createStatsigClient(): StatsigClient {
  if (!isStatsigEnabled()) return new StatsigClient(OFFLINE_CLIENT_KEY, initialStatsigUser(), OFFLINE_OPTIONS);
  const client = new StatsigClient(settings.statsigClientKey(), initialStatsigUser());
  // The plug-ins are heavy and optional: they load on the side, and a failed
  // load simply leaves them off.
  import('@statsig/web-analytics').then(
    ({ runStatsigAutoCapture }) => runStatsigAutoCapture(client, { eventFilterFunc: scrubCapturedEvent }),
    () => undefined,
  );
  import('@statsig/session-replay').then(
    ({ runStatsigSessionReplay }) => runStatsigSessionReplay(client, { rrwebConfig: STATSIG_REPLAY_CONFIG }),
    () => undefined,
  );
  return client;
}
