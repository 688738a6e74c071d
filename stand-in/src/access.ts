import { GraphQLError } from "graphql";
import { tokenError, type CookieScope, type TokenCheck } from "./auth.ts";
import type { Rec, Store } from "./store.ts";

// Who may see and change what. Every id a request names, in its arguments and in the relations its answer reaches,
// goes through the one rule here; the operations add only what is particular to them (roles, authorship).

/** Per-operation context, for HTTP requests and for socket operations alike. */
export type Ctx = {
  auth: TokenCheck;
  transport: "http" | "ws";
  cookieScope: CookieScope;
  cookies: Record<string, string>;
  /** Scheme and host the request came to ("" over the socket): signed file addresses point there. */
  origin: string;
  /** Set-Cookie lines the HTTP answer carries. */
  setCookies: string[];
};

export const ACCESS_ERRORS = {
  idTaken: "This id is already in use",
} as const;

/** The error a record of each type answers when the caller may not reach it (the same as when it does not exist). */
export const WRONG: Record<string, string> = {
  Task: "Wrong Task",
  Project: "Wrong Project",
  File: "Wrong file",
  Folder: "Wrong folder",
  Wall: "Wrong wall",
  Tag: "Wrong tag",
  StateProject: "Wrong state",
  User: "Wrong user",
  Team: "Wrong team",
  Message: "Wrong message",
  Reaction: "Wrong reaction",
  Privat: "Wrong conversation",
  Meetingroom: "Wrong meeting room",
  Videocall: "Wrong videocall",
  Event: "Wrong event",
  Notification: "Wrong notification",
  Template: "Wrong template",
  TrackingTime: "Wrong time entry",
  Setting: "Wrong setting",
  ConversationAi: "Wrong conversation",
  CalendarAccount: "Wrong calendar account",
  Invited: "Wrong invitation",
  DocumentVersion: "Wrong document",
  GithubInstallation: "Wrong installation",
};

const fail = (text: string) => new GraphQLError(text);

/** The argument (and message field) that names each kind of conversation, with the record type behind it. */
export const CONVERSATION_KINDS = [
  ["privat", "Privat"],
  ["project", "Project"],
  ["task", "Task"],
  ["meetingroom", "Meetingroom"],
] as const;

/** The conversation a message (or a call, or a set of arguments) names: [type, id, key], or null when it names none. */
export function conversationOf(r: Rec | Record<string, unknown>): [string, string, string] | null {
  for (const [key, type] of CONVERSATION_KINDS) {
    const id = r[key];
    if (typeof id === "string" && id) return [type, id, key];
  }
  return null;
}

/** Who takes part in a conversation: a private one's people, a space's members, a task's space, a room's team. */
export function conversationMembers(store: Store, type: string, conv: Rec | undefined): string[] {
  if (!conv || conv.deletedAt) return [];
  switch (type) {
    case "Privat":
    case "Project":
      return conv.users ?? [];
    case "Task": {
      const space = store.get("Project", conv.project);
      return space && !space.deletedAt ? space.users ?? [] : [];
    }
    case "Meetingroom":
      return store.get("Team", conv.team)?.users ?? [];
    default:
      return [];
  }
}

export type Access = ReturnType<typeof createAccess>;

