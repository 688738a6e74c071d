import { StatsigClient, type StatsigOptions, type StatsigUser } from '@statsig/js-client';
import { readUserCookie } from '../cookies';
import { isDevelopment, settings } from '../settings';

/** Feature flags, usage events and session replay need a client key and a non-development build. */
export const isStatsigEnabled = (): boolean => !isDevelopment() && settings.statsigClientKey() !== '';

// A client still exists while the service is off, so feature code can read
// flags (all defaults) and log events (dropped) without special cases.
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
  // Replay is heavy and optional: it loads on the side, and a failed load
  // simply leaves it off.
  import('@statsig/session-replay').then(
    ({ runStatsigSessionReplay }) => runStatsigSessionReplay(client, { rrwebConfig: STATSIG_REPLAY_CONFIG }),
    () => undefined,
  );
  return client;
}

let pageClient: StatsigClient | null = null;

/** One client per page. */
export function getStatsigClient(): StatsigClient {
  pageClient ??= createStatsigClient();
  return pageClient;
}

/** Logs a usage event with every property value as text. */
export function logUsageEvent(client: StatsigClient, name: string, properties: Record<string, unknown> = {}): void {
  const metadata: Record<string, string> = {};
  for (const [key, value] of Object.entries(properties)) metadata[key] = String(value);
  client.logEvent(name, undefined, metadata);
}
