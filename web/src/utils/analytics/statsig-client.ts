import { StatsigClient, type StatsigOptions, type StatsigUser } from '@statsig/js-client';
import { readUserCookie } from '../cookies';
import { settings } from '../settings';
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

// Session replay records the page but never what is typed into inputs.
export const STATSIG_REPLAY_CONFIG = {
  maskAllInputs: true,
  maskInputOptions: { password: true },
} as const;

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
    ({ runStatsigAutoCapture }) => runStatsigAutoCapture(client),
    () => undefined,
  );
  import('@statsig/session-replay').then(
    ({ runStatsigSessionReplay }) => runStatsigSessionReplay(client, { rrwebConfig: STATSIG_REPLAY_CONFIG }),
    () => undefined,
  );
  return client;
}
