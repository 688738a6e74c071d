import type { ApolloClient } from "@apollo/client";
import { calculateUnreadCounts, setNotificationFavicon } from "../../utils/unread";

export const RECOUNT_DELAY_MS = 300;
export const FIRST_RECOUNT_DELAY_MS = 2000;

let activeChat: () => string | undefined = () => undefined;
const cancels = new Set<() => void>();

/** Tells the recount which conversation is open (its unread messages do not count). */
export function setActiveChatReader(reader: () => string | undefined): void {
  activeChat = reader;
}

export function recountNow(client: ApolloClient): void {
  setNotificationFavicon(calculateUnreadCounts(client, activeChat()));
}

/**
 * A recount for one group of callers, with the group's own timer: a new request cancels the group's pending one,
 * and the recount runs after `delay` ms of quiet.
 */
function quietRecount() {
  let timer: ReturnType<typeof setTimeout> | undefined;
  cancels.add(() => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  });
  return (client: ApolloClient, delay = RECOUNT_DELAY_MS): void => {
    if (timer !== undefined) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = undefined;
      recountNow(client);
    }, delay);
  };
}

/** The live-update hooks' recount: one timer for all of them, so a burst of pushes costs one recount. */
export const requestUnreadRecount = quietRecount();

/** The notification centre's recount, on its own timer. */
export const requestNotificationRecount = quietRecount();

/** Drops every pending recount (the workspace is left: nothing is counted any more). */
export function cancelUnreadRecounts(): void {
  cancels.forEach((cancel) => cancel());
}
