import { GraphQLWsLink } from "@apollo/client/link/subscriptions";
import { createClient, type Client } from "graphql-ws";
import { getCookie } from "../cookies";
import { wsUrl } from "./config";
import { connectionParams, FORBIDDEN_CLOSE_CODE, KEEP_ALIVE_MS, type RetryController } from "./ws";

// The socket's code loads with the first subscription, so pages without one (sign-in) do without it.

export interface WsOptions {
  url?: string;
  controller: RetryController;
  onOpened: () => void;
  /** Refreshes the session after a refusal for the token, unless it was renewed since the socket presented `sentWith`. */
  refresh: (sentWith?: string | null) => Promise<void>;
  webSocketImpl?: unknown;
}

export function createWsClient({ url = wsUrl(), controller, onOpened, refresh, webSocketImpl }: WsOptions): Client {
  // The token the last connection presented.
  let presented: string | null = null;
  return createClient({
    url,
    lazy: true,
    lazyCloseTimeout: 0,
    keepAlive: KEEP_ALIVE_MS,
    retryAttempts: Infinity,
    connectionParams: () => {
      presented = getCookie("ws-access-token");
      return connectionParams();
    },
    shouldRetry: () => getCookie("ws-access-token") !== null,
    retryWait: (attempt) => controller.retryWait(attempt),
    webSocketImpl,
    on: {
      opened: () => onOpened(),
      closed: (event) => {
        // Refused for the token: the next attempt waits for a renewed session
        // instead of presenting the same expired token for ever. The usual
        // back-off still spaces the attempts if the server keeps refusing.
        const code = (event as { code?: number } | undefined)?.code;
        if (code === FORBIDDEN_CLOSE_CODE && getCookie("ws-access-token") !== null) {
          controller.holdFor(refresh(presented));
        }
      },
    },
  });
}

export function createWsLink(client: Client): GraphQLWsLink {
  return new GraphQLWsLink(client);
}
