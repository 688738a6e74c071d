import { clearUnreadIndicators } from "../unread/unread-indicator";
import { purgePersistedCache } from "./persistence";

/** The session cookies that scripts can read; what makes the page count as signed in. */
const READABLE_SESSION_COOKIES = ["user", "ws-access-token"] as const;

/**
 * The client gives up on a session it can no longer use: nothing of it may
 * count as signed in any more, or the sign-in page would send the browser
 * straight back into the workspace. Its cached data goes with it. Then the
 * whole page loads the sign-in page of this origin.
 */
let ended = false;

/** The page load behind one seam, so tests can see when it happens. */
export const sessionPage = {
  assign(url: string): void {
    window.location.assign(url);
  },
};

export function endSession(): void {
  // A request and the socket may both find out; the first one ends it.
  if (ended) return;
  ended = true;
  for (const name of READABLE_SESSION_COOKIES) document.cookie = `${name}=; Max-Age=0; Path=/`;
  purgePersistedCache();
  // The next page runs none of this page's clean-up: the unread count goes first.
  void clearUnreadIndicators().finally(() => sessionPage.assign(`${window.location.origin}/signin`));
}

/** Guests who are not signed in use the meeting-room pages. */
export function isMeetingRoomPage(pathname: string = window.location.pathname): boolean {
  return pathname.includes("meetingroom");
}
