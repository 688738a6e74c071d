import { GraphQLError } from "graphql";
import type { Ctx } from "./access.ts";
import { given, page, uniq } from "./records.ts";
import { now, type Rec } from "./store.ts";
import type { DomainDeps, Root, Sub } from "./domain.ts";


export type EventDeps = DomainDeps & {
  /** Stores the fields and pushes the changed record. */
  change: (type: string, id: string, fields: Record<string, unknown>, extra?: string[]) => Rec;
  /** Whether a space-bound record is visible to the user (membership of its space). */
  visible: (u: Rec, r: Rec) => boolean;
};

export const EVENT_ERRORS = {
  wrongEvent: "Wrong event",
  idTaken: "This id is already in use",
  notAuthor: "Only its author can delete an event",
  notEditor: "Only its author or a member who accepted can change an event",
  wrongUser: "No such user found",
  wrongRoom: "Wrong meeting room",
} as const;

/** The calendar name of task-deadline items. */
export const TASKS_CALENDAR = "tasks";

const SERIES = new Set(["daily", "weekly", "monthly", "weekdays"]);

/** A series repeats for ever from its start; older records may spell the kind in any casing. */
export const isSeries = (e: Rec) => SERIES.has(String(e.recurring ?? "").toLowerCase());

/** Everyone an event concerns: its author and the invited, accepted and declined members. */
export const eventPeople = (e: Rec): string[] =>
  uniq([e.author, ...(e.usersInvited ?? []), ...(e.usersAccepted ?? []), ...(e.usersRejected ?? [])]);

/** An event is the business of the people on it, within its team. */
export const canSee = (u: Rec, e: Rec | undefined): e is Rec =>
  !!e && !e.deletedAt && e.team === u.team && eventPeople(e).includes(u.id);

const time = (v: unknown) => (v == null || v === "" ? NaN : Date.parse(String(v)));

/** Whether an event (or any occurrence of a series) can fall in the window; an open side is unbounded. */
export function inWindow(e: Rec, from?: string | null, to?: string | null): boolean {
  const start = time(e.startDate);
  const end = time(e.endDate);
  if (to && !(start <= time(to))) return false;
  if (from && !isSeries(e) && !(end >= time(from))) return false;
  return true;
}

type Reply = "accepted" | "rejected" | "invited" | null;
const LISTS = [["accepted", "usersAccepted"], ["rejected", "usersRejected"], ["invited", "usersInvited"]] as const;

function replyOf(lists: Record<string, string[]>, id: string): Reply {
  for (const [reply, field] of LISTS) if (lists[field].includes(id)) return reply;
  return null;
}

const DATES = new Set(["startDate", "endDate"]);

/** Whether a given argument leaves the stored field as it is (dates compared as instants, lists as lists). */
function unchanged(field: string, value: unknown, stored: unknown): boolean {
  if (DATES.has(field)) return time(value) === time(stored) || (value ?? null) === (stored ?? null);
  if (Array.isArray(value) || Array.isArray(stored)) return JSON.stringify(value ?? []) === JSON.stringify(stored ?? []);
  return (value ?? null) === (stored ?? null);
}

