import type { ApolloClient } from '@apollo/client';
import { importDashboard } from '../components/App/screens';

// Only workspace routes prefetch, so its code and query documents stay out of
// the light routes' first load.
const importPrefetch = () => import('../utils/prefetch');

/**
 * What a workspace route waits for before its first paint: the dashboard's
 * code, the screen's code and the data prefetch. Failures are ignored: the
 * lazy screens retry on their own.
 */
export async function waitForWorkspace(
  client: ApolloClient,
  waits: ReadonlyArray<() => Promise<unknown>> = [
    importDashboard,
    () => importPrefetch().then(({ preloadRouteChunk }) => preloadRouteChunk()),
    () => importPrefetch().then(({ prefetchInitialData }) => prefetchInitialData(client)),
  ],
): Promise<void> {
  await Promise.all(waits.map((wait) => wait().catch(() => undefined)));
}
