import type { ReactNode } from 'react';
import type { StatsigClient } from '@statsig/js-client';
import { StatsigProvider } from '@statsig/react-bindings';
import { QvLoading } from './QvLoading';

/** Statsig's provider; in its own chunk so the SDK only loads when the service is on. */
export default function StatsigFlags({ client, children }: { client: StatsigClient; children: ReactNode }) {
  return (
    <StatsigProvider client={client} loadingComponent={<QvLoading testId="flags-loading" />}>
      {children}
    </StatsigProvider>
  );
}
