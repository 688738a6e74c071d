import {
  buildSchema,
  getNamedType,
  GraphQLError,
  GraphQLObjectType,
  isListType,
  isNonNullType,
  isObjectType,
  type GraphQLFieldResolver,
  type GraphQLSchema,
} from "graphql";
import {
  checkPassword,
  hashPassword,
  newId,
  now,
  Store,
  type Rec,
} from "./store.ts";
import { clearedCookies, COOKIES, type CookieScope, Sessions, sessionCookies, tokenError, type TokenCheck } from "./auth.ts";
import { checkMail, MAIL_ERRORS, sendMail, spendMails } from "./mail.ts";
import { PubSub } from "./pubsub.ts";
import { roleOf, teamRoots } from "./teams.ts";
import { createDefaultStates, taskRoots } from "./tasks.ts";
import { fileReadFields, fileRoots } from "./files.ts";
import type { FileStore } from "./file-store.ts";
import { conversationMembers, conversationOf, conversationRoots, isNotice, lastViewedAt, privatFace, unreadCount } from "./conversations.ts";
import { assistantRoots } from "./assistant.ts";
import type { BrainControl } from "./brain.ts";
import { searchRoots } from "./search.ts";
import { reportRoots } from "./reports.ts";
import { meetingRoots, type Meetings } from "./meetings.ts";
import { byAsc, byDesc, given, page, uniq } from "./records.ts";
import { SDL } from "./schema.ts";
import { eventPeople, eventRoots } from "./events.ts";
import { calendarRoots } from "./calendars.ts";
import { githubRoots } from "./github.ts";
import { docRoots } from "./docs.ts";
import { settingsRoots } from "./settings.ts";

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

export type World = { store: Store; sessions: Sessions; pubsub: PubSub; files: FileStore; meetings: Meetings; brain?: BrainControl; affiliateSecret?: string };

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


const fail = (text: string) => new GraphQLError(text);

