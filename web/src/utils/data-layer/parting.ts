import { print, type DocumentNode } from "graphql";
import { apiUrl } from "./config";

/** Bodies up to this size may outlive their page (the browser lends parting requests 64 KiB in all). */
export const KEEPALIVE_MAX_BYTES = 61440;

/**
 * Posts an operation straight to the API as the page goes away (closes, reloads, leaves): marked to outlive the
 * page when small enough, which a request of the GraphQL client is not. Never fails.
 */
export function sendParting(document: DocumentNode, variables: Record<string, unknown>, root = apiUrl()): void {
  if (!root) return;
  const body = JSON.stringify({ query: print(document), variables });
  const small = new TextEncoder().encode(body).length < KEEPALIVE_MAX_BYTES;
  fetch(root, {
    method: "POST",
    credentials: "include",
    headers: { "Content-Type": "application/json" },
    body,
    keepalive: small,
  }).catch(() => undefined);
}