/** Events and meetings: every id is checked against the caller's team and the people on the event. */
export function eventRoots({ store, pubsub, me, publish, change, visible }: EventDeps) {
  const fail = (text: string) => new GraphQLError(text);
  const teamUsers = (u: Rec): string[] => store.get("Team", u.team)?.users ?? [];

  const event = (u: Rec, id: unknown): Rec => {
    const e = typeof id === "string" ? store.get("Event", id) : undefined;
    if (!canSee(u, e)) throw fail(EVENT_ERRORS.wrongEvent);
    return e;
  };
  /** A room not made yet is taken (its creation may still be on the way); another team's never. */
  const checkRoom = (u: Rec, room: unknown) => {
    const r = typeof room === "string" ? store.get("Meetingroom", room) : undefined;
    if (r && r.team !== u.team) throw fail(EVENT_ERRORS.wrongRoom);
  };
  const checkInvitees = (u: Rec, ids: string[]) => {
    const members = teamUsers(u);
    if (ids.some((id) => !members.includes(id))) throw fail(EVENT_ERRORS.wrongUser);
  };

  const Query: Record<string, Root> = {
    getEvents: ({ limit, offset, startDate, endDate }, ctx) => {
      const u = me(ctx);
      const list = store.list("Event", (e) => canSee(u, e) && inWindow(e, startDate, endDate));
      list.sort((a, b) => time(a.startDate) - time(b.startDate) || String(a.id).localeCompare(String(b.id)));
      return page(list, offset, limit);
    },
    getEvent: ({ id, meet }, ctx) => {
      const u = me(ctx);
      if (id) {
        const e = store.get("Event", id);
        if (!e || e.deletedAt) return null;
        if (!canSee(u, e)) throw fail(EVENT_ERRORS.wrongEvent);
        return e;
      }
      if (!meet) return null;
      return store.list("Event", (e) => e.meet === meet && canSee(u, e))[0] ?? null;
    },
    getEventsCalendar: (_, ctx) => {
      const u = me(ctx);
      const shown = new Set(store.list("Calendar", (c) => c.user === u.id && c.selected).map((c) => c.id));
      return store.list("CalendarItem", (i) => shown.has(i.calendar));
    },
    getEventsTasks: (_, ctx) => {
      const u = me(ctx);
      return store.list("Task", (t) => !t.deletedAt && !!t.deadline && !!t.project && visible(u, t)).map((t) => ({
        title: t.name, description: null, start: t.deadline, end: t.deadline, location: t.id, calendar: TASKS_CALENDAR, project: t.project,
      }));
    },
  };

  const Mutation: Record<string, Root> = {
    setEvent: (a, ctx) => {
      const u = me(ctx);
      if (a.id && store.get("Event", a.id)) throw fail(EVENT_ERRORS.idTaken);
      const invited = uniq(a.invited ?? []);
      checkInvitees(u, invited);
      checkRoom(u, a.meeting);
      const at = now();
      return publish("Event", store.insert("Event", {
        id: a.id ?? undefined, title: a.title, description: a.description, startDate: a.startDate, endDate: a.endDate,
        type: a.type, recurring: a.recurring, usersInvited: invited, usersAccepted: [], usersRejected: [],
        guests: a.guests ?? [], meet: a.meeting ?? null, author: u.id, team: u.team, createdAt: at, updatedAt: at, deletedAt: null,
      }));
    },
    ediEvent: (a, ctx) => {
      const u = me(ctx);
      const e = event(u, a.id);
      const isAuthor = e.author === u.id;
      const before: Record<string, string[]> = {
        usersInvited: e.usersInvited ?? [], usersAccepted: e.usersAccepted ?? [], usersRejected: e.usersRejected ?? [],
      };
      const claimed: Record<string, string[]> = {
        usersInvited: a.invited !== undefined ? uniq(a.invited ?? []) : before.usersInvited,
        usersAccepted: a.accepted !== undefined ? uniq(a.accepted ?? []) : before.usersAccepted,
        usersRejected: a.rejected !== undefined ? uniq(a.rejected ?? []) : before.usersRejected,
      };
      // The lists are merged into the stored ones, never copied: each member answers only for themselves, so two
      // people answering at once from lists read before either answer both keep their answers. Anyone else keeps
      // their stored answer; someone new is invited; the author alone takes people off.
      const people = uniq([...Object.values(before).flat(), ...Object.values(claimed).flat()]);
      const added: string[] = [];
      const placed = new Map<string, Reply>();
      for (const id of people) {
        const was = replyOf(before, id), is = replyOf(claimed, id);
        if (id === u.id) placed.set(id, is);
        else if (was === null) {
          placed.set(id, is === null ? null : "invited");
          if (is !== null) added.push(id);
        } else placed.set(id, is === null && isAuthor ? null : was);
      }
      checkInvitees(u, added);
      const after: Record<string, string[]> = {};
      // Those who stay keep their place in the list; those who join come last.
      for (const [reply, field] of LISTS) after[field] = uniq([...before[field], ...people]).filter((id) => placed.get(id) === reply);

      const f = given(a, ["id", "invited", "accepted", "rejected", "meeting"]);
      if (a.meeting !== undefined) f.meet = a.meeting;
      const changed = Object.keys(f).filter((k) => !unchanged(k, f[k], e[k]));
      if (changed.length && !isAuthor && !after.usersAccepted.includes(u.id)) throw fail(EVENT_ERRORS.notEditor);
      if (changed.includes("meet")) checkRoom(u, f.meet);
      Object.assign(f, after);

      // Someone taken off the event (or leaving it) learns only that it is gone from their calendar.
      const gone = eventPeople(e).filter((id) => !eventPeople({ ...e, ...after }).includes(id));
      if (gone.length) publish("Event", { id: e.id, deletedAt: now() }, gone);
      return change("Event", e.id, f);
    },
    delEvent: ({ id }, ctx) => {
      const u = me(ctx);
      const e = event(u, id);
      if (e.author !== u.id) throw fail(EVENT_ERRORS.notAuthor);
      return change("Event", e.id, { deletedAt: now() });
    },
  };

  const Subscription: Record<string, Sub> = {
    subEvent: (_, ctx) => pubsub.iterate("subEvent", me(ctx).id),
  };

  return { Query, Mutation, Subscription };
}
