import { useCallback, useEffect, useState } from 'react';
import type { ApolloClient } from '@apollo/client';
import { App } from '../components/App/App';
import { createGraphqlClient } from '../utils/data-layer/client';
import { isLightweightRoute } from '../utils/routes';
import { AppProviders } from './AppProviders';
import { QvLoading } from './QvLoading';
import { waitForWorkspace } from './workspace-start';

export type LoadingState = 'loading' | 'fading' | 'done';

interface Props {
  createClient?: () => Promise<ApolloClient>;
  prepareWorkspace?: (client: ApolloClient) => Promise<void>;
}

const createPageClient = async (): Promise<ApolloClient> => (await createGraphqlClient()).client;

export function AppWithProviders({ createClient = createPageClient, prepareWorkspace = waitForWorkspace }: Props) {
  const [client, setClient] = useState<ApolloClient | null>(null);
  const [loading, setLoading] = useState<LoadingState>('loading');

  useEffect(() => {
    let active = true;
    const light = isLightweightRoute(window.location.pathname);
    createClient().then(
      async (created) => {
        if (light) {
          if (!active) return;
          setClient(created);
          setLoading('fading');
          return;
        }
        await prepareWorkspace(created).catch(() => undefined);
        if (active) setClient(created);
      },
      (error: unknown) => {
        // Without a client nothing can render; the splash stays.
        console.error(error);
      },
    );
    return () => {
      active = false;
    };
  }, [createClient, prepareWorkspace]);

  const onReady = useCallback(() => setLoading((state) => (state === 'loading' ? 'fading' : state)), []);
  const onFadeOutComplete = useCallback(() => setLoading('done'), []);

  return (
    <>
      {client && (
        <AppProviders client={client} onReady={onReady}>
          <App onReady={onReady} />
        </AppProviders>
      )}
      {loading !== 'done' && <QvLoading fadeOut={loading === 'fading'} onFadeOutComplete={onFadeOutComplete} />}
    </>
  );
}
