import {
  buildSchema,
  getNamedType,
  GraphQLObjectType,
  isListType,
  isNonNullType,
  isObjectType,
  type GraphQLField,
  type GraphQLFieldResolver,
  type GraphQLSchema,
} from "graphql";
import { createAccess, ID_ARGS, type Ctx } from "./access.ts";
import type { AnswerDeps } from "./assistant-answers.ts";
import { accountRoots } from "./accounts.ts";
import type { Sessions } from "./auth.ts";
import { createChanges } from "./changes.ts";
import type { Root, Sub } from "./domain.ts";
import { PubSub } from "./pubsub.ts";
import { Store, type Rec } from "./store.ts";
import { roleOf, teamRoots } from "./teams.ts";
import { taskRoots } from "./tasks.ts";
import { fileReadFields, fileRoots } from "./files.ts";
import type { FileStore } from "./file-store.ts";
import { conversationOf, conversationRoots, isNotice, lastViewedAt, privatFace, unreadCount } from "./conversations.ts";
import { assistantRoots } from "./assistant.ts";
import type { BrainControl } from "./brain.ts";
import { searchRoots } from "./search.ts";
import { reportRoots } from "./reports.ts";
import { meetingRoots, type Meetings } from "./meetings.ts";
import { SDL } from "./schema.ts";
import { eventRoots } from "./events.ts";
import { calendarRoots } from "./calendars.ts";
import { githubRoots } from "./github.ts";
import { docRoots } from "./docs.ts";
import { settingsRoots } from "./settings.ts";
import { workspaceRoots } from "./workspace.ts";

// The composition root: assembles the groups of operations into one schema and resolves relations on the way out.

export type World = { store: Store; sessions: Sessions; pubsub: PubSub; files: FileStore; meetings: Meetings; brain?: BrainControl; affiliateSecret?: string };

/** What the search and the assistant's unscripted answers look through, under the one access rule. */
export function answerDeps(store: Store): AnswerDeps {
  const access = createAccess(store);
  return {
    store,
    me: access.me,
    visible: access.visible,
    conversationOf,
    inConversation: access.inConversation,
    isNotice,
    canSeeEvent: (u, e) => access.canSee(u, "Event", e),
  };
}

