import { GraphQLError } from "graphql";
import type { Access } from "./access.ts";
import type { Changes } from "./changes.ts";
import type { Root, Sub } from "./domain.ts";
import type { PubSub } from "./pubsub.ts";
import { byAsc, byDesc, given, page, uniq } from "./records.ts";
import { now, type Rec, type Store } from "./store.ts";
import { createDefaultStates } from "./tasks.ts";
import { checkInvites, inviteByMail, inviteLinkFor, roleOf } from "./teams.ts";

export type WorkspaceDeps = { store: Store; pubsub: PubSub; access: Access } & Changes;

const fail = (text: string) => new GraphQLError(text);

/** The caller's people, teams, spaces and notifications, and the subscriptions of the workspace's changes. */
export function workspaceRoots({ store, pubsub, access, publish, change, softDelete }: WorkspaceDeps) {
  const { me, space, inSpace } = access;
  const team = (u: Rec) => store.get("Team", u.team);
  const teamUsers = (teamId: string | undefined): string[] => store.get("Team", teamId)?.users ?? [];
  const mySpaces = (u: Rec) => store.list("Project", (p) => p.team === u.team && inSpace(u, p));
  /** The space's admins: its author and the team's owners and admins. */
  const spaceAdmin = (u: Rec, p: Rec) => {
    const t = store.get("Team", p.team);
    return p.author === u.id || (!!t && ["owner", "admin"].includes(roleOf(t, u.id)));
  };
  const spaceInvites = (newusers: unknown): unknown[] =>
    Array.isArray(newusers) ? newusers.filter((e: Rec) => typeof e?.email === "string" && e.email.trim()).map((e: Rec) => e.email) : [];
  /** Refuses the whole list, before anything changes, when any address of it cannot be invited. */
  const checkSpaceInvites = (u: Rec, teamId: string, newusers: unknown) => {
    const list = spaceInvites(newusers);
    const t = store.get("Team", teamId);
    if (t && list.length) checkInvites(store, t, u, list);
  };
  /**
   * Invites addresses into a space: each is invited into the team by mail. Answers who joins the space now: the
   * team's members; everyone else joins once it accepts its mail (only members are in spaces).
   */
  const inviteToSpace = (u: Rec, p: Rec, newusers: unknown): string[] => {
    const t = store.get("Team", p.team);
    const list = spaceInvites(newusers);
    if (!t || !list.length) return [];
    return checkInvites(store, t, u, list).flatMap((email) => {
      const { user, team: after } = inviteByMail({ store, publish, change }, store.get("Team", t.id)!, u, email, null, p);
      return (after.users ?? []).includes(user.id) ? [user.id] : [];
    });
  };

  const Query: Record<string, Root> = {
    getUsers: ({ project, task, auth }, ctx) => {
      const u = me(ctx);
      let ids: string[] = teamUsers(u.team);
      if (project) ids = space(u, project).users ?? [];
      if (task) {
        const t = store.get("Task", task);
        ids = t?.project ? store.get("Project", t.project)?.users ?? [] : ids;
      }
      return ids.map((id) => store.get("User", id)).filter((x) => x && !x.deletedAt && (!auth || x.isAuth));
    },
    getTeam: (_, ctx) => team(me(ctx)) ?? null,
    getTeams: (_, ctx) => {
      const u = me(ctx);
      return store.list("Team", (t) => (t.users ?? []).includes(u.id));
    },
    getProjects: (_, ctx) => mySpaces(me(ctx)).sort(byAsc("position")),
    getNotifications: ({ project, first, after }, ctx) => {
      const u = me(ctx);
      const list = store.list("Notification", (n) => n.user === u.id && (!project || n.project === project)).sort(byDesc("createdAt"));
      return page(list, after, first);
    },
    getMeetingrooms: (_, ctx) => {
      const u = me(ctx);
      return store.list("Meetingroom", (m) => m.team === u.team);
    },
    getVideocalls: (_, ctx) => {
      const u = me(ctx);
      return store.list("Videocall", (v) => !v.finishedAt && (v.users ?? []).includes(u.id));
    },
    getGithubInstallations: (_, ctx) => {
      const u = me(ctx);
      return store.list("GithubInstallation", (g) => g.team === u.team);
    },
  };

  const Mutation: Record<string, Root> = {
    joinProject: ({ project }, ctx) => {
      const u = me(ctx);
      const p = store.get("Project", project);
      if (!access.mayJoin(u, p)) throw fail("Wrong Project");
      return change("Project", p.id, { users: uniq([...(p.users ?? []), u.id]) });
    },
    inviteLink: ({ project }, ctx) => {
      const u = me(ctx);
      return inviteLinkFor(store, u, space(u, project));
    },
    configureWorkspace: ({ team: teamId, onboarding }, ctx) => {
      const u = me(ctx);
      const t = team(u);
      if (!t || t.id !== teamId) throw fail("Wrong team");
      return change("Team", t.id, { onboarding: { ...(t.onboarding ?? {}), ...given(onboarding), updatedAt: now() } });
    },
    setProject: (a, ctx) => {
      const u = me(ctx);
      checkSpaceInvites(u, u.team, a.newusers);
      const position = Math.max(0, ...mySpaces(u).map((p) => p.position ?? 0)) + 1;
      const p = store.put("Project", {
        name: a.name, logo: a.logo ?? null, color: a.color ?? null, description: a.description ?? null, isPersonal: false,
        users: uniq([u.id, ...(a.users ?? [])]), team: u.team, position, lastMessage: null, author: u.id, createdAt: now(), deletedAt: null,
      });
      createDefaultStates(store, p.id);
      const invited = inviteToSpace(u, p, a.newusers);
      return publish("Project", invited.length ? store.put("Project", { id: p.id, users: uniq([...p.users, ...invited]) }) : p);
    },
    ediProject: (a, ctx) => {
      const u = me(ctx);
      const p = space(u, a.id);
      const fields = given(a, ["id", "newusers", "users", "type"]);
      checkSpaceInvites(u, p.team, a.newusers);
      const invited = inviteToSpace(u, p, a.newusers);
      // The dialog lists only signed-up members: people still invited stay until they sign up or a member removes them
      // from the team.
      const pending = (p.users ?? []).filter((id: string) => !store.get("User", id)?.isAuth);
      if (a.users) fields.users = uniq([...a.users, ...pending, ...invited]);
      else if (invited.length) fields.users = uniq([...(p.users ?? []), ...invited]);
      // Removed members hear of it too, so their clients can leave the space.
      return change("Project", p.id, fields, p.users ?? []);
    },
    // Leaving: the caller goes; the space itself goes only when one of its admins leaves it with nobody else in it.
    delProject: ({ project }, ctx) => {
      const u = me(ctx);
      const p = space(u, project);
      const others = (p.users ?? []).filter((id: string) => id !== u.id);
      if (!others.length && spaceAdmin(u, p)) return softDelete("Project", p);
      return change("Project", p.id, { users: others }, [u.id]);
    },
    updateSpacePosition: ({ project, position }, ctx) => {
      change("Project", space(me(ctx), project).id, { position });
      return true;
    },
    readNotifications: (_, ctx) => {
      const u = me(ctx);
      store.list("Notification", (n) => n.user === u.id && !n.read).forEach((n) => store.put("Notification", { id: n.id, read: true }));
      return true;
    },
    markNotification: ({ notification }, ctx) => {
      const u = me(ctx);
      const n = store.get("Notification", notification);
      if (!n || n.user !== u.id) throw fail("Wrong notification");
      return store.put("Notification", { id: n.id, marked: true });
    },
  };

  // Subscriptions: each yields the changed records of its kind meant for the subscriber.
  const mine = (field: string): Sub => (_, ctx) => pubsub.iterate(field, me(ctx).id);
  const ofTeam = (field: string): Sub => ({ team: teamId }, ctx) => {
    const u = me(ctx);
    if (teamId !== u.team) throw fail("Wrong team");
    return pubsub.iterate(field, u.id);
  };
  const Subscription: Record<string, Sub> = {
    subProject: mine("subProject"),
    subTask: ofTeam("subTask"),
    subFile: ofTeam("subFile"),
    subFolder: ofTeam("subFolder"),
    subDoc: ofTeam("subDoc"),
    subTeam: ({ user }, ctx) => {
      const u = me(ctx);
      if (user !== u.id) throw fail("Wrong user");
      return pubsub.iterate("subTeam", u.id);
    },
    subUser: ofTeam("subUser"),
    subReaction: mine("subReaction"),
    subGithubInstallation: mine("subGithubInstallation"),
    subNotification: mine("subNotification"),
    // Guests waiting in a meeting room listen here without a session.
    subVideocall: (_, ctx) => pubsub.iterate("subVideocall", ctx.auth.ok ? ctx.auth.userId : null),
  };

  return { Query, Mutation, Subscription };
}
