import type { ApolloClient } from "@apollo/client";
import { Avatar, dispatchToast } from "../../vestrel";
import { useDashboardStore } from "../../components/stores/dashboard-state";
import { GET_USERS } from "../../js/graphql/workspace";
import { GET_PROJECTS } from "../../js/graphql/spaces";
import type { Project, User } from "../../js/types";
import { sound } from "../../js/sounds";
import { makeResolvers } from "../users/use-users";
import { withAssistant } from "../users/brain-user";
import { removeMessageFromCache, updateMessageCache } from "../../utils/cache-update";
import { blocknoteToPlainText } from "../../utils/blocknote-to-text";
import { requestUnreadRecount } from "./unread-recount";
import { BoundedMap } from "../messages/message-body";

type Payload = Record<string, any>;

export const MESSAGE_TOAST_DURATION = 50000;
export const ASSISTANT_NAME = "Tessarune Brain";
const ASSISTANT_LOGO = "/images/logos/Zorv.svg";

function cachedList<T>(client: ApolloClient, query: typeof GET_USERS | typeof GET_PROJECTS, field: string): T[] {
  try {
    const data = client.readQuery<Record<string, T[] | null>>({ query });
    return data?.[field]?.filter(Boolean) ?? [];
  } catch {
    return [];
  }
}

/** The author as a full member record and the space as a full space record, when cached. */
export function resolveMessage(client: ApolloClient, message: Payload): Payload {
  const users = withAssistant(cachedList<User>(client, GET_USERS, "getUsers"));
  const { resolveUser } = makeResolvers(new Map(users.map((u) => [u.id, u])));
  const author = message.author ? { ...message.author, ...(resolveUser(message.author) ?? {}) } : message.author;
  const projectId = message.project?.id;
  const space = projectId ? cachedList<Project>(client, GET_PROJECTS, "getProjects").find((p) => p.id === projectId) : undefined;
  return { ...message, author, project: space ? { ...message.project, ...space } : message.project };
}

const isAssistant = (message: Payload) => message.type === "ai" || (!message.author?.firstname && !message.author?.lastname);

function conversationId(message: Payload): string | undefined {
  return message.privat?.id ?? message.task?.id ?? message.project?.id ?? message.meetingroom?.id;
}

function toastIcon(message: Payload, assistant: boolean) {
  const place = message.task?.id ? message.task : message.project?.id ? message.project : null;
  if (place) {
    const letter = String(place.name ?? "").charAt(0).toUpperCase();
    return (
      <Avatar size="small" style={{ backgroundColor: place.color ?? undefined }}>
        {place.logo ? <Avatar.Image src={place.logo} alt="" /> : null}
        <Avatar.Fallback>{letter}</Avatar.Fallback>
      </Avatar>
    );
  }
  const src = assistant ? ASSISTANT_LOGO : message.author?.profileImg;
  return (
    <Avatar size="small">
      {src ? <Avatar.Image src={src} alt="" /> : null}
      <Avatar.Fallback>{String(message.author?.firstname ?? "").charAt(0).toUpperCase()}</Avatar.Fallback>
    </Avatar>
  );
}

/** Messages already announced: a later push of one tells of an edit, or of an answer still being written. */
const announced = new BoundedMap<string, true>(1000);

/** Writes a pushed message; answers it when it is someone else's new one, for the alerts of the page that gives them. */
export function writePushedMessage(client: ApolloClient, payload: Payload | null | undefined, currentUserId: string | undefined): Payload | null {
  if (payload?.id && payload.deletedAt) {
    // A deletion: the message leaves every list that holds it.
    removeMessageFromCache(client, String(payload.id));
    return null;
  }
  if (!payload?.author) return null;
  const message = resolveMessage(client, payload);
  updateMessageCache(client, message, undefined, currentUserId);
  if (message.type === "Activity" || (currentUserId && message.author?.id === currentUserId)) return null;
  if (typeof message.id === "string") {
    if (announced.has(message.id)) return null;
    announced.set(message.id, true);
  }
  return message;
}

/** What a pushed message does: write it, and for someone else's message sound, toast and recount. */
export function handlePushedMessage(client: ApolloClient, payload: Payload | null | undefined, currentUserId: string | undefined, openLabel: string): void {
  const message = writePushedMessage(client, payload, currentUserId);
  if (!message) return;

  // Played here, not on an animation frame, so it also sounds in a background tab.
  sound("message");

  const assistant = isAssistant(message);
  const name = assistant ? ASSISTANT_NAME : `${message.author?.firstname ?? ""} ${message.author?.lastname ?? ""}`;
  const chat = conversationId(message);
  dispatchToast({
    variant: "info",
    title: `${name}: `,
    description: blocknoteToPlainText(message.body),
    icon: toastIcon(message, assistant),
    action: { text: openLabel, onClick: () => useDashboardStore.getState().setChat(chat) },
    duration: MESSAGE_TOAST_DURATION,
  });
  requestUnreadRecount(client);
}
