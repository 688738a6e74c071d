import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// Stands in for the SDK's module: counts loads, holds the load back until
// released, and hands out a recording client.
const sdk = vi.hoisted(() => {
  const state = {
    loads: 0,
    release: () => {},
    released: Promise.resolve(),
    calls: [] as unknown[][],
    hold() {
      state.released = new Promise<void>((resolve) => (state.release = resolve));
    },
  };
  return state;
});
vi.mock('./statsig-client', async () => {
  sdk.loads += 1;
  await sdk.released;
  return {
    createStatsigClient: () => ({
      logEvent: (...args: unknown[]) => sdk.calls.push(['logEvent', ...args]),
      updateUserSync: (...args: unknown[]) => sdk.calls.push(['updateUserSync', ...args]),
    }),
  };
});

async function freshStatsig() {
  vi.resetModules();
  return import('./statsig');
}

function production(key: string) {
  vi.stubEnv('DEV', false);
  vi.stubEnv('PROD', true);
  vi.stubEnv('MODE', 'production');
  vi.stubEnv('VITE_STATSIG_CLIENT_KEY', key);
}

beforeEach(() => {
  sdk.loads = 0;
  sdk.calls = [];
  sdk.hold();
});
afterEach(() => vi.unstubAllEnvs());

describe('the page client', () => {
  it('with the setting empty drops events and identities and never loads the SDK', async () => {
    production('');
    const { getStatsigClient, logUsageEvent } = await freshStatsig();
    const client = getStatsigClient();
    client.updateUserSync({ userID: 'u1' });
    logUsageEvent(client, 'search_results', { query: 'abc' });
    sdk.release();
    await new Promise((r) => setTimeout(r, 20));
    expect(sdk.loads).toBe(0);
    expect(sdk.calls).toEqual([]);
  });

  it('with a client key, calls made before the SDK arrives reach it in order, later ones at once', async () => {
    production('client-0123456789abcdefghijklmnopqrstuvwxyzABCDEFG');
    const { getStatsigClient, loadStatsigClient, logUsageEvent } = await freshStatsig();
    const client = getStatsigClient();
    client.updateUserSync({ userID: 'u1' });
    logUsageEvent(client, 'search_results', { query: 'abc', results: 3 });
    await new Promise((r) => setTimeout(r, 20));
    expect(sdk.loads).toBe(1);
    expect(sdk.calls).toEqual([]);

    sdk.release();
    await loadStatsigClient();
    expect(sdk.calls).toEqual([
      ['updateUserSync', { userID: 'u1' }],
      ['logEvent', 'search_results', undefined, { query: 'abc', results: '3' }],
    ]);
    client.logEvent('space_created');
    expect(sdk.calls).toHaveLength(3);
    expect(sdk.loads).toBe(1);
  });
});
