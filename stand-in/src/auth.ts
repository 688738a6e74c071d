import { randomBytes } from "node:crypto";
import { GraphQLError } from "graphql";
import type { Rec } from "./store.ts";

export const TOKEN_TEXTS = {
  missing: "No access token",
  expired: "jwt expired",
  invalid: "Token expired or invalid",
  badRefresh: "Invalid refresh token",
} as const;

/** Cookie names. The access cookie is what HTTP requests are checked by; scripts read only `user` and `ws-access-token`. */
export const COOKIES = {
  user: "user",
  wsToken: "ws-access-token",
  access: "access-token",
  refresh: "refresh-token",
  /** A sign-up waiting for its address to be verified, bound to the browser that made it. */
  signup: "signup",
} as const;

type Grant = { userId: string; expiresAt: number; revoked?: boolean };

export type TokenCheck = { ok: true; userId: string } | { ok: false; reason: "missing" | "expired" | "invalid" };

const COOKIE_MAX_AGE = 30 * 24 * 3600;

export class Sessions {
  private access = new Map<string, Grant>();
  private refresh = new Map<string, Grant>();

  constructor(
    private accessTtlMs = 15 * 60_000,
    private refreshTtlMs = 30 * 24 * 3600_000,
  ) {}

  issue(userId: string): { access: string; refresh: string } {
    const access = randomBytes(24).toString("hex");
    const refresh = randomBytes(32).toString("hex");
    const t = Date.now();
    this.access.set(access, { userId, expiresAt: t + this.accessTtlMs });
    this.refresh.set(refresh, { userId, expiresAt: t + this.refreshTtlMs });
    return { access, refresh };
  }

  check(token: string | undefined | null): TokenCheck {
    if (!token) return { ok: false, reason: "missing" };
    const g = this.access.get(token);
    if (!g || g.revoked) return { ok: false, reason: "invalid" };
    if (g.expiresAt <= Date.now()) return { ok: false, reason: "expired" };
    return { ok: true, userId: g.userId };
  }

  /**
   * Whether a socket opened with `token` may stay open: its session has not ended (sign-out, revocation). An access
   * token that merely expired keeps the socket it opened; it only opens no new one.
   */
  live(token: string | undefined | null): TokenCheck {
    const g = token ? this.access.get(token) : undefined;
    return g && !g.revoked ? { ok: true, userId: g.userId } : { ok: false, reason: token ? "invalid" : "missing" };
  }

  private ended: (() => void)[] = [];
  /** Runs `fn` whenever sessions end (sign-out, revocation), so the sockets they opened can be closed. */
  onEnd(fn: () => void): void {
    this.ended.push(fn);
  }
  private endedNow() {
    for (const fn of this.ended) fn();
  }

  /** Rotates the refresh credential: the presented one is spent, whatever happens next. */
  rotate(refresh: string | undefined): { userId: string; access: string; refresh: string } | null {
    if (!refresh) return null;
    const g = this.refresh.get(refresh);
    if (!g || g.revoked || g.expiresAt <= Date.now()) return null;
    g.revoked = true;
    return { userId: g.userId, ...this.issue(g.userId) };
  }

  revoke(access: string | undefined, refresh: string | undefined): void {
    const a = access && this.access.get(access);
    if (a) a.revoked = true;
    const r = refresh && this.refresh.get(refresh);
    if (r) r.revoked = true;
    if (a) this.endedNow();
  }

  /** Ends every live session of a user (or of everyone), as a server-side sign-out would (also test control). */
  revokeAll(userId?: string): number {
    let n = 0;
    for (const m of [this.access, this.refresh]) {
      for (const g of m.values()) {
        if (g.revoked || (userId && g.userId !== userId)) continue;
        g.revoked = true;
        n++;
      }
    }
    if (n) this.endedNow();
    return n;
  }