export function buildApi(world: World): GraphQLSchema {
  const { store, sessions, pubsub } = world;
  const schema = buildSchema(SDL);

  // --- who is asking ------------------------------------------------------------------------------------------
  const me = (ctx: Ctx): Rec => {
    if (!ctx.auth.ok) throw tokenError(ctx.auth.reason);
    const u = store.get("User", ctx.auth.userId);
    if (!u || u.deletedAt) throw tokenError("invalid");
    return u;
  };
  const team = (u: Rec) => store.get("Team", u.team);
  const teamUsers = (teamId: string | undefined): string[] => store.get("Team", teamId)?.users ?? [];
  const inSpace = (u: Rec, p: Rec | undefined) => !!p && !p.deletedAt && (p.users ?? []).includes(u.id);
  const mySpaces = (u: Rec) => store.list("Project", (p) => p.team === u.team && inSpace(u, p));
  const space = (u: Rec, id: string) => {
    const p = store.get("Project", id);
    if (!inSpace(u, p)) throw fail("Wrong Project");
    return p!;
  };
  /** A record that hangs off a space (task, doc, file, folder) is visible to that space's members. */
  const visible = (u: Rec, r: Rec) => {
    if (r.project) return inSpace(u, store.get("Project", r.project));
    if (r.privat) return (store.get("Privat", r.privat)?.users ?? []).includes(u.id);
    if (r.meetingroom) return conversationMembers(store, "Meetingroom", store.get("Meetingroom", r.meetingroom)).includes(u.id);
    return r.team ? r.team === u.team : r.author === u.id;
  };

  // --- who hears about a change ----------------------------------------------------------------------------------
  const audience = (type: string, r: Rec, extra: string[] = []): string[] => {
    switch (type) {
      case "Project":
        return uniq([...(r.users ?? []), ...extra]);
      case "Privat":
        return uniq([...(r.users ?? []), ...extra]);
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
  const change = (type: string, id: string, fields: Record<string, unknown>, extra: string[] = []) =>
    publish(type, store.put(type, { ...fields, id, updatedAt: now() }), extra);
  const softDelete = (type: string, r: Rec) => change(type, r.id, { deletedAt: now() });

  // --- sessions ----------------------------------------------------------------------------------------------
  const signIn = (ctx: Ctx, u: Rec) => {
    if (ctx.transport !== "http") throw fail("Sign-in needs an HTTP request");
    const tokens = sessions.issue(u.id);
    ctx.setCookies.push(...sessionCookies(u, tokens, ctx.cookieScope));
    store.put("User", { id: u.id, logged: true });
    return { token: tokens.access, user: u };
  };
  const mail = (to: string, kind: "verify" | "recover") => sendMail(store.mailbox, to, kind);

  /** E-mail verification by the mailed link's token or code; a link answers why it no longer works. */
  const verifyByMail = (ctx: Ctx, email: string, secret: { token: string } | { code: string }) => {
    const u = store.userByEmail(email);
    const byLink = "token" in secret;
    if (!u || u.deletedAt) {
      if (byLink) throw fail(MAIL_ERRORS.noUser);
      return null;
    }
    const check = checkMail(store.mailbox, u.email, "verify", secret);
    if (!check.ok) {
      if (!byLink || check.reason === "unknown") return null;
      throw fail(check.reason === "used" || u.isAuth ? MAIL_ERRORS.used : MAIL_ERRORS.expired);
    }
    spendMails(store.mailbox, u.email, "verify");
    return signIn(ctx, store.put("User", { id: u.id, isAuth: true }));
  };

  // --- roots -------------------------------------------------------------------------------------------------
  type Root = (args: any, ctx: Ctx) => unknown;
  const Query: Record<string, Root> = {
    checkEmail: ({ email }) => {
      const u = store.userByEmail(email);
      if (!u || u.deletedAt) return "No Registered";
      if (!u.isAuth) return store.passwords.has(u.id) ? "Pending Authentication" : "Pending Registration";
      return JSON.stringify({ id: u.id, firstname: u.firstname, lastname: u.lastname, profileImg: u.profileImg ?? null });
    },
    verifyAccount: ({ email, token }, ctx) => verifyByMail(ctx, email, { token }),
    verifyAccountCode: ({ email, code }, ctx) => verifyByMail(ctx, email, { code }),
    getUserBasic: ({ id }) => store.get("User", id) ?? null,
    getProjectBasic: ({ id }) => store.get("Project", id) ?? null,

    getUser: (_, ctx) => me(ctx),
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
    getWalls: ({ project, folder, limit, offset }, ctx) => {
      const u = me(ctx);
      const list = store.list("Wall", (w) => !w.deletedAt && visible(u, w) && (!project || w.project === project)
        && (!folder || w.folder === folder));
      return page(list.sort(byDesc("updatedAt")), offset, limit);
    },
    getWall: ({ id }, ctx) => {
      const u = me(ctx);
      const w = store.get("Wall", id);
      if (w && !w.deletedAt && !visible(u, w)) throw fail("Wrong wall");
      return w && !w.deletedAt ? w : null;
    },
    // Anybody with the link sees the team's name and logo, and nothing else of it.
    getTeamData: ({ file, doc, meetingroom }) => {
      const f = file ? store.get("File", file) : undefined;
      const w = doc ? store.get("Wall", doc) : undefined;
      const room = meetingroom ? store.get("Meetingroom", meetingroom) : undefined;
      const owner = (r: Rec) => r.team ?? store.get("Project", r.project)?.team ?? store.get("User", r.author)?.team;
      const teamId = room && !room.deletedAt ? room.team
        : f && f.shared && !f.deletedAt ? owner(f)
        : w && w.shared && !w.deletedAt ? owner(w) : undefined;
      const t = teamId ? store.get("Team", teamId) : undefined;
      return t ? { id: t.id, name: t.name ?? null, logo: t.logo ?? null } : null;
    },
    // A private doc answers that it is private and nothing of its content.
    getWorkspace: ({ workspace }) => {
      const w = store.get("Wall", workspace);
      if (!w || w.deletedAt) return null;
      return w.shared ? w : { id: w.id, shared: false, title: null, emoji: null, cover: null, description: null };
    },
    getRecentActivity: ({ project }, ctx) => {
      const u = me(ctx);
      const pick = (type: string) => store.list(type, (r) => !r.deletedAt && visible(u, r) && (!project || r.project === project))
        .sort(byDesc(type === "Wall" ? "updatedAt" : "createdAt")).slice(0, 10);
      return { docs: pick("Wall"), files: pick("File") };
    },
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
    login: ({ email, password, project }, ctx) => {
      const u = store.userByEmail(email);
      if (!u || u.deletedAt) throw fail("No such user found");
      if (!u.isAuth || !checkPassword(password ?? "", store.passwords.get(u.id))) throw fail("Wrong password");
      // An invitation page signs in with its space: the user joins it when it is the user's team's.
      const p = project ? store.get("Project", project) : undefined;
      if (p && !p.deletedAt && p.team === u.team && !(p.users ?? []).includes(u.id)) change("Project", p.id, { users: [...(p.users ?? []), u.id] });
      return signIn(ctx, u);
    },
    logout: (_, ctx) => {
      sessions.revoke(ctx.cookies[COOKIES.access], ctx.cookies[COOKIES.refresh]);
      ctx.setCookies.push(...clearedCookies(ctx.cookieScope));
      return true;
    },
    refreshToken: (_, ctx) => {
      const r = sessions.rotate(ctx.cookies[COOKIES.refresh]);
      const u = r && store.get("User", r.userId);
      if (!r || !u || u.deletedAt) {
        // The session cannot go on: the browser must stop counting as signed in.
        ctx.setCookies.push(...clearedCookies(ctx.cookieScope));
        throw tokenError("badRefresh");
      }
      ctx.setCookies.push(...sessionCookies(u, r, ctx.cookieScope));
      return { token: r.access, user: u };
    },
    setUserBasic: (a) => {
      if (!a.email || !a.password) throw fail("Email and password are required");
      const existing = store.userByEmail(a.email);
      if (existing?.isAuth) throw fail("Email already in use");
      const p = a.project ? store.get("Project", a.project) : undefined;
      // An invited address joins the team that invited it; anyone else without a space gets a team of their own.
      let teamId: string | undefined = (existing?.team && store.get("Team", existing.team)?.id) || p?.team;
      if (!teamId) {
        teamId = newId();
        store.put("Team", { id: teamId, name: `${a.firstname ?? "My"}'s team`, url: null, users: [], invited: [], createdAt: now() });
      }
      const u = store.put("User", {
        ...(existing ?? {}), email: a.email.trim().toLowerCase(), firstname: a.firstname, lastname: a.lastname,
        profileImg: a.profileImg ?? null, login: a.login ?? "email", isAuth: false, logged: false, team: teamId,
        language: "en", theme: "default", createdAt: existing?.createdAt ?? now(), updatedAt: now(),
      });
      store.passwords.set(u.id, hashPassword(a.password));
      const t = store.get("Team", u.team)!;
      store.put("Team", { id: t.id, users: uniq([...(t.users ?? []), u.id]), invited: (t.invited ?? []).filter((x: string) => x !== u.id) });
      if (p) store.put("Project", { id: p.id, users: uniq([...(p.users ?? []), u.id]) });
      else {
        const personal = store.put("Project", { name: `${a.firstname ?? "My"}'s space`, isPersonal: true, users: [u.id], team: t.id, position: 1, createdAt: now(), deletedAt: null });
        createDefaultStates(store, personal.id);
      }
      mail(u.email, "verify");
      return { token: null, user: u };
    },
    ediUserBasic: (a, ctx) => {
      const u = store.get("User", a.id);
      if (!u || u.isAuth) throw fail("Wrong user");
      const done = store.put("User", { ...given(a, ["id", "password"]), id: u.id, isAuth: true, updatedAt: now() });
      store.passwords.set(u.id, hashPassword(a.password));
      return signIn(ctx, done);
    },
    forgotPassword: ({ email }) => {
      const u = store.userByEmail(email);
      if (!u || u.deletedAt) throw fail("No such user found");
      mail(u.email, "recover");
      return true;
    },
    updatePassword: ({ email, password, token }, ctx) => {
      const u = store.userByEmail(email);
      if (!u || u.deletedAt || !checkMail(store.mailbox, u.email, "recover", { token }).ok) throw fail(MAIL_ERRORS.badToken);
      spendMails(store.mailbox, u.email, "recover");
      store.passwords.set(u.id, hashPassword(password));
      return signIn(ctx, u);
    },
    resendEmail: ({ email }) => {
      const u = store.userByEmail(email);
      if (!u || u.isAuth) return false;
      mail(u.email, "verify");
      return true;
    },
    joinProject: ({ project }, ctx) => {
      const u = me(ctx);
      const p = store.get("Project", project);
      if (!p || p.deletedAt || p.team !== u.team) throw fail("Wrong Project");
      return change("Project", p.id, { users: uniq([...(p.users ?? []), u.id]) });
    },
    removeAccount: (_, ctx) => {
      const u = me(ctx);
      store.put("User", { id: u.id, deletedAt: now() });
      sessions.revoke(ctx.cookies[COOKIES.access], ctx.cookies[COOKIES.refresh]);
      ctx.setCookies.push(...clearedCookies(ctx.cookieScope));
      return true;
    },

    ediUser: (a, ctx) => {
      const u = me(ctx);
      if (a.id !== u.id) throw fail("Wrong user");
      if (a.password) {
        // A new password only with the current one.
        if (!checkPassword(a.currentPassword ?? "", store.passwords.get(u.id))) throw fail("Wrong password");
        store.passwords.set(u.id, hashPassword(a.password));
      }
      const fields = given(a, ["id", "password", "currentPassword", "resume", "project"]);
      if (a.onboardingChecklist) fields.onboardingChecklist = { ...(u.onboardingChecklist ?? {}), ...given(a.onboardingChecklist) };
      return change("User", u.id, fields);
    },
    ediUserLanguage: ({ id, language }, ctx) => {
      const u = me(ctx);
      if (id !== u.id) throw fail("Wrong user");
      return change("User", u.id, { language });
    },
    configureWorkspace: ({ team: teamId, onboarding }, ctx) => {
      const u = me(ctx);
      const t = team(u);
      if (!t || t.id !== teamId) throw fail("Wrong team");
      return change("Team", t.id, { onboarding: { ...(t.onboarding ?? {}), ...given(onboarding), updatedAt: now() } });
    },
    setProject: (a, ctx) => {
      const u = me(ctx);
      const invited = (a.newusers ?? []).filter((e: Rec) => e?.email).map((e: Rec) => store.userForEmail(e.email, u.team).id);
      const position = Math.max(0, ...mySpaces(u).map((p) => p.position ?? 0)) + 1;
      const p = store.put("Project", {
        name: a.name, logo: a.logo ?? null, color: a.color ?? null, description: a.description ?? null, isPersonal: false,
        users: uniq([u.id, ...(a.users ?? []), ...invited]), team: u.team, position, lastMessage: null, createdAt: now(), deletedAt: null,
      });
      createDefaultStates(store, p.id);
      return publish("Project", p);
    },
    ediProject: (a, ctx) => {
      const u = me(ctx);
      const p = space(u, a.id);
      const fields = given(a, ["id", "newusers", "users", "type"]);
      const invited = (a.newusers ?? []).filter((e: Rec) => e?.email).map((e: Rec) => store.userForEmail(e.email, u.team).id);
      if (a.users) fields.users = uniq([...a.users, ...invited]);
      else if (invited.length) fields.users = uniq([...(p.users ?? []), ...invited]);
      // Removed members hear of it too, so their clients can leave the space.
      return change("Project", p.id, fields, p.users ?? []);
    },
    delProject: ({ project }, ctx) => softDelete("Project", space(me(ctx), project)),
    updateSpacePosition: ({ project, position }, ctx) => {
      change("Project", space(me(ctx), project).id, { position });
      return true;
    },

    setWorkspace: (a, ctx) => {
      const u = me(ctx);
      if (a.project) space(u, a.project);
      const at = now();
      return publish("Wall", store.put("Wall", {
        ...given(a), id: a.id ?? newId(), title: a.title ?? "", emoji: null, shared: false, author: u.id, team: u.team,
        createdAt: at, updatedAt: at, deletedAt: null,
      }));
    },
    updateWall: (a, ctx) => {
      const u = me(ctx);
      const w = store.get("Wall", a.wall);
      if (!w || w.deletedAt || !visible(u, w)) throw fail("Wrong wall");
      return change("Wall", w.id, given(a, ["wall"]));
    },
    delWorkspace: ({ wall }, ctx) => {
      const u = me(ctx);
      const w = store.get("Wall", wall);
      if (!w || w.deletedAt || !visible(u, w)) throw fail("Wrong wall");
      return softDelete("Wall", w);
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
    // The browser's push token: the product's server sends pushes to it; here it is only kept.
    setIdbrowser: ({ token }, ctx) => {
      const u = me(ctx);
      if (typeof token !== "string" || !token) throw fail("A token is required");
      store.put("User", { id: u.id, idBrowser: token });
      return true;
    },
  };

  // Subscriptions: each yields the changed records of its kind meant for the subscriber.
  type Sub = (args: any, ctx: Ctx) => AsyncIterableIterator<unknown>;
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

  const teams = teamRoots({ store, me, publish, change, affiliateSecret: world.affiliateSecret });
  const tasks = taskRoots({ store, me, publish, change, space, visible });
  const conversations = conversationRoots({ store, pubsub, me, publish, change, brain: world.brain });
  const inConversation = (u: Rec, type: string, id: string) => conversationMembers(store, type, store.get(type, id)).includes(u.id);
  const fileGroup = fileRoots({ store, files: world.files, me, publish, change, space, visible, inConversation });
  const assistant = assistantRoots({ store, me, space });
  const search = searchRoots({ store, me, visible, conversationOf, inConversation, isNotice });
  const reports = reportRoots({ store, me, space });
  const events = eventRoots({ store, pubsub, me, publish, change, visible });
  const calendars = calendarRoots({ store, me });
  const meetings = meetingRoots({ store, pubsub, meetings: world.meetings, me, publish });
  const docs = docRoots({ store, files: world.files, me, publish, visible });
  const settingsGroup = settingsRoots({ store, pubsub, me, publish, change, visible });
  const github = githubRoots({ store, me, publish, teamOf: (u) => (team(u)?.users ?? []).includes(u.id) ? team(u) : undefined });
  for (const group of [teams, tasks, conversations, fileGroup, assistant, events, calendars, search, reports, meetings, docs, settingsGroup, github]) {
    Object.assign(Query, group.Query);
    Object.assign(Mutation, group.Mutation);
  }
  Object.assign(Subscription, conversations.Subscription, events.Subscription, meetings.Subscription);

  // --- wiring ------------------------------------------------------------------------------------------------
  const roots: [GraphQLObjectType | null | undefined, Record<string, Root>][] = [
    [schema.getQueryType(), Query],
    [schema.getMutationType(), Mutation],
  ];
  for (const [type, impl] of roots) {
    for (const [name, field] of Object.entries(type!.getFields())) {
      const fn = impl[name];
      if (!fn) throw new Error(`no resolver for ${type!.name}.${name}`);
      field.resolve = (_src, args, ctx) => fn(args, ctx);
    }
  }
  for (const [name, field] of Object.entries(schema.getSubscriptionType()!.getFields())) {
    const fn = Subscription[name];
    if (!fn) throw new Error(`no resolver for Subscription.${name}`);
    field.subscribe = (_src, args, ctx) => fn(args, ctx);
    field.resolve = (payload) => payload?.[name];
  }

  // Relations are stored as ids: resolve them against the store; objects pushed as-is pass through.
  for (const type of Object.values(schema.getTypeMap())) {
    if (!isObjectType(type) || type.name.startsWith("__") || [schema.getQueryType(), schema.getMutationType(), schema.getSubscriptionType()].includes(type)) continue;
    for (const field of Object.values(type.getFields())) {
      const target = getNamedType(field.type);
      if (!isObjectType(target) || !target.getFields().id) continue;
      const t = isNonNullType(field.type) ? field.type.ofType : field.type;
      const many = isListType(t);
      const one = (v: unknown) => (typeof v === "string" ? store.get(target.name, v) ?? { id: v } : v ?? null);
      field.resolve = ((src) => {
        const v = src?.[field.name];
        if (v == null) return null;
        return many ? (Array.isArray(v) ? v.map(one) : null) : one(v);
      }) as GraphQLFieldResolver<any, Ctx>;
    }
  }

  const perUser = (typeName: string, key: string) => {
    const f = (schema.getType(typeName) as GraphQLObjectType).getFields();
    const viewed = (src: Rec, ctx: Ctx) => (ctx.auth.ok ? lastViewedAt(store, ctx.auth.userId, src.id) : null);
    f.updated.resolve = (src, _a, ctx: Ctx) => viewed(src, ctx);
    f.unread.resolve = (src, _a, ctx: Ctx) => (ctx.auth.ok ? unreadCount(store, ctx.auth.userId, key, src.id) : 0);
    if (f.lastviewed) f.lastviewed.resolve = (src, _a, ctx: Ctx) => viewed(src, ctx);
  };
  perUser("Project", "project");
  perUser("Privat", "privat");
  perUser("Task", "task");
  perUser("Meetingroom", "meetingroom");

  const fieldsOf = (name: string) => (schema.getType(name) as GraphQLObjectType).getFields();
  const viewer = (ctx: Ctx) => (ctx.auth.ok ? ctx.auth.userId : null);
  fieldsOf("Privat").name.resolve = (src, _a, ctx: Ctx) => privatFace(store, src, viewer(ctx)).name;
  fieldsOf("Privat").logo.resolve = (src, _a, ctx: Ctx) => privatFace(store, src, viewer(ctx)).logo;
  fieldsOf("User").password.resolve = () => null;
  fieldsOf("Team").roles.resolve = (src) => (src.users ?? []).map((user: string | Rec) => {
    const id = typeof user === "string" ? user : user.id;
    return { user: id, role: roleOf(src, id) };
  });
  fieldsOf("Videocall").attendee.resolve = (src, _a, ctx: Ctx) => world.meetings.attendeeOf(src, ctx);
  fieldsOf("Meetingroom").invited.resolve = (src, _a, ctx: Ctx) =>
    world.meetings.roomInvitations(src, ctx.auth.ok ? (store.get("User", ctx.auth.userId) ?? null) : null);
  fieldsOf("User").settings.resolve = (src) => store.list("Setting", (s) => s.user === src.id);
  fieldsOf("Task").subtasks.resolve = (src) => store.list("Task", (t) => t.parentTask === src.id && !t.deletedAt);
  fieldsOf("Task").trackingTimes.resolve = (src) => store.list("TrackingTime", (t) => t.task === src.id);
  const fileRead = fileReadFields(world.files);
  fieldsOf("File").url.resolve = fileRead.url;
  fieldsOf("File").base64.resolve = fileRead.base64;
  fieldsOf("Folder").downfolders.resolve = (src) => store.list("Folder", (f) => f.upfolder === src.id && !f.deletedAt);
  fieldsOf("Folder").files.resolve = (src) => store.list("File", (f) => f.folder === src.id && !f.deletedAt);
  fieldsOf("Folder").walls.resolve = (src) => store.list("Wall", (w) => w.folder === src.id && !w.deletedAt);
  fieldsOf("Message").parent.resolve = (src) => (src.parentId ? store.get("Message", src.parentId) ?? { id: src.parentId } : null);
  fieldsOf("Message").replies.resolve = (src) => store.list("Message", (m) => m.parentId === src.id && !m.deletedAt);
  fieldsOf("Message").reactions.resolve = (src) => store.list("Reaction", (r) => r.message === src.id && !r.deletedAt);

  return schema;
}
