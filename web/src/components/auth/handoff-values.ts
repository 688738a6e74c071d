import { withoutToken } from "./auth-rules";

export interface HandoffValues {
  token: string | null;
  email: string | null;
}

let kept: HandoffValues | null = null;

const isHandoffPath = (path: string): boolean => path === "/redirect" || path === "/mobile" || path.startsWith("/mobile/");

function fromAddress(): HandoffValues {
  const params = new URLSearchParams(window.location.search);
  return { token: params.get("token"), email: params.get("email") };
}

/**
 * Run by start-up before any analytics or error report starts: on the hand-off page, the session token is
 * kept here and taken out of the address, so nothing that records addresses ever sees it.
 */
export function takeHandoffToken(): void {
  if (!isHandoffPath(window.location.pathname)) return;
  const values = fromAddress();
  if (!values.token) return;
  kept = values;
  window.history.replaceState(window.history.state, "", withoutToken(window.location.href));
}

/** The hand-off page's token and e-mail: from its address when it has a token there, else those start-up kept (once). */
export function handoffValues(): HandoffValues {
  const values = fromAddress();
  if (values.token || !kept) return values;
  const taken = kept;
  kept = null;
  return taken;
}
