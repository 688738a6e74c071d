// Build-time addresses. Empty settings mean "this page's own origin".
import { settingText as setting } from "../settings";

/** The API root, ending in "/"; the GraphQL endpoint is the root itself. */
export function apiUrl(): string {
  const configured = setting(import.meta.env.VITE_API_URL);
  const root = configured || window.location.origin;
  return root.endsWith("/") ? root : `${root}/`;
}

/** The GraphQL WebSocket address: same origin, ws(s) scheme, path "/graphql" unless configured. */
export function wsUrl(): string {
  const configured = setting(import.meta.env.VITE_WS_URL);
  if (configured) return configured;
  const scheme = window.location.protocol === "https:" ? "wss:" : "ws:";
  return `${scheme}//${window.location.host}/graphql`;
}
