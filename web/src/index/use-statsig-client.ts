import { startTransition, useEffect, useState } from 'react';
import type { StatsigClient } from '@statsig/js-client';
import { getStatsigClient } from '../utils/analytics/statsig';

/** The page's Statsig client and whether its first initialisation is still running. */
export function useStatsigClient(): { client: StatsigClient; isLoading: boolean } {
  const [client] = useState(getStatsigClient);
  const [isLoading, setIsLoading] = useState(() => client.loadingStatus !== 'Ready');
  useEffect(() => {
    if (!isLoading) return;
    let active = true;
    const done = () => {
      if (active) startTransition(() => setIsLoading(false));
    };
    client.initializeAsync().then(done, done);
    return () => {
      active = false;
    };
  }, [client, isLoading]);
  return { client, isLoading };
}
