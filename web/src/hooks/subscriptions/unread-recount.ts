import type { ApolloClient } from "@apollo/client";
import { calculateUnreadCounts, setNotificationFavicon } from "../../utils/unread";

export const RECOUNT_DELAY_MS = 300;
export const FIRST_RECOUNT_DELAY_MS = 2000;

// One timer for every live-update hook, so a burst of pushes costs one recount.
let timer: ReturnType<typeof setTimeout> | undefined;
let activeChat: () => string | undefined = () => undefined;

/** Tells the recount which conversation is open (its unread messages do not count). */
export function setActiveChatReader(reader: () => string | undefined): void {
  activeChat = reader;
}

export function recountNow(client: ApolloClient): void {
  setNotificationFavicon(calculateUnreadCounts(client, activeChat()));
}

/** A new request cancels a pending one; the recount runs after `delay` ms of quiet. */
export function requestUnreadRecount(client: ApolloClient, delay = RECOUNT_DELAY_MS): void {
  if (timer !== undefined) clearTimeout(timer);
  timer = setTimeout(() => {
    timer = undefined;
    recountNow(client);
  }, delay);
}
