import { ApolloClient, HttpLink, InMemoryCache } from "@apollo/client";
import { REFRESH_TOKEN } from "../../js/graphql/session";
import { apiUrl } from "./config";

/**
 * Renews the session cookies through a throw-away client, so the refresh
 * never passes through the error rules or touches the page's cache.
 */
export async function refreshToken(fetchImpl?: typeof fetch): Promise<void> {
  const client = new ApolloClient({
    link: new HttpLink({ uri: apiUrl(), credentials: "include", fetch: fetchImpl }),
    cache: new InMemoryCache(),
  });
  try {
    await client.mutate({ mutation: REFRESH_TOKEN });
  } catch (error) {
    console.error("Token refresh failed:", error);
    throw error;
  } finally {
    client.stop();
  }
}

/**
 * One refresh in flight at a time, shared by every caller: parallel refreshes
 * would present a refresh credential the server has already rotated and end a
 * valid session.
 */
export function createSharedRefresh(refresh: () => Promise<void>): () => Promise<void> {
  let inFlight: Promise<void> | null = null;
  return () => {
    if (!inFlight) {
      inFlight = refresh().finally(() => {
        inFlight = null;
      });
    }
    return inFlight;
  };
}

export const refreshSession = createSharedRefresh(() => refreshToken());
