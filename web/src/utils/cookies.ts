// The server sets the session cookies; the client only reads `user` and
// `ws-access-token`.

/** The raw (not URL-decoded) value of a cookie; null when absent or present more than once. */
export function getCookie(name: string): string | null {
  if (typeof document === 'undefined') return null;
  const parts = `; ${document.cookie}`.split(`; ${name}=`);
  if (parts.length !== 2) return null;
  return parts[1].split(';')[0];
}

export interface CookieUser {
  id: string;
  email?: string;
  [field: string]: unknown;
}

/** The signed-in user of the `user` cookie; null when missing, malformed or without an id. */
export function readUserCookie(): CookieUser | null {
  const raw = getCookie('user');
  if (!raw) return null;
  try {
    const parsed: unknown = JSON.parse(decodeURIComponent(raw));
    if (parsed && typeof parsed === 'object' && typeof (parsed as { id?: unknown }).id === 'string' && (parsed as { id: string }).id) {
      return parsed as CookieUser;
    }
  } catch {
    // malformed cookie: treated as no user
  }
  return null;
}

/** The route guards' signed-in test: the `user` cookie exists. */
export const isSignedIn = (): boolean => getCookie('user') !== null;

/**
 * A session the client can work with: a readable user and the socket token.
 * The signed-out pages let only such a session past them, so a half-ended one
 * cannot bounce between them and the workspace.
 */
export const hasUsableSession = (): boolean => readUserCookie() !== null && getCookie('ws-access-token') !== null;
