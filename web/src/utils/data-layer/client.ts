import { ApolloClient, ApolloLink, HttpLink } from "@apollo/client";
import { getMainDefinition } from "@apollo/client/utilities";
import type { Client } from "graphql-ws";
import { OperationTypeNode } from "graphql";
import { Observable, type Subscription } from "rxjs";
import { apiUrl } from "./config";
import { createErrorLink, isRefreshRefused } from "./error-rules";
import { createCacheWithPersistence } from "./persistence";
import { refreshSession, sessionStamp } from "./refresh";
import { endSession, isMeetingRoomPage } from "./session";
import { createTempIdGuard } from "./temp-id-guard";
import { showErrorToast } from "./toast";
import { attachRecoveryListeners, createRetryController } from "./ws";

// One back-off state and one set of wake-up listeners per page.
export const wsRetry = createRetryController();
let listenersAttached = false;

export interface GraphqlClient {
  client: ApolloClient;
  /** The socket's client, made with the first subscription. */
  wsClient: () => Promise<Client>;
}

function isSubscription(operation: ApolloLink.Operation): boolean {
  const definition = getMainDefinition(operation.query);
  return definition.kind === "OperationDefinition" && definition.operation === OperationTypeNode.SUBSCRIPTION;
}

/**
 * Runs at every socket open. Anything pushed while the socket was down is
 * fetched again; the first open of the page has nothing to catch up on.
 */
export function createConnectionCallback(getClient: () => ApolloClient | undefined): () => void {
  let firstConnection = true;
  return () => {
    if (firstConnection) {
      firstConnection = false;
      return;
    }
    // Active watched queries only; cache-only reads are left alone.
    void getClient()?.refetchObservableQueries().catch(() => undefined);
  };
}

/**
 * A link that loads its real link on the first operation and hands every operation to it, so code only
 * subscriptions need stays out of the first load. A failed load is tried again by the next operation.
 */
export function lazyLink(load: () => Promise<ApolloLink>): ApolloLink {
  let loading: Promise<ApolloLink> | undefined;
  return new ApolloLink(
    (operation, forward) =>
      new Observable<ApolloLink.Result>((observer) => {
        let inner: Subscription | undefined;
        let closed = false;
        (loading ??= load()).then(
          (link) => {
            if (!closed) inner = link.request(operation, forward).subscribe(observer);
          },
          (error: unknown) => {
            loading = undefined;
            observer.error(error);
          },
        );
        return () => {
          closed = true;
          inner?.unsubscribe();
        };
      }),
  );
}

/** The page's GraphQL client and its WebSocket transport. */
export async function createGraphqlClient(): Promise<GraphqlClient> {
  const cache = await createCacheWithPersistence();

  if (!listenersAttached) {
    listenersAttached = true;
    attachRecoveryListeners(wsRetry);
  }

  let client: ApolloClient | undefined;
  const onOpened = createConnectionCallback(() => client);

  // The socket renews the session on its own; when the server refuses, the
  // client gives up on the session as it does for a request.
  const refreshForSocket = (sentWith?: string | null) =>
    refreshSession(sentWith).catch((error: unknown) => {
      if (isRefreshRefused(error) && !isMeetingRoomPage()) endSession();
      throw error;
    });
  let socket: Promise<Client> | undefined;
  const wsClient = () =>
    (socket ??= import("./ws-socket").then(
      ({ createWsClient }) => createWsClient({ controller: wsRetry, onOpened, refresh: refreshForSocket }),
      (error: unknown) => {
        socket = undefined;
        throw error;
      },
    ));
  const wsLink = lazyLink(async () => {
    const [{ createWsLink }, ws] = await Promise.all([import("./ws-socket"), wsClient()]);
    return createWsLink(ws);
  });

  const errorLink = createErrorLink({
    refresh: refreshSession,
    stamp: sessionStamp,
    toast: showErrorToast,
    endSession,
    isMeetingRoomPage: () => isMeetingRoomPage(),
  });
  // Subscriptions carry the operation's headers on unchanged.
  const passHeaders = new ApolloLink((operation, forward) => {
    operation.setContext(({ headers }) => ({ headers }));
    return forward(operation);
  });
  const httpLink = new HttpLink({ uri: apiUrl(), credentials: "include" });

  const link = ApolloLink.from([
    createTempIdGuard(),
    errorLink,
    ApolloLink.split(isSubscription, passHeaders.concat(wsLink), httpLink),
  ]);

  client = new ApolloClient({ link, cache });
  return { client, wsClient };
}
