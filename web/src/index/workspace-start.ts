import type { ApolloClient } from '@apollo/client';
import { importDashboard } from '../components/App/screens';

/**
 * What a workspace route waits for before its first paint. Failures are
 * ignored: the lazy screens retry on their own. The data prefetch joins these
 * waits when the data layer provides it.
 */
export async function waitForWorkspace(
  _client: ApolloClient,
  waits: ReadonlyArray<() => Promise<unknown>> = [importDashboard],
): Promise<void> {
  await Promise.all(waits.map((wait) => wait().catch(() => undefined)));
}
