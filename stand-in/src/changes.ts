import { conversationMembers, conversationOf } from "./access.ts";
import { eventPeople } from "./events.ts";
import type { PubSub } from "./pubsub.ts";
import { uniq } from "./records.ts";
import { now, type Rec, type Store } from "./store.ts";

/** Root field of the subscription that carries each entity type's changes. */
const CHANGE_FIELD: Record<string, string> = {
  Message: "subMessage",
  Privat: "subPrivat",
  Project: "subProject",
  Task: "subTask",
  File: "subFile",
  Folder: "subFolder",
  Wall: "subDoc",
  Event: "subEvent",
  Team: "subTeam",
  User: "subUser",
  Reaction: "subReaction",
  GithubInstallation: "subGithubInstallation",
  Notification: "subNotification",
  Videocall: "subVideocall",
  Invited: "subInvited",
};

export type Changes = ReturnType<typeof createChanges>;

/** Stores changes and pushes each changed record to every member concerned, its author included. */
export function createChanges(store: Store, pubsub: PubSub) {
  const teamUsers = (teamId: string | undefined): string[] => store.get("Team", teamId)?.users ?? [];

  // --- who hears about a change ----------------------------------------------------------------------------------
  const audience = (type: string, r: Rec, extra: string[] = []): string[] => {
    switch (type) {
      case "Project":
      case "Privat":
      case "Team":
        return uniq([...(r.users ?? []), ...extra]);
      case "Event":
        return uniq([...eventPeople(r), ...extra]);
      case "Notification":
        return [r.user];
      case "User":
        return teamUsers(r.team);
      case "Reaction":
        return audience("Message", store.get("Message", r.message) ?? { id: "" });
      case "Message": {
        const c = conversationOf(r);
        return c ? conversationMembers(store, c[0], store.get(c[0], c[1])) : [];
      }
      default: {
        // Space-bound records: the space's members, else the author's team.
        if (r.project) return store.get("Project", r.project)?.users ?? [];
        if (r.privat) return store.get("Privat", r.privat)?.users ?? [];
        const author = store.get("User", r.author);
        return teamUsers(r.team ?? author?.team);
      }
    }
  };
  /** Every change is pushed to every member concerned, its author included. */
  const publish = (type: string, r: Rec, extra: string[] = []) => {
    const field = CHANGE_FIELD[type];
    if (field) pubsub.publish(field, r, audience(type, r, extra));
    return r;
  };
  /** Stores the fields and pushes the changed record. */
  const change = (type: string, id: string, fields: Record<string, unknown>, extra: string[] = []) =>
    publish(type, store.put(type, { ...fields, id, updatedAt: now() }), extra);
  const softDelete = (type: string, r: Rec) => change(type, r.id, { deletedAt: now() });

  return { publish, change, softDelete };
}
