import { ApolloClient, ApolloLink, HttpLink } from "@apollo/client";
import { getMainDefinition } from "@apollo/client/utilities";
import type { Client } from "graphql-ws";
import { OperationTypeNode } from "graphql";
import { apiUrl } from "./config";
import { createErrorLink, isRefreshRefused } from "./error-rules";
import { createCacheWithPersistence } from "./persistence";
import { refreshSession, sessionStamp } from "./refresh";
import { endSession, isMeetingRoomPage } from "./session";
import { showErrorToast } from "./toast";
import { attachRecoveryListeners, createRetryController, createWsClient, createWsLink } from "./ws";

// One back-off state and one set of wake-up listeners per page.
export const wsRetry = createRetryController();
let listenersAttached = false;

export interface GraphqlClient {
  client: ApolloClient;
  wsClient: Client;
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
  const wsClient = createWsClient({ controller: wsRetry, onOpened, refresh: refreshForSocket });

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
    errorLink,
    ApolloLink.split(isSubscription, passHeaders.concat(createWsLink(wsClient)), httpLink),
  ]);

  client = new ApolloClient({ link, cache });
  return { client, wsClient };
}
