import type { ApolloClient } from "@apollo/client";
import { GET_PROJECTS } from "../../js/graphql/spaces";
import { GET_MEETINGROOMS, GET_NOTIFICATIONS, GET_PRIVATS, GET_TASKS_CHAT } from "../../js/graphql/lists";

type Counted = { id?: string; unread?: number | null; isPersonal?: boolean | null };

function read<T>(client: ApolloClient, query: Parameters<ApolloClient["readQuery"]>[0]["query"], field: string, variables?: object): T[] {
  const data = client.readQuery<Record<string, T[] | null>>({ query, variables });
  return data?.[field]?.filter(Boolean) ?? [];
}

const sumUnread = (list: Counted[], activeChat?: string) =>
  list.reduce((sum, c) => (c.id === activeChat ? sum : sum + (typeof c.unread === "number" ? c.unread : 0)), 0);

/** Unread conversations' messages plus unread notifications, read from the cache only. */
export function calculateUnreadCounts(client: ApolloClient, activeChat?: string | null): number {
  try {
    const chat = activeChat ?? undefined;
    const privats = read<Counted>(client, GET_PRIVATS, "getPrivats");
    const spaces = read<Counted>(client, GET_PROJECTS, "getProjects").filter((p) => !p.isPersonal);
    const tasks = read<Counted>(client, GET_TASKS_CHAT, "getTasksNew");
    const rooms = read<Counted>(client, GET_MEETINGROOMS, "getMeetingrooms");
    const notifications = read<{ read?: boolean | null }>(client, GET_NOTIFICATIONS, "getNotifications", { first: 20 });
    return (
      sumUnread(privats, chat) +
      sumUnread(spaces, chat) +
      sumUnread(tasks, chat) +
      sumUnread(rooms, chat) +
      notifications.filter((n) => n.read === false).length
    );
  } catch {
    console.debug("Cache not ready for unread count calculation");
    return 0;
  }
}