export function createAccess(store: Store) {
  // --- who is asking ------------------------------------------------------------------------------------------
  /** The signed-in user; throws the token error otherwise. */
  const me = (ctx: Ctx): Rec => {
    if (!ctx.auth.ok) throw tokenError(ctx.auth.reason);
    const u = store.get("User", ctx.auth.userId);
    if (!u || u.deletedAt) throw tokenError("invalid");
    return u;
  };
  /** The signed-in user, or null for a signed-out caller (or one whose session is gone). */
  const caller = (ctx: Ctx): Rec | null => {
    if (!ctx.auth.ok) return null;
    const u = store.get("User", ctx.auth.userId);
    return u && !u.deletedAt ? u : null;
  };

  // --- the parts of the rule --------------------------------------------------------------------------------------
  const members = (r: Rec | undefined): string[] => r?.users ?? [];
  const inSpace = (u: Rec, p: Rec | undefined) => !!p && !p.deletedAt && members(p).includes(u.id);
  /** The team's members and the people it invited: whom a member may name in assignments and invitations. */
  const teamPeople = (teamId: string | undefined): string[] => {
    const t = store.get("Team", teamId);
    return [...members(t), ...(t?.invited ?? [])];
  };
  const conversationPeople = (type: string, conv: Rec | undefined) => conversationMembers(store, type, conv);
  const inConversation = (u: Rec, type: string, id: string) => conversationPeople(type, store.get(type, id)).includes(u.id);
  /** A record that hangs off a space, a conversation or a team (task, doc, file, folder, list). */
  const visible = (u: Rec, r: Rec) => {
    if (r.project) return inSpace(u, store.get("Project", r.project));
    if (r.privat) return members(store.get("Privat", r.privat)).includes(u.id);
    if (r.meetingroom) return conversationPeople("Meetingroom", store.get("Meetingroom", r.meetingroom)).includes(u.id);
    return r.team ? r.team === u.team : r.author === u.id;
  };
  const inConversationOf = (u: Rec, r: Rec) => {
    const c = conversationOf(r);
    return !!c && inConversation(u, c[0], c[1]);
  };
  /** People the user may know of: the people of every team the user is in, and those of their private conversations. */
  const peopleKnownTo = (u: Rec): Set<string> => {
    const known = new Set<string>([u.id]);
    for (const t of store.list("Team", (t) => members(t).includes(u.id))) for (const id of teamPeople(t.id)) known.add(id);
    for (const p of store.list("Privat", (p) => members(p).includes(u.id))) for (const id of members(p)) known.add(id);
    return known;
  };

  /**
   * The rule: whether `u` may see the record `r` of type `type`. A space's records are its members'; a conversation's
   * its people's; a team's records its members'; a person's own things (settings, notifications, assistant
   * conversations, calendars) theirs alone. Types not named here are nobody's business.
   */
  function canSee(u: Rec | null, type: string, r: Rec | undefined): boolean {
    if (!u || !r) return false;
    switch (type) {
      case "User":
        return r.id === u.id || peopleKnownTo(u).has(r.id);
      case "Team":
        return members(r).includes(u.id);
      case "Project":
        return members(r).includes(u.id);
      case "Privat":
        return members(r).includes(u.id);
      case "Meetingroom":
        return conversationPeople("Meetingroom", r).includes(u.id);
      case "Task":
      case "Wall":
      case "File":
      case "Folder":
      case "Tag":
        return visible(u, r);
      case "StateProject":
        return inSpace(u, store.get("Project", r.project));
      case "Message":
        return inConversationOf(u, r);
      case "Reaction":
        return canSee(u, "Message", store.get("Message", r.message));
      case "Videocall":
        return inConversationOf(u, r) || members(r).includes(u.id);
      case "Event":
        return r.team === u.team && [r.author, ...(r.usersInvited ?? []), ...(r.usersAccepted ?? []), ...(r.usersRejected ?? [])].includes(u.id);
      case "TrackingTime":
        return canSee(u, "Task", store.get("Task", r.task));
      case "DocumentVersion":
        return canSee(u, "Wall", store.get("Wall", r.document)) || canSee(u, "Task", store.get("Task", r.document));
      case "Invited":
        return canSee(u, "Meetingroom", store.get("Meetingroom", r.meetingroom));
      case "Template":
      case "GithubInstallation":
        return r.team === u.team && members(store.get("Team", r.team)).includes(u.id);
      case "Notification":
      case "Setting":
      case "ConversationAi":
      case "CalendarAccount":
        return r.user === u.id;
      default:
        return false;
    }
  }

  /** The live space of the user's, or "Wrong Project". */
  const space = (u: Rec, id: string) => {
    const p = store.get("Project", id);
    if (!inSpace(u, p)) throw fail(WRONG.Project);
    return p!;
  };
  /** A space the user may join by its link: a live shared space of the user's current team, never someone's personal one. */
  const mayJoin = (u: Rec, p: Rec | undefined): p is Rec => !!p && !p.deletedAt && !p.isPersonal && p.team === u.team;

  return { me, caller, canSee, visible, space, inSpace, mayJoin, inConversation, conversationPeople, teamPeople };
}