  /** Test control: makes live tokens expire now. */
  expire(kind: "access" | "refresh" | "both", userId?: string): number {
    let n = 0;
    const maps = kind === "both" ? [this.access, this.refresh] : [kind === "access" ? this.access : this.refresh];
    for (const m of maps) {
      for (const g of m.values()) {
        if (g.revoked || g.expiresAt <= Date.now() || (userId && g.userId !== userId)) continue;
        g.expiresAt = Date.now() - 1;
        n++;
      }
    }
    return n;
  }

  clear(): void {
    this.access.clear();
    this.refresh.clear();
  }
}

export function tokenError(reason: keyof typeof TOKEN_TEXTS): GraphQLError {
  return new GraphQLError(TOKEN_TEXTS[reason]);
}

/** The `user` cookie's value: the public part of the user, as URL-encoded JSON. */
export function userCookieValue(user: Rec): string {
  const { id, email, firstname, lastname, profileImg, language } = user;
  // `team` is the current team's id: the client keys its persisted cache by user and team.
  return encodeURIComponent(JSON.stringify({ id, email, firstname, lastname, profileImg: profileImg ?? null, language: language ?? "en", team: user.team ?? null }));
}

/** Where the session cookies go: HTTPS only when asked over HTTPS, and to every team host when asked on one. */
export type CookieScope = { secure: boolean; domain?: string };

/**
 * The scope of an answer to a request for `host`: a team's host (a label under the web domain) shares the session
 * with the other teams' hosts, since changing or switching the team loads the page on another of them.
 */
export function cookieScope(host: string | undefined, secure: boolean, webDomain?: string): CookieScope {
  const name = (host ?? "").replace(/:\d+$/, "").toLowerCase();
  return webDomain && name.endsWith(`.${webDomain}`) ? { secure, domain: webDomain } : { secure };
}

const scopeAttrs = ({ secure, domain }: CookieScope) => `Path=/; SameSite=Lax${domain ? `; Domain=${domain}` : ""}${secure ? "; Secure" : ""}`;
const cookieAttrs = (scope: CookieScope) => `${scopeAttrs(scope)}; Max-Age=${COOKIE_MAX_AGE}`;

/** Only the `user` cookie: for a change of the user's public part (such as the current team) within a session. */
export function userCookie(user: Rec, scope: CookieScope): string {
  return `${COOKIES.user}=${userCookieValue(user)}; ${cookieAttrs(scope)}`;
}

export function sessionCookies(user: Rec, tokens: { access: string; refresh: string }, scope: CookieScope): string[] {
  const base = cookieAttrs(scope);
  return [
    userCookie(user, scope),
    `${COOKIES.wsToken}=${tokens.access}; ${base}`,
    `${COOKIES.access}=${tokens.access}; ${base}; HttpOnly`,
    `${COOKIES.refresh}=${tokens.refresh}; ${base}; HttpOnly`,
  ];
}

/** The cookie that binds a waiting sign-up to this browser (none: cleared). Scripts never read it. */
export function signupCookie(id: string | null, scope: CookieScope): string {
  return id ? `${COOKIES.signup}=${id}; ${scopeAttrs(scope)}; Max-Age=${24 * 3600}; HttpOnly` : `${COOKIES.signup}=; ${scopeAttrs(scope)}; Max-Age=0; HttpOnly`;
}

export function clearedCookies(scope: CookieScope): string[] {
  const tail = `${scopeAttrs(scope)}; Max-Age=0`;
  return [
    `${COOKIES.user}=; ${tail}`,
    `${COOKIES.wsToken}=; ${tail}`,
    `${COOKIES.access}=; ${tail}; HttpOnly`,
    `${COOKIES.refresh}=; ${tail}; HttpOnly`,
  ];
}

/** Parses a Cookie header; a name sent twice keeps its first value. */
export function parseCookies(header: string | undefined): Record<string, string> {
  const out: Record<string, string> = {};
  for (const part of (header ?? "").split(";")) {
    const i = part.indexOf("=");
    if (i < 0) continue;
    const k = part.slice(0, i).trim();
    if (k && !(k in out)) out[k] = part.slice(i + 1).trim();
  }
  return out;
}
