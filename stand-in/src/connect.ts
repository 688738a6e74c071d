import type http from "node:http";
import { timingSafeEqual } from "node:crypto";
import type { TokenCheck } from "./auth.ts";

// Pieces shared by the connections of outside accounts, where the stand-in plays the provider's pages.

export type ConnectRequest = {
  req: http.IncomingMessage;
  res: http.ServerResponse;
  url: URL;
  secure: boolean;
  /** Scheme and host the request came to: this product's pages. */
  origin: string;
  auth: TokenCheck;
  cookies: Record<string, string>;
};

export const html = (text: string) => text.replace(/[&<>"']/g, (ch) => `&#${ch.charCodeAt(0)};`);

export function sendPage(res: http.ServerResponse, status: number, title: string, body: string, cookies: string[] = []) {
  res.writeHead(status, {
    "content-type": "text/html; charset=utf-8",
    "cache-control": "no-store",
    "content-security-policy": "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'",
    ...(cookies.length ? { "set-cookie": cookies } : {}),
  });
  res.end(`<!doctype html><html><head><meta charset="utf-8"><title>${html(title)}</title>
<style>body{font-family:sans-serif;max-width:420px;margin:60px auto;color:#222}button,input{font-size:15px;padding:6px 10px}</style>
</head><body>${body}</body></html>`);
}

export function sameText(a: string, b: string): boolean {
  const x = Buffer.from(a);
  const y = Buffer.from(b);
  return x.length === y.length && timingSafeEqual(x, y);
}

/** Redirects to `to` with `params` added to its query. */
export function redirectBack(res: http.ServerResponse, to: string, params: Record<string, string>, cookies: string[] = []) {
  const target = new URL(to);
  for (const [k, v] of Object.entries(params)) target.searchParams.set(k, v);
  res.writeHead(302, { location: target.toString(), "cache-control": "no-store", ...(cookies.length ? { "set-cookie": cookies } : {}) });
  res.end();
}

/**
 * The page to come back to, when it is one of this product's own pages (the origin the request came to); null
 * otherwise: anything else would make the server an open redirect.
 */
export function ownPage(address: unknown, origin: string): URL | null {
  if (typeof address !== "string") return null;
  try {
    const target = new URL(address);
    return target.origin === origin ? target : null;
  } catch {
    return null;
  }
}

/** How long a started connection waits for the provider's return. */
export const CONNECT_TTL_MS = 10 * 60_000;

export const RETURN_ERROR = "The return address is not one of this product's pages";

type Pending = { id: string; user: string; expiresAt: number };

/**
 * One kind of pending connection, kept in `table` under its random state and bound to the browser by the cookie
 * `name` (sent only to `path`) and to the user who started it.
 */
export function pendingConnections<P extends Pending>(table: () => Map<string, P>, name: string, path: string) {
  return {
    /** The binding cookie; an empty value removes it. */
    cookie: (value: string, secure: boolean) =>
      `${name}=${value}; Path=${path}; HttpOnly; SameSite=Lax; Max-Age=${value ? CONNECT_TTL_MS / 1000 : 0}${secure ? "; Secure" : ""}`,
    /** The pending connection the request's state names, when this browser started it for the signed-in user. */
    check({ url, auth, cookies }: ConnectRequest): P | null {
      const state = url.searchParams.get("state") ?? "";
      const entry = state ? table().get(state) : undefined;
      if (!entry || entry.expiresAt < Date.now()) return null;
      if (!sameText(cookies[name] ?? "", entry.id)) return null;
      if (!auth.ok || auth.userId !== entry.user) return null;
      return entry;
    },
  };
}
