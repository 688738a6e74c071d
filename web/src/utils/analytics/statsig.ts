import type { StatsigClient, StatsigUser } from '@statsig/js-client';
import { isDevelopment, settings } from '../settings';

/** Feature flags, usage events and session replay need a client key and a non-development build. */
export const isStatsigEnabled = (): boolean => !isDevelopment() && settings.statsigClientKey() !== '';

/** What code outside the flags provider may call on the page's client at any time. */
export interface UsageClient {
  logEvent(eventName: string, value?: string | number, metadata?: Record<string, string>): void;
  updateUserSync(user: StatsigUser): void;
}

let pageClient: Promise<StatsigClient> | null = null;
let readyClient: StatsigClient | null = null;
const waiting: Array<(client: StatsigClient) => void> = [];

/** The page's one Statsig client; the first call fetches the SDK. */
export function loadStatsigClient(): Promise<StatsigClient> {
  pageClient ??= import('./statsig-client').then(
    ({ createStatsigClient }) => {
      const client = createStatsigClient();
      readyClient = client;
      for (const call of waiting.splice(0)) call(client);
      return client;
    },
    (error: unknown) => {
      // Usage data is best effort: what waited is dropped, a later call tries again.
      pageClient = null;
      waiting.length = 0;
      throw error;
    },
  );
  return pageClient;
}

function withClient(call: (client: StatsigClient) => void): void {
  if (readyClient) return call(readyClient);
  // Calls made while the SDK is on its way reach it in order once it is there.
  waiting.push(call);
  loadStatsigClient().catch(() => undefined);
}

// With the service off, events and identities are dropped without loading anything.
const offlineClient: UsageClient = {
  logEvent: () => undefined,
  updateUserSync: () => undefined,
};

const liveClient: UsageClient = {
  logEvent: (eventName, value, metadata) => withClient((client) => client.logEvent(eventName, value, metadata)),
  updateUserSync: (user) => withClient((client) => client.updateUserSync(user)),
};

/** The page's client for usage events and identity, usable before the SDK has arrived. */
export function getStatsigClient(): UsageClient {
  return isStatsigEnabled() ? liveClient : offlineClient;
}

/** Logs a usage event with every property value as text. */
export function logUsageEvent(client: Pick<UsageClient, 'logEvent'>, name: string, properties: Record<string, unknown> = {}): void {
  const metadata: Record<string, string> = {};
  for (const [key, value] of Object.entries(properties)) metadata[key] = String(value);
  client.logEvent(name, undefined, metadata);
}
