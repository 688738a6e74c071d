import { GraphQLError } from "graphql";
import { tokenError, type CookieScope, type TokenCheck } from "./auth.ts";
import { isRecordId, type Rec, type Store } from "./store.ts";

// Who may see and change what. Every id a request names, in its arguments and in the relations its answer reaches,
// goes through the one rule here; the operations add only what is particular to them (roles, authorship).

/** Per-operation context, for HTTP requests and for socket operations alike. */
export type Ctx = {
  auth: TokenCheck;
  transport: "http" | "ws";
  cookieScope: CookieScope;
  cookies: Record<string, string>;
  /** Scheme and host the request came to ("" over the socket). */
  origin: string;
  /** The file store's origin for this request (another port of the same host): signed file addresses point there. */
  storeOrigin: string;
  /** Set-Cookie lines the HTTP answer carries. */
  setCookies: string[];
};

export const ACCESS_ERRORS = {
  idTaken: "This id is already in use",
  badId: "Invalid id",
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

/** The kinds of record whose body is a collaboration room (its id), with saved versions and media routes of its own. */
export const BODY_KINDS = ["Wall", "Task"] as const;

/** The team a conversation belongs to; none for a private conversation, whose people may be of several teams. */
export function conversationTeam(store: Store, type: string, conv: Rec): string | undefined {
  if (type === "Privat") return undefined;
  if (type === "Task") return conv.team ?? store.get("Project", conv.project)?.team;
  return conv.team;
}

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
      case "DocumentVersion": {
        const body = store.one(BODY_KINDS, r.document);
        return !!body && canSee(u, body.type, body.rec);
      }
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

  /**
   * Checks the id arguments `names` of the root field `field` ("Type.name") against their rules. Throws the first
   * refusal; answers false when a list's filter names something the caller may not see (the list is then empty).
   */
  function checkIds(field: string, names: string[], args: Record<string, unknown>, ctx: Ctx): boolean {
    let shown = true;
    for (const name of names) {
      const rule = ID_ARGS[`${field}.${name}`];
      const v = args[name];
      const ids = (Array.isArray(v) ? v : [v]).filter((x): x is string => typeof x === "string" && x !== "");
      if ("own" in rule || !ids.length) continue;
      const u = me(ctx);
      if ("fresh" in rule) {
        if (!ids.every(isRecordId)) throw fail(ACCESS_ERRORS.badId);
        if (ids.some((id) => store.taken(id))) throw fail(ACCESS_ERRORS.idTaken);
      } else if ("self" in rule) {
        if (ids.some((id) => id !== u.id)) throw fail(rule.error ?? WRONG.User);
      } else if ("people" in rule) {
        const ok = new Set(teamPeople(u.team));
        if (ids.every((id) => ok.has(id))) continue;
        if (!rule.hide) throw fail(rule.error ?? WRONG.User);
        shown = false;
      } else {
        const types = [rule.see].flat();
        for (const id of ids) {
          const found = types.map((t) => [t, store.get(t, id)] as const).filter(([, r]) => r);
          if (!found.length && rule.absent) continue;
          if (found.some(([t, r]) => (rule.deleted || !r!.deletedAt) && canSee(u, t, r))) continue;
          if (!rule.hide) throw fail(rule.error ?? WRONG[types[0]] ?? "Wrong id");
          shown = false;
        }
      }
    }
    return shown;
  }

  return { me, caller, canSee, visible, space, inSpace, mayJoin, inConversation, conversationPeople, teamPeople, checkIds };
}

// --- every id a request names --------------------------------------------------------------------------------------

/**
 * How an id argument is checked before its operation runs:
 * - `see`: names a live record of that type (or one of those types) that the caller may see; `absent: true` lets an id
 *   that names nothing through (the operation answers for it); `deleted: true` takes deleted records too; `hide: true`
 *   makes the operation answer nothing (null or an empty list) instead of the error: a list's filter;
 * - `fresh`: the id of a record being created: of the server's or the web client's form ("Invalid id"), refused when a
 *   record of any kind has it, never merged into it;
 * - `self`: the caller's own user id;
 * - `people`: members or invitees of the caller's current team;
 * - `own`: the operation checks it itself (signed-out pages, credentials that are not a session, lists merged with
 *   the stored ones); the text says how.
 */
export type IdRule =
  | { see: string | string[]; error?: string; absent?: true; deleted?: true; hide?: true }
  | { fresh: string }
  | { self: true; error?: string }
  | { people: true; error?: string; hide?: true }
  | { own: string };

