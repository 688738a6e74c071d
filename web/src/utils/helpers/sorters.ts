import { timeOf } from "./display-item";

type WithLastMessage = { lastMessage?: string | number | Date | null };

/** Chat-list entries, the latest message first. */
export const sortByLastMessage = (a: WithLastMessage, b: WithLastMessage): number => (timeOf(b.lastMessage) ?? 0) - (timeOf(a.lastMessage) ?? 0);

/** Messages or files, newest first. */
export { sortmessages as sortByCreatedAt } from "../../js/utils";
