import { render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApolloClient, ApolloLink, InMemoryCache } from '@apollo/client';
import { useStatsigClient as useProvidedClient } from '@statsig/react-bindings';
import type { StatsigClient } from '@statsig/js-client';

// The SDK side counts its loads and hands out a real client that stays offline.
const sdk = vi.hoisted(() => ({ clientLoads: 0, providerLoads: 0, created: null as StatsigClient | null }));
vi.mock('../utils/analytics/statsig-client', async () => {
  sdk.clientLoads += 1;
  const { StatsigClient } = await import('@statsig/js-client');
  const { OFFLINE_OPTIONS } = await vi.importActual<typeof import('../utils/analytics/statsig-client')>('../utils/analytics/statsig-client');
  return {
    createStatsigClient: () => (sdk.created = new StatsigClient('client-test', { userID: 'anonymous' }, OFFLINE_OPTIONS)),
  };
});
vi.mock('./StatsigFlags', async (importOriginal) => {
  sdk.providerLoads += 1;
  return importOriginal();
});

import { AppProviders } from './AppProviders';

const apollo = () => new ApolloClient({ link: ApolloLink.empty(), cache: new InMemoryCache() });

function Page() {
  const { client } = useProvidedClient();
  return <p data-testid="page">{client === sdk.created ? 'page with flags' : 'page'}</p>;
}

beforeEach(() => {
  vi.stubEnv('DEV', false);
  vi.stubEnv('PROD', true);
  vi.stubEnv('MODE', 'production');
});
afterEach(() => vi.unstubAllEnvs());

describe('feature flags in the provider stack', () => {
  it('with the setting empty the page renders at once and no Statsig code loads', async () => {
    vi.stubEnv('VITE_STATSIG_CLIENT_KEY', '');
    render(<AppProviders client={apollo()}><Page /></AppProviders>);
    expect(screen.getByTestId('page')).toHaveTextContent('page');
    expect(screen.queryByTestId('flags-loading')).toBeNull();
    await new Promise((r) => setTimeout(r, 50));
    expect(sdk.clientLoads).toBe(0);
    expect(sdk.providerLoads).toBe(0);
  });

  it('with a client key the page waits for the client, then reads flags through its provider', async () => {
    vi.stubEnv('VITE_STATSIG_CLIENT_KEY', 'client-0123456789abcdefghijklmnopqrstuvwxyzABCDEFG');
    render(<AppProviders client={apollo()}><Page /></AppProviders>);
    expect(screen.getByTestId('flags-loading')).toBeInTheDocument();
    expect(screen.queryByTestId('page')).toBeNull();
    expect(await screen.findByText('page with flags')).toBeInTheDocument();
    expect(sdk.created?.loadingStatus).toBe('Ready');
    expect(sdk.clientLoads).toBe(1);
    expect(sdk.providerLoads).toBe(1);
  });
});