const see = (type: string | string[], more: Omit<Extract<IdRule, { see: unknown }>, "see"> = {}): IdRule => ({ see: type, ...more });
const filter = (type: string): IdRule => ({ see: type, hide: true });
const conv = (type: string): IdRule => ({ see: type, error: "Wrong conversation" });
const people = (error = "No such user found"): IdRule => ({ people: true, error });
const fresh = (type: string): IdRule => ({ fresh: type });
const self: IdRule = { self: true };
const own = (why: string): IdRule => ({ own: why });
const SIGNED_OUT = "a signed-out page's operation: it answers only the fixed public fields";
const GUEST = "a meeting room's guests hold invitations and join tokens instead of a session";

/** Every id argument of the API, by `Type.field.argument`. A schema argument missing here stops the server at start. */
export const ID_ARGS: Record<string, IdRule> = {
  "Query.getUserBasic.id": own(SIGNED_OUT),
  "Query.getProjectBasic.id": own(SIGNED_OUT),
  "Query.getTeamData.file": own(SIGNED_OUT),
  "Query.getTeamData.doc": own(SIGNED_OUT),
  "Query.getTeamData.meetingroom": own(SIGNED_OUT),
  "Query.getWorkspace.workspace": own(SIGNED_OUT),
  "Query.getMeetingroom.meetingroom": own(SIGNED_OUT),
  "Query.getInvited.meetingroom": own(GUEST),
  "Query.getInvited.invitation": own(GUEST),
  "Query.signedDownloadPublicURL.file": own(SIGNED_OUT),
  "Query.getUsers.project": see("Project"),
  "Query.getUsers.task": filter("Task"),
  "Query.getWalls.project": filter("Project"),
  "Query.getWalls.folder": filter("Folder"),
  "Query.getWall.id": see("Wall", { absent: true }),
  "Query.getRecentActivity.project": filter("Project"),
  "Query.getNotifications.project": filter("Project"),
  "Query.getTasksNew.project": filter("Project"),
  "Query.getTasksNew.stateProject": filter("StateProject"),
  "Query.getTasksNew.assignees": { people: true, hide: true },
  "Query.getTask.id": see("Task"),
  "Query.getStatesProject.project": see("Project"),
  "Query.getTags.project": filter("Project"),
  "Query.getMessages.project": conv("Project"),
  "Query.getMessages.meetingroom": conv("Meetingroom"),
  "Query.getMessages.task": conv("Task"),
  "Query.getMessages.privat": conv("Privat"),
  "Query.getMessages.invitation": own("not read: a conversation's history is its members'"),
  // A cursor may be a message deleted since the page was read.
  "Query.getMessages.before": see("Message", { deleted: true }),
  "Query.getFiles.project": filter("Project"),
  "Query.getFiles.task": filter("Task"),
  "Query.getFiles.privat": filter("Privat"),
  "Query.getFiles.folder": filter("Folder"),
  "Query.getFiles.portfolio": own("not read"),
  "Query.getFile.file": filter("File"),
  "Query.getFolders.project": filter("Project"),
  "Query.getFolders.folder": filter("Folder"),
  "Query.getFolder.folder": filter("Folder"),
  "Query.getAiMessages.aiconversation": see("ConversationAi"),
  "Query.getSearch.space": filter("Project"),
  "Query.getReports.project": see("Project"),
  "Query.getReports.user": { self: true, error: "Wrong user" },
  "Query.getReport.projects": see("Project"),
  "Query.getEvent.id": see("Event", { absent: true }),
  "Query.getEvent.meet": filter("Meetingroom"),
  "Query.getDocumentVersions.document": see(["Wall", "Task"], { error: "Wrong document" }),
  "Query.getDocumentVersion.id": see("DocumentVersion"),

  "Mutation.login.project": own("joined only when the space is one its invitation page may join"),
  "Mutation.setUserBasic.project": own("a new account's invitation: the space of the invitation link named"),
  "Mutation.setUserBasic.invited": own("a new account's invitation: a link's token the server made, never a person's id"),
  "Mutation.ediUserBasic.id": own("a pre-created account completed from its invitation"),
  "Mutation.joinProject.project": own("joined only when the space is one its invitation page may join"),
  "Mutation.inviteLink.project": see("Project"),
  "Mutation.ediUser.id": self,
  "Mutation.ediUser.project": own("not read"),
  "Mutation.ediUserLanguage.id": self,
  "Mutation.configureWorkspace.team": see("Team"),
  "Mutation.updateTeam.team": see("Team"),
  "Mutation.updateTeam.user": self,
  "Mutation.updateTeam.kick": own("a member or invitee of the team named, by the caller's role"),
  "Mutation.leaveTeam.team": see("Team"),
  "Mutation.addUserTeam.id": see("Team"),
  "Mutation.removeUserTeam.user": own("a member or invitee of the team named, by the caller's role"),
  "Mutation.removeUserTeam.team": see("Team"),
  "Mutation.setTeamRole.team": see("Team"),
  "Mutation.setTeamRole.user": own("a member of the team named"),
  "Mutation.setProject.users": people(),
  "Mutation.ediProject.id": see("Project"),
  "Mutation.ediProject.users": people(),
  "Mutation.delProject.project": see("Project"),
  "Mutation.updateSpacePosition.project": see("Project"),
  "Mutation.setWorkspace.id": fresh("Wall"),
  "Mutation.setWorkspace.project": see("Project"),
  "Mutation.setWorkspace.folder": see("Folder"),
  "Mutation.updateWall.wall": see("Wall"),
  "Mutation.updateWall.folder": see("Folder"),
  "Mutation.updateWall.project": see("Project"),
  "Mutation.delWorkspace.wall": see("Wall"),
  "Mutation.markNotification.notification": see("Notification"),
  "Mutation.setTask.id": fresh("Task"),
  "Mutation.setTask.stateProject": see("StateProject"),
  "Mutation.setTask.project": see("Project"),
  "Mutation.setTask.sprint": see("Tag"),
  "Mutation.setTask.users": people(),
  "Mutation.setTask.files": see("File"),
  "Mutation.setTask.tags": see("Tag"),
  "Mutation.setTask.parentTask": see("Task"),
  "Mutation.ediTask.id": see("Task"),
  "Mutation.ediTask.stateProject": see("StateProject"),
  "Mutation.ediTask.project": see("Project"),
  "Mutation.ediTask.newproject": see("Project"),
  "Mutation.ediTask.users": people(),
  "Mutation.ediTask.files": see("File"),
  "Mutation.ediTask.tags": see("Tag"),
  "Mutation.ediTask.sprint": see("Tag"),
  "Mutation.ediTask.parentTask": see("Task"),
  "Mutation.delTask.task": see("Task"),
  "Mutation.duplicateTask.id": fresh("Task"),
  "Mutation.duplicateTask.task": see("Task"),
  "Mutation.followTask.task": see("Task"),
  "Mutation.unfollowTask.task": see("Task"),
  "Mutation.addTimeEntry.task": see("Task"),
  "Mutation.addTimeEntry.id": fresh("TrackingTime"),
  "Mutation.removeTimeEntry.id": see("TrackingTime"),
  "Mutation.updateSubtaskPosition.task": see("Task"),
  "Mutation.linkGithubPR.taskId": see("Task"),
  "Mutation.linkTaskResource.taskId": see("Task"),
  "Mutation.unlinkTaskResource.taskId": see("Task"),
  "Mutation.unlinkTaskResource.resourceId": own("a link held by the task named"),
  "Mutation.createState.project": see("Project"),
  "Mutation.updateState.state": see("StateProject"),
  "Mutation.deleteState.state": see("StateProject"),
  "Mutation.updateStates.ids": see("StateProject"),
  "Mutation.setTag.project": see("Project"),
  "Mutation.ediTag.id": see("Tag"),
  "Mutation.ediTag.tasks": see("Task"),
  "Mutation.delTag.id": see("Tag"),
  "Mutation.setTemplate.tasks": see("Task", { error: "Wrong template" }),
  "Mutation.setTemplate.docs": see("Wall", { error: "Wrong template" }),
  "Mutation.setTemplate.lists": see("Tag", { error: "Wrong template" }),
  "Mutation.setTemplate.spaces": see("Project", { error: "Wrong template" }),
  "Mutation.ediTemplate.id": see("Template"),
  "Mutation.ediTemplate.tasks": see("Task", { error: "Wrong template" }),
  "Mutation.ediTemplate.docs": see("Wall", { error: "Wrong template" }),
  "Mutation.ediTemplate.lists": see("Tag", { error: "Wrong template" }),
  "Mutation.ediTemplate.spaces": see("Project", { error: "Wrong template" }),
  "Mutation.delTemplate.id": see("Template"),
  "Mutation.lastViewed.project": conv("Project"),
  "Mutation.lastViewed.privat": conv("Privat"),
  "Mutation.lastViewed.task": conv("Task"),
  "Mutation.lastViewed.meetingroom": conv("Meetingroom"),
  "Mutation.setMessage.id": fresh("Message"),
  "Mutation.setMessage.project": conv("Project"),
  "Mutation.setMessage.meetingroom": conv("Meetingroom"),
  "Mutation.setMessage.privat": conv("Privat"),
  "Mutation.setMessage.task": conv("Task"),
  "Mutation.setMessage.file": see("File"),
  "Mutation.setMessage.parentId": see("Message", { error: "Wrong parent message" }),
  "Mutation.ediMessage.id": see("Message"),
  "Mutation.delMessage.id": see("Message"),
  "Mutation.setReaction.messageId": see("Message"),
  "Mutation.delReaction.id": see("Reaction"),
  "Mutation.setPrivat.id": people(),
  "Mutation.setFolder.project": see("Project"),
  "Mutation.setFolder.task": see("Task"),
  "Mutation.setFolder.folder": see("Folder"),
  "Mutation.ediFolder.folder": see("Folder"),
  "Mutation.delFolder.folder": see("Folder"),
  "Mutation.setFile.folder": see("Folder"),
  "Mutation.setFile.project": see("Project"),
  "Mutation.setFile.task": conv("Task"),
  "Mutation.setFile.privat": conv("Privat"),
  "Mutation.setFile.freelancer": own("not read"),
  "Mutation.ediFile.file": see("File"),
  "Mutation.ediFile.folder": see("Folder"),
  "Mutation.ediFile.project": see("Project"),
  "Mutation.delFile.file": see("File"),
  "Mutation.uploadPublicFile.fileId": see("File"),
  "Mutation.setAiMessage.aiconversation": see("ConversationAi"),
  "Mutation.setAiMessage.spaceId": see("Project"),
  // The item a question is about may be a draft not stored yet; a stored one must be the caller's to see.
  "Mutation.setAiMessage.itemId": see(["Task", "Wall", "File", "Folder", "Project", "Message"], { absent: true, error: "Wrong item" }),
  "Mutation.delAiConversation.id": see("ConversationAi"),
  "Mutation.setEvent.id": fresh("Event"),
  "Mutation.setEvent.invited": people(),
  // A room not made yet is taken (its creation may still be on the way).
  "Mutation.setEvent.meeting": see("Meetingroom", { absent: true }),
  "Mutation.ediEvent.id": see("Event"),
  "Mutation.ediEvent.invited": own("merged with the stored lists: only newcomers are checked, as the team's people"),
  "Mutation.ediEvent.accepted": own("merged with the stored lists: only newcomers are checked, as the team's people"),
  "Mutation.ediEvent.rejected": own("merged with the stored lists: only newcomers are checked, as the team's people"),
  "Mutation.ediEvent.meeting": see("Meetingroom", { absent: true }),
  "Mutation.delEvent.id": see("Event"),
  "Mutation.syncFeatureCalendar.sync": see("CalendarAccount"),
  "Mutation.removeCalendarAccount.account": see("CalendarAccount"),
  "Mutation.joinVideocall.privat": own(GUEST),
  "Mutation.joinVideocall.project": own(GUEST),
  "Mutation.joinVideocall.task": own(GUEST),
  "Mutation.joinVideocall.meetingroom": own(GUEST),
  "Mutation.joinVideocall.videocall": own(GUEST),
  "Mutation.joinVideocall.invitation": own(GUEST),
  "Mutation.leaveVideocall.videocall": see("Videocall", { error: "You are not in this call" }),
  "Mutation.updateVideocall.videocall": own(GUEST),
  "Mutation.updateVideocall.attendee": own(GUEST),
  "Mutation.updateVideocall.userId": own("not read: the caller is the session's or the attendee's"),
  "Mutation.initiateMeetingroom.id": fresh("Meetingroom"),
  "Mutation.initiateMeetingroom.project": see("Project"),
  "Mutation.setInvited.meetingroom": own(GUEST),
  "Mutation.ediInvited.id": own("answered only by members of the room's team"),
  "Mutation.duplicateWorkspace.id": see("Wall"),
  "Mutation.setDocumentVersion.document": see(["Wall", "Task"], { error: "Wrong document" }),
  "Mutation.setSetting.id": see("Setting"),
  "Mutation.restoreDeletedItem.id": own("a deleted item of the kind named, which the caller could have deleted"),
  "Mutation.purgeDeletedItem.id": own("a deleted item of the kind named, which the caller could have deleted"),
  "Mutation.updateGithubInstallationSettings.issuesProjectId": see("Project"),
  "Mutation.startGithubConnection.team": see("Team"),

  "Subscription.subTask.team": see("Team"),
  "Subscription.subFile.team": see("Team"),
  "Subscription.subFolder.team": see("Team"),
  "Subscription.subDoc.team": see("Team"),
  "Subscription.subUser.team": see("Team"),
  "Subscription.subTeam.user": self,
  "Subscription.subInvited.meetingroom": own("heard only by members of the room's team"),
};
