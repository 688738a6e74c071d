/** The JSON state the client sends to the sign-in redirects (base64 of UTF-8 JSON). */
export type OAuthState = {
  project?: string;
  invited?: string;
  updated?: string;
  authType?: string;
  redirectUri?: string;
  platform?: "ios" | "android" | "desktop";
  queryParams?: Record<string, string>;
};

export function decodeOAuthState(param: string | null): OAuthState | null {
  if (!param) return null;
  try {
    const state = JSON.parse(Buffer.from(param, "base64").toString("utf8"));
    return state && typeof state === "object" && !Array.isArray(state) ? (state as OAuthState) : null;
  } catch {
    return null;
  }
}

/**
 * Where the browser goes back to after the provider step. Only this origin: the state comes from the page and
 * must not make the server an open redirect. The page's query goes along; phones also get the fresh token and
 * e-mail, which the hand-off page passes to the app.
 */
export function oauthReturnUrl(state: OAuthState, origin: string, session: { token: string; email: string }): string {
  let target: URL;
  try {
    target = new URL(state.redirectUri ?? "");
  } catch {
    target = new URL("/redirect", origin);
  }
  if (target.origin !== origin) target = new URL("/redirect", origin);
  for (const [k, v] of Object.entries(state.queryParams ?? {})) {
    if (typeof v === "string" && k !== "token" && k !== "email") target.searchParams.set(k, v);
  }
  if (state.platform === "ios" || state.platform === "android") {
    target.searchParams.set("token", session.token);
    target.searchParams.set("email", session.email);
  }
  return target.toString();
}