export function buildApi(world: World): GraphQLSchema {
  const { store, sessions, pubsub } = world;
  const schema = buildSchema(SDL);
  const access = createAccess(store);
  const { me, space, visible, inConversation } = access;
  const changes = createChanges(store, pubsub);
  const { publish, change } = changes;
  const team = (u: Rec) => store.get("Team", u.team);

  const Query: Record<string, Root> = {};
  const Mutation: Record<string, Root> = {};
  const Subscription: Record<string, Sub> = {};

  const accounts = accountRoots({ store, sessions, access, change });
  const workspace = workspaceRoots({ store, pubsub, access, ...changes });

  const teams = teamRoots({ store, me, publish, change, affiliateSecret: world.affiliateSecret });
  const tasks = taskRoots({ store, me, publish, change, space, visible });
  const conversations = conversationRoots({ store, pubsub, me, publish, change, brain: world.brain, answers: answerDeps(store) });
  const fileGroup = fileRoots({ store, files: world.files, me, publish, change, space, visible, inConversation });
  const assistant = assistantRoots({ store, me, space });
  const answers = answerDeps(store);
  const search = searchRoots(answers);
  const reports = reportRoots({ store, me, space });
  const events = eventRoots({ store, pubsub, me, publish, change, visible });
  const calendars = calendarRoots({ store, me });
  const meetings = meetingRoots({ store, pubsub, meetings: world.meetings, me, publish, caller: access.caller });
  const docs = docRoots({ store, files: world.files, me, publish, change, visible, space, caller: access.caller });
  const settingsGroup = settingsRoots({ store, pubsub, me, publish, change, visible });
  const github = githubRoots({ store, me, publish, teamOf: (u) => (team(u)?.users ?? []).includes(u.id) ? team(u) : undefined });
  for (const group of [accounts, workspace, teams, tasks, conversations, fileGroup, assistant, events, calendars, search, reports, meetings, docs, settingsGroup, github]) {
    Object.assign(Query, group.Query);
    Object.assign(Mutation, group.Mutation);
  }
  Object.assign(Subscription, workspace.Subscription, conversations.Subscription, events.Subscription, meetings.Subscription);

  // --- wiring ------------------------------------------------------------------------------------------------
  const roots: [GraphQLObjectType | null | undefined, Record<string, Root>][] = [
    [schema.getQueryType(), Query],
    [schema.getMutationType(), Mutation],
  ];
  /** A root field's id arguments, each with its rule: the server does not start with one left out. */
  const idArgs = (type: GraphQLObjectType, field: GraphQLField<unknown, Ctx>) => {
    const names = field.args.filter((a) => getNamedType(a.type).name === "ID").map((a) => a.name);
    for (const n of names) if (!ID_ARGS[`${type.name}.${field.name}.${n}`]) throw new Error(`no id rule for ${type.name}.${field.name}(${n})`);
    return names;
  };
  for (const [type, impl] of roots) {
    for (const [name, field] of Object.entries(type!.getFields())) {
      const fn = impl[name];
      if (!fn) throw new Error(`no resolver for ${type!.name}.${name}`);
      const key = `${type!.name}.${name}`;
      const ids = idArgs(type!, field);
      const nothing = isListType(isNonNullType(field.type) ? field.type.ofType : field.type) ? [] : null;
      field.resolve = (_src, args, ctx: Ctx) => (access.checkIds(key, ids, args, ctx) ? fn(args, ctx) : nothing);
    }
  }
  const subscriptionType = schema.getSubscriptionType()!;
  for (const [name, field] of Object.entries(subscriptionType.getFields())) {
    const fn = Subscription[name];
    if (!fn) throw new Error(`no resolver for Subscription.${name}`);
    const ids = idArgs(subscriptionType, field);
    field.subscribe = (_src, args, ctx: Ctx) => {
      access.checkIds(`Subscription.${name}`, ids, args, ctx);
      return fn(args, ctx);
    };
    field.resolve = (payload) => payload?.[name];
  }

  // Relations are stored as ids: resolve them against the store, each through the visibility rule. A record the
  // caller may not see comes back as its bare id, like one that no longer exists; objects pushed as-is pass through.
  const viewers = new WeakMap<Ctx, Rec | null>();
  const viewerRec = (ctx: Ctx) => {
    if (!viewers.has(ctx)) viewers.set(ctx, access.caller(ctx));
    return viewers.get(ctx)!;
  };
  const seen = (ctx: Ctx, type: string) => (r: Rec) => access.canSee(viewerRec(ctx), type, r);
  for (const type of Object.values(schema.getTypeMap())) {
    if (!isObjectType(type) || type.name.startsWith("__") || [schema.getQueryType(), schema.getMutationType(), schema.getSubscriptionType()].includes(type)) continue;
    for (const field of Object.values(type.getFields())) {
      const target = getNamedType(field.type);
      if (!isObjectType(target) || !target.getFields().id) continue;
      const t = isNonNullType(field.type) ? field.type.ofType : field.type;
      const many = isListType(t);
      const one = (v: unknown, ctx: Ctx) => {
        if (typeof v !== "string") return v ?? null;
        const r = store.get(target.name, v);
        return r && access.canSee(viewerRec(ctx), target.name, r) ? r : { id: v };
      };
      field.resolve = ((src, _a, ctx: Ctx) => {
        const v = src?.[field.name];
        if (v == null) return null;
        return many ? (Array.isArray(v) ? v.map((x) => one(x, ctx)) : null) : one(v, ctx);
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
  /** The records of `type` that hang off a record by `pred`, those the caller may see. */
  const below = (ctx: Ctx, type: string, pred: (r: Rec) => boolean) => store.list(type, (r) => pred(r) && seen(ctx, type)(r));
  fieldsOf("User").settings.resolve = (src, _a, ctx: Ctx) => below(ctx, "Setting", (s) => s.user === src.id);
  // A member's phone is theirs alone, like their settings.
  fieldsOf("User").deviceId.resolve = (src, _a, ctx: Ctx) => (ctx.auth.ok && ctx.auth.userId === src.id ? src.deviceId ?? null : null);
  fieldsOf("Task").subtasks.resolve = (src, _a, ctx: Ctx) => below(ctx, "Task", (t) => t.parentTask === src.id && !t.deletedAt);
  fieldsOf("Task").trackingTimes.resolve = (src, _a, ctx: Ctx) => below(ctx, "TrackingTime", (t) => t.task === src.id);
  const fileRead = fileReadFields(world.files);
  fieldsOf("File").url.resolve = fileRead.url;
  fieldsOf("File").base64.resolve = fileRead.base64;
  fieldsOf("Folder").downfolders.resolve = (src, _a, ctx: Ctx) => below(ctx, "Folder", (f) => f.upfolder === src.id && !f.deletedAt);
  fieldsOf("Folder").files.resolve = (src, _a, ctx: Ctx) => below(ctx, "File", (f) => f.folder === src.id && !f.deletedAt);
  fieldsOf("Folder").walls.resolve = (src, _a, ctx: Ctx) => below(ctx, "Wall", (w) => w.folder === src.id && !w.deletedAt);
  fieldsOf("Message").parent.resolve = (src, _a, ctx: Ctx) => {
    if (!src.parentId) return null;
    const m = store.get("Message", src.parentId);
    return m && seen(ctx, "Message")(m) ? m : { id: src.parentId };
  };
  fieldsOf("Message").replies.resolve = (src, _a, ctx: Ctx) => below(ctx, "Message", (m) => m.parentId === src.id && !m.deletedAt);
  fieldsOf("Message").reactions.resolve = (src, _a, ctx: Ctx) => below(ctx, "Reaction", (r) => r.message === src.id && !r.deletedAt);

  return schema;
}
