import { GraphQLError } from "graphql";
import { conversationMembers, conversationOf, CONVERSATION_KINDS, type Ctx } from "./access.ts";
import { byDesc, uniq } from "./records.ts";
import { newId, now, type Rec, type Store } from "./store.ts";
import type { DomainDeps, Root, Sub } from "./domain.ts";
import { isMailAddress } from "./mail.ts";
import { inviteByMail, TEAM_ERRORS } from "./teams.ts";
import { workspaceAnswer, type AnswerDeps } from "./assistant-answers.ts";
import { asksBrain, BRAIN_USER_ID, streamThreadAnswer, type BrainControl } from "./brain.ts";
import { bodyText } from "./search.ts";

export { conversationMembers, conversationOf };


export type ConversationDeps = DomainDeps & {
  change: (type: string, id: string, fields: Record<string, unknown>, extra?: string[]) => Rec;
  /** The scripted answers of the assistant, also for requests made in conversations. */
  brain?: BrainControl;
  /** What the assistant's answers in threads search. */
  answers?: AnswerDeps;
};

export const CONVERSATION_ERRORS = {
  noConversation: "No conversation given",
  oneConversation: "Name exactly one conversation",
  wrongConversation: "Wrong conversation",
  wrongMessage: "Wrong message",
  wrongParent: "Wrong parent message",
  noUser: "No such user found",
  idTaken: "This id is already in use",
  wrongReaction: "Wrong reaction",
  wrongType: "Wrong message type",
  noRecipient: "Name one team member or one e-mail address",
  badEmail: "Email invalid",
} as const;

/** The kinds of message a client may send; the others (activity notes, the assistant's answers) are the server's own. */
export const CLIENT_MESSAGE_TYPES: readonly string[] = ["text", "file"];

const entitiesOf = (list: Rec[] | null | undefined) => (list ?? []).filter(Boolean).map((e: Rec) => ({ ...e, id: e.id ?? newId() }));

/** Page size of a conversation's history. */
export const HISTORY_PAGE = 20;

const KINDS = CONVERSATION_KINDS;

/** Messages that never count as unread: activity notices and the hidden system notices. */
const NOT_COUNTED = new Set(["Activity", "videoactivity", "reacted", "mentioned"]);

/** An activity or system notice rather than something a member wrote. */
export const isNotice = (type: unknown): boolean => NOT_COUNTED.has(String(type));

/**
 * A private conversation as `viewer` sees it: its own title and picture when it has them, else named after, and
 * showing the picture of, the other people in it.
 */
export function privatFace(store: Store, privat: Rec, viewer: string | null): { name: string | null; logo: string | null } {
  const others = (privat.users ?? []).filter((id: string) => id !== viewer).map((id: string) => store.get("User", id)).filter(Boolean) as Rec[];
  const name = others.map((o) => [o.firstname, o.lastname].filter(Boolean).join(" ") || o.email).join(", ");
  return { name: privat.name || name || null, logo: privat.logo || (others.length === 1 ? others[0].profileImg : null) || null };
}

/** When the user last viewed a conversation, or null. */
export const lastViewedAt = (store: Store, userId: string, convId: string): string | null => store.views.get(`${userId}:${convId}`) ?? null;

/** Messages of others since the user last viewed the conversation; notices do not count. */
export function unreadCount(store: Store, userId: string, key: string, convId: string): number {
  const since = lastViewedAt(store, userId, convId) ?? "";
  return store.list("Message", (m) => m[key] === convId && !m.deletedAt && m.author !== userId && !NOT_COUNTED.has(m.type)
    && String(m.createdAt) > since).length;
}

/** Newest first; equal times by id, so a cursor always has one place. */
const newestFirst = (a: Rec, b: Rec) => byDesc("createdAt")(a, b) || String(b.id).localeCompare(String(a.id));

