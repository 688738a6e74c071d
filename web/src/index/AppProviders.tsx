import { lazy, Suspense, type ReactNode } from 'react';
import type { ApolloClient } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { BrowserRouter } from 'react-router';
import { ThemeProvider } from '../vestrel';
import { FallbackComponent } from './FallbackComponent';
import { QvLoading } from './QvLoading';
import { ReadySignal } from './ReadySignal';
import { SentryErrorBoundary } from './SentryErrorBoundary';
import { useStatsigClient } from './use-statsig-client';

const StatsigFlags = lazy(() => import('./StatsigFlags'));

function FeatureFlags({ children }: { children: ReactNode }) {
  const { client, isLoading } = useStatsigClient();
  if (isLoading) return <QvLoading testId="flags-loading" />;
  if (!client) return children;
  return (
    <Suspense fallback={<QvLoading testId="flags-loading" />}>
      <StatsigFlags client={client}>{children}</StatsigFlags>
    </Suspense>
  );
}

/**
 * The provider stack, outside in: error boundary, router, GraphQL client,
 * theme, feature flags. `onReady` is told when the fallback view is the page's
 * content, so the splash does not cover it.
 */
export function AppProviders({ children, client, onReady }: { children: ReactNode; client: ApolloClient; onReady?: () => void }) {
  return (
    <SentryErrorBoundary
      fallback={({ error, resetError }) => (
        <>
          <FallbackComponent error={error} resetError={resetError} />
          <ReadySignal onReady={onReady} />
        </>
      )}
    >
      <BrowserRouter>
        <ApolloProvider client={client}>
          <ThemeProvider>
            <FeatureFlags>{children}</FeatureFlags>
          </ThemeProvider>
        </ApolloProvider>
      </BrowserRouter>
    </SentryErrorBoundary>
  );
}
