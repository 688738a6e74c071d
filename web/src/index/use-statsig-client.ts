import { startTransition, useEffect, useState } from 'react';
import type { StatsigClient } from '@statsig/js-client';
import { isStatsigEnabled, loadStatsigClient } from '../utils/analytics/statsig';

/**
 * The page's Statsig client once its first initialisation has run, and whether
 * that is still going on. With the service off there is no client and nothing loads.
 */
export function useStatsigClient(): { client: StatsigClient | null; isLoading: boolean } {
  const [enabled] = useState(isStatsigEnabled);
  const [state, setState] = useState<{ client: StatsigClient | null; settled: boolean }>({ client: null, settled: !enabled });
  useEffect(() => {
    if (!enabled) return;
    let active = true;
    const settle = (client: StatsigClient | null) => {
      if (active) startTransition(() => setState({ client, settled: true }));
    };
    loadStatsigClient().then(
      (client) => client.initializeAsync().then(() => settle(client), () => settle(client)),
      () => settle(null), // without the SDK the page goes on with every flag at its default
    );
    return () => {
      active = false;
    };
  }, [enabled]);
  return { client: state.client, isLoading: !state.settled };
}
