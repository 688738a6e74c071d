// Close codes of the app's own sockets (the subscription socket and the collaboration socket). The client and the
// stand-in both import this file, so a refusal means the same on either side.

export const CLOSE_CODES = {
  /** No token, or one that is unknown or expired. */
  unauthorized: 4401,
  /** The token is fine but does not open this socket or room (also the subscription socket's token refusal). */
  forbidden: 4403,
  /** The room names nothing that exists. */
  notFound: 4404,
} as const;

export type CloseCode = (typeof CLOSE_CODES)[keyof typeof CLOSE_CODES];

/** A refusal: reconnecting with the same credentials cannot succeed, so the client stops trying on its own. */
export const isRefusalCode = (code: number | undefined | null): boolean => typeof code === 'number' && code >= 4400 && code <= 4499;