export function conversationRoots(d: ConversationDeps): {
  Query: Record<string, Root>;
  Mutation: Record<string, Root>;
  Subscription: Record<string, Sub>;
} {
  const { store, pubsub, me, publish } = d;
  const fail = (text: string) => new GraphQLError(text);

  /** The one conversation the arguments name, when the user takes part in it. */
  const joined = (u: Rec, args: Record<string, unknown>) => {
    const named = KINDS.filter(([key]) => args[key] !== undefined && args[key] !== null);
    if (named.length === 0) throw fail(CONVERSATION_ERRORS.noConversation);
    // A second id could smuggle a message into a conversation the first one's check never looked at.
    if (named.length > 1) throw fail(CONVERSATION_ERRORS.oneConversation);
    const [type, id, key] = conversationOf(args) ?? [];
    const conv = type && id ? store.get(type, id) : undefined;
    if (!type || !key || !conv || !conversationMembers(store, type, conv).includes(u.id)) throw fail(CONVERSATION_ERRORS.wrongConversation);
    return { type, key, conv };
  };
  /** A live message of a conversation the user takes part in. */
  const ownMessage = (u: Rec, id: string) => {
    const m = store.get("Message", id);
    const c = m && conversationOf(m);
    if (!m || m.deletedAt || !c || !conversationMembers(store, c[0], store.get(c[0], c[1])).includes(u.id)) {
      throw fail(CONVERSATION_ERRORS.wrongMessage);
    }
    return m;
  };
  const mine = (field: string): Sub => (_, ctx) => pubsub.iterate(field, me(ctx).id);

  const Query: Record<string, Root> = {
    getPrivats: (_, ctx) => {
      const u = me(ctx);
      return store.list("Privat", (p) => (p.users ?? []).includes(u.id)).sort(byDesc("lastMessage"));
    },
    // Pages are cut at a cursor, the oldest message the client holds, so messages deleted meanwhile shift nothing.
    getMessages: (a, ctx) => {
      const u = me(ctx);
      const { key, conv } = joined(u, a);
      const all = store.list("Message", (m) => m[key] === conv.id).sort(newestFirst);
      let from = 0;
      if (a.before) {
        const at = all.findIndex((m) => m.id === a.before);
        if (at < 0) throw fail(CONVERSATION_ERRORS.wrongMessage);
        from = at + 1;
      }
      return all.slice(from).filter((m) => !m.deletedAt).slice(0, HISTORY_PAGE);
    },
  };

  const Mutation: Record<string, Root> = {
    lastViewed: (a, ctx) => {
      const u = me(ctx);
      const { conv } = joined(u, a);
      store.views.set(`${u.id}:${conv.id}`, now());
      return true;
    },
    setMessage: (a, ctx) => {
      const u = me(ctx);
      const { type, key, conv } = joined(u, a);
      if (!CLIENT_MESSAGE_TYPES.includes(a.type ?? "text")) throw fail(CONVERSATION_ERRORS.wrongType);
      if (a.id && store.get("Message", a.id)) throw fail(CONVERSATION_ERRORS.idTaken);
      if (a.parentId) {
        const parent = store.get("Message", a.parentId);
        if (!parent || parent.deletedAt || parent[key] !== conv.id) throw fail(CONVERSATION_ERRORS.wrongParent);
      }
      return post(u, type, key, conv, a);
    },
    ediMessage: ({ id, body, entities }, ctx) => {
      const u = me(ctx);
      const m = ownMessage(u, id);
      // Only what the caller wrote: notices the server made under their name are not theirs to rewrite.
      if (m.author !== u.id || !CLIENT_MESSAGE_TYPES.includes(m.type)) throw fail(CONVERSATION_ERRORS.wrongMessage);
      // The edit sends the mentions of its new body; an older client that sends none keeps the old ones.
      return publish("Message", store.put("Message", { id, body, ...(entities ? { entities: entitiesOf(entities) } : {}) }));
    },
    // Not pushed: a message carries no deletion mark its subscribers could read.
    delMessage: ({ id }, ctx) => {
      const u = me(ctx);
      const m = ownMessage(u, id);
      if (m.author !== u.id || isNotice(m.type)) throw fail(CONVERSATION_ERRORS.wrongMessage);
      // Pushed like any change, so every member's screen drops it at once.
      return publish("Message", store.put("Message", { id, deletedAt: now() }));
    },
    // Reactions: on a message of a conversation the caller is in; each member's own, one per emoji.
    setReaction: ({ messageId, emoji }, ctx) => {
      const u = me(ctx);
      const m = ownMessage(u, messageId);
      if (typeof emoji !== "string" || !emoji.trim()) throw fail(CONVERSATION_ERRORS.wrongReaction);
      const held = store.list("Reaction", (r) => r.message === m.id && r.user === u.id && r.emoji === emoji && !r.deletedAt)[0];
      if (held) return held;
      return publish("Reaction", store.put("Reaction", { id: newId(), emoji, user: u.id, message: m.id, createdAt: now() }));
    },
    // Pushed with `deletedAt` set, so every member's screen drops it at once.
    delReaction: ({ id }, ctx) => {
      const u = me(ctx);
      const r = store.get("Reaction", id);
      if (!r || r.deletedAt || r.user !== u.id) throw fail(CONVERSATION_ERRORS.wrongReaction);
      ownMessage(u, r.message);
      return publish("Reaction", store.put("Reaction", { id, deletedAt: now() }));
    },
    // With a member of the caller's team (`id`), or with an address (`email`) that is invited into the team first;
    // `text`, when given, is posted into the conversation.
    setPrivat: ({ text, email, id }, ctx) => {
      const u = me(ctx);
      const t = store.get("Team", u.team);
      if (!t || !(t.users ?? []).includes(u.id)) throw fail(TEAM_ERRORS.wrongTeam);
      const address = typeof email === "string" ? email.trim().toLowerCase() : "";
      if (!id === !address) throw fail(CONVERSATION_ERRORS.noRecipient);
      let other: Rec | undefined;
      if (id) {
        other = (t.users ?? []).includes(id) ? store.get("User", id) : undefined;
      } else {
        if (!isMailAddress(address)) throw fail(CONVERSATION_ERRORS.badEmail);
        other = store.userByEmail(address);
        if (!other || !(t.users ?? []).includes(other.id)) other = inviteByMail(d, t, u, address, text).user;
      }
      if (!other || other.deletedAt || other.id === u.id) throw fail(CONVERSATION_ERRORS.noUser);
      const pair = [u.id, other.id];
      const found = store.list("Privat", (p) => !p.deletedAt && (!p.team || p.team === t.id) && (p.users ?? []).length === 2 && pair.every((x) => p.users.includes(x)))[0];
      const privat = found ?? publish("Privat", store.put("Privat", {
        id: newId(), name: null, logo: null, users: pair, team: t.id, lastMessage: null, createdAt: now(),
      }));
      if (typeof text === "string" && text.trim()) post(u, "Privat", "privat", privat, { body: text });
      return store.get("Privat", privat.id);
    },
  };

  /** Stores a message of `u` into a conversation, marks it read for the author and tells its members. */
  function post(u: Rec, type: string, key: string, conv: Rec, a: Record<string, any>) {
    const at = now();
    const m = store.insert("Message", {
      id: a.id ?? newId(), body: a.body ?? "", type: a.type ?? "text", author: u.id, file: a.file ?? null,
      project: null, task: null, privat: null, meetingroom: null, [key]: conv.id,
      entities: entitiesOf(a.entities),
      reactions: [], parentId: a.parentId ?? null, createdAt: at,
    });
    store.put(type, { id: conv.id, lastMessage: at });
    store.views.set(`${u.id}:${conv.id}`, at);
    const sent = publish("Message", m);
    notifyMentioned(u.id, type, key, conv, m);
    const text = bodyText(m.body);
    if (m.type === "text" && asksBrain(text)) answerInThread(u, type, key, conv, m, text);
    return sent;
  }

  /** The assistant answers a request inside the request's thread (its own, when it starts one). */
  function answerInThread(u: Rec, type: string, key: string, conv: Rec, request: Rec, question: string) {
    if (!d.brain || !d.answers) return;
    const answers = d.answers;
    const id = newId();
    // Everyone in the conversation reads the answer: it links only into the conversation's own space.
    const space = type === "Project" ? conv.id : type === "Task" ? conv.project : undefined;
    void streamThreadAnswer(() => workspaceAnswer(answers, u, question, { space, shared: true }), {
      brain: d.brain,
      write: (body) => {
        // The conversation may have gone, or the request been deleted, while the answer was written.
        const live = store.get(type, conv.id);
        const asked = store.get("Message", request.id);
        if (!live || live.deletedAt || !asked || asked.deletedAt) return;
        const known = store.get("Message", id);
        const at = now();
        const m = known
          ? store.put("Message", { id, body })
          : store.put("Message", {
              id, body, type: "ai", author: BRAIN_USER_ID, file: null, project: null, task: null, privat: null, meetingroom: null,
              [key]: conv.id, entities: [], reactions: [], parentId: request.parentId ?? request.id, createdAt: at,
            });
        if (!known) store.put(type, { id: conv.id, lastMessage: at });
        publish("Message", m);
      },
    }).catch(() => undefined);
  }

  /** Members named in a message hear of it in their notifications; the author and people outside do not. */
  function notifyMentioned(author: string, type: string, key: string, conv: Rec, m: Rec) {
    const members = conversationMembers(store, type, conv);
    const named = uniq((m.entities ?? []).filter((e: Rec) => e?.type === "user").map((e: Rec) => String(e.idMention)));
    for (const user of named) {
      if (user === author || !members.includes(user)) continue;
      publish("Notification", store.put("Notification", {
        id: newId(), user, type: "mentions", description: conv.name ? `Mentioned you in ${conv.name}` : "Mentioned you",
        read: false, marked: false, author, project: null, privat: null, task: null, meetingroom: null, [key]: conv.id,
        createdAt: m.createdAt,
      }));
    }
  }

  const Subscription: Record<string, Sub> = {
    subMessage: mine("subMessage"),
    subPrivat: mine("subPrivat"),
  };

  return { Query, Mutation, Subscription };
}
