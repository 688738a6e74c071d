import { ApolloClient, HttpLink, InMemoryCache } from "@apollo/client";
import { REFRESH_TOKEN } from "../../js/graphql/session";
import { getCookie } from "../cookies";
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

/** The lock that the pages and windows of one browser profile take to renew the session. */
export const REFRESH_LOCK = "tessarune-session-refresh";

/**
 * What a request carries as far as scripts can see: the socket token cookie,
 * which every renewal replaces. Taken when a request is sent, it tells later
 * whether the session has been renewed since.
 */
export const sessionStamp = (): string | null => getCookie("ws-access-token");

/** Runs `task` holding the profile-wide refresh lock; alone where the browser has no locks. */
export function withRefreshLock(task: () => Promise<void>): Promise<void> {
  const locks = typeof navigator === "undefined" ? undefined : navigator.locks;
  if (!locks?.request) return task();
  return locks.request(REFRESH_LOCK, task);
}

export type SharedRefresh = (sentWith?: string | null) => Promise<void>;

/**
 * One renewal at a time across every page and window of the browser profile:
 * a second renewal would present a refresh credential that the first has
 * already spent and end a valid session. A caller passes the stamp its request
 * was sent with; a session renewed since (by this page or another) is not
 * renewed again, and the caller just replays. Callers in this page that come
 * while a renewal runs wait for it.
 */
export function createSharedRefresh(
  refresh: () => Promise<void>,
  { stamp = sessionStamp, lock = withRefreshLock }: { stamp?: () => string | null; lock?: typeof withRefreshLock } = {},
): SharedRefresh {
  let inFlight: Promise<void> | null = null;
  return (sentWith) => {
    if (inFlight) return inFlight;
    const renewedSince = () => sentWith !== undefined && stamp() !== sentWith;
    if (renewedSince()) return Promise.resolve();
    inFlight = lock(async () => {
      // Another page may have renewed it while this one waited for the lock.
      if (!renewedSince()) await refresh();
    }).finally(() => {
      inFlight = null;
    });
    return inFlight;
  };
}

export const refreshSession = createSharedRefresh(() => refreshToken());
