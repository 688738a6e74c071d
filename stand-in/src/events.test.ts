import { describe, expect, it } from "vitest";
import { EVENT_ERRORS } from "./events.ts";
import { SEED } from "./seed.ts";
import type { Rec } from "./store.ts";
import { gql, pushesOf, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;

const EVENT = "id title startDate endDate type recurring meet { id } author { id } usersInvited { id } usersAccepted { id } usersRejected { id } deletedAt";
const GET_EVENTS = `query GetEvents($limit: Int, $offset: Int, $startDate: DateTime, $endDate: DateTime) {
  getEvents(limit: $limit, offset: $offset, startDate: $startDate, endDate: $endDate) { ${EVENT} }
}`;
const GET_EVENT = `query GetEvent($id: ID, $meet: ID) { getEvent(id: $id, meet: $meet) { ${EVENT} } }`;
const GET_TASK_ITEMS = "query GetEventsTasks { getEventsTasks { title start end location calendar project { id } } }";
const GET_CALENDAR_ITEMS = "query GetEventsCalendar { getEventsCalendar { title start end location calendar } }";
const SET_EVENT = `mutation SetEvent($id: ID, $title: String!, $description: String!, $startDate: DateTime!, $endDate: DateTime!, $type: String!,
  $recurring: String!, $invited: [ID], $guests: [String], $meeting: ID) {
  setEvent(id: $id, title: $title, description: $description, startDate: $startDate, endDate: $endDate, type: $type, recurring: $recurring,
    invited: $invited, guests: $guests, meeting: $meeting) { ${EVENT} }
}`;
const EDI_EVENT = `mutation EdiEvent($id: ID!, $title: String, $startDate: DateTime, $invited: [ID], $accepted: [ID], $rejected: [ID], $meeting: ID) {
  ediEvent(id: $id, title: $title, startDate: $startDate, invited: $invited, accepted: $accepted, rejected: $rejected, meeting: $meeting) { ${EVENT} }
}`;
const DEL_EVENT = "mutation DelEvent($id: ID!) { delEvent(id: $id) { id deletedAt } }";

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test", priya: "priya@tessarune.test" } as const;
type Who = keyof typeof EMAILS;

async function as(who: Who, query: string, variables?: Record<string, unknown>) {
  const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}
const eventNamed = (title: string) => s.store.list("Event", (e) => e.title === title)[0]!;
const titles = (xs: { title: string }[]) => xs.map((x) => x.title);
const ids = (xs: { id: string }[] | null) => (xs ?? []).map((x) => x.id).sort();
const DAY = 86_400_000;
const iso = (ms: number) => new Date(ms).toISOString();

/** An event of the demo team made for a test: Alex's, Sam invited, Priya accepted. */
function putEvent(fields: Partial<Rec> = {}): Rec {
  return s.store.put("Event", {
    title: "Test event", description: "", startDate: iso(Date.now() + DAY), endDate: iso(Date.now() + DAY + 3_600_000), type: "Event",
    recurring: "", meet: null, author: U.alex, usersInvited: [U.sam], usersAccepted: [U.priya], usersRejected: [], team: SEED.team,
    createdAt: iso(Date.now()), deletedAt: null, ...fields,
  });
}

const eventPushes = (userId: string) => pushesOf(s.pubsub, "subEvent", userId);

describe("event lists", () => {
  it("hold only the events that name the caller, within the caller's team, without deleted ones", async () => {
    putEvent({ title: "Deleted", usersAccepted: [U.demo], deletedAt: iso(Date.now()) });
    putEvent({ title: "Other team", usersAccepted: [U.demo], team: SEED.secondTeam });
    const demo = (await as("demo", GET_EVENTS)).data.getEvents;
    expect(titles(demo).sort()).toEqual(["Design review", "Launch planning", "Morning planning", "Roadmap walkthrough", "Sprint retro", "Weekly sync"]);
    // Named only among those who declined: still the caller's.
    expect(titles((await as("priya", GET_EVENTS)).data.getEvents)).toContain("Campaign review");
    expect(titles((await as("alex", GET_EVENTS)).data.getEvents)).not.toContain("Campaign review");

    const anonymous = await gql(s.base, null, GET_EVENTS);
    expect(anonymous.body.errors[0].message).toBe("No access token");
  });

  it("keep what overlaps the window, series that began before it, and page in start order", async () => {
    const from = Date.now() + 40 * DAY;
    const window = { startDate: iso(from), endDate: iso(from + 30 * DAY) };
    putEvent({ title: "Ends inside", usersAccepted: [U.demo], startDate: iso(from - DAY), endDate: iso(from + 3_600_000) });
    putEvent({ title: "Ends before", usersAccepted: [U.demo], startDate: iso(from - DAY), endDate: iso(from - 1) });
    putEvent({ title: "After", usersAccepted: [U.demo], startDate: iso(from + 31 * DAY), endDate: iso(from + 32 * DAY) });
    const listed = titles((await as("demo", GET_EVENTS, window)).data.getEvents);
    // The weekly and the daily series repeat into the window; the one-off events of the next days do not reach it.
    expect(listed).toEqual(["Morning planning", "Weekly sync", "Ends inside"]);

    const first = (await as("demo", GET_EVENTS, { limit: 2, offset: 0 })).data.getEvents;
    const next = (await as("demo", GET_EVENTS, { limit: 2, offset: 2 })).data.getEvents;
    expect([...titles(first), ...titles(next)]).toEqual(["Morning planning", "Sprint retro", "Weekly sync", "Design review"]);
  });

  it("reads one event by id or by its meeting room, for the people on it only", async () => {
    const weekly = eventNamed("Weekly sync");
    expect((await as("sam", GET_EVENT, { id: weekly.id })).data.getEvent.title).toBe("Weekly sync");
    expect((await as("demo", GET_EVENT, { meet: SEED.meetingroom })).data.getEvent.id).toBe(weekly.id);
    expect((await as("demo", GET_EVENT, { id: "f".repeat(24) })).data.getEvent).toBeNull();

    const campaign = eventNamed("Campaign review");
    expect((await as("demo", GET_EVENT, { id: campaign.id })).errors).toEqual([EVENT_ERRORS.wrongEvent]);
    s.store.put("Event", { id: weekly.id, usersInvited: [U.sam] });
    expect((await as("alex", GET_EVENT, { meet: SEED.meetingroom })).data.getEvent).toBeNull();
  });

  it("lists the deadlines of tasks in the caller's spaces and the items of the caller's shown calendars", async () => {
    const own = s.store.put("Task", { name: "Renew the passport", project: SEED.spaces.personal, deadline: iso(Date.now() + DAY), deletedAt: null });
    s.store.put("Task", { name: "Deleted", project: SEED.spaces.personal, deadline: iso(Date.now() + DAY), deletedAt: iso(Date.now()) });
    const withDeadline = (who: string) =>
      s.store.list("Task", (t) => !!t.deadline && !t.deletedAt && s.store.get("Project", t.project)!.users.includes(who)).map((t) => t.id).sort();
    const items = (await as("demo", GET_TASK_ITEMS)).data.getEventsTasks;
    expect(items.map((i: Rec) => i.location).sort()).toEqual(withDeadline(U.demo));
    expect(items.find((i: Rec) => i.location === own.id)).toMatchObject({ title: "Renew the passport", calendar: "tasks", project: { id: SEED.spaces.personal } });
    const alex = (await as("alex", GET_TASK_ITEMS)).data.getEventsTasks.map((i: Rec) => i.location).sort();
    expect(alex).toEqual(withDeadline(U.alex));
    expect(alex).not.toContain(own.id);

    s.store.put("Calendar", { id: "cal-shown", user: U.demo, selected: true });
    s.store.put("Calendar", { id: "cal-hidden", user: U.demo, selected: false });
    s.store.put("CalendarItem", { title: "Dentist", start: iso(Date.now()), end: iso(Date.now() + DAY), calendar: "cal-shown" });
    s.store.put("CalendarItem", { title: "Hidden", start: iso(Date.now()), end: iso(Date.now() + DAY), calendar: "cal-hidden" });
    expect(titles((await as("demo", GET_CALENDAR_ITEMS)).data.getEventsCalendar)).toEqual(["Dentist"]);
    expect((await as("alex", GET_CALENDAR_ITEMS)).data.getEventsCalendar).toEqual([]);
  });
});

describe("event changes", () => {
  const base = { title: "Planning", description: "", startDate: iso(Date.now() + DAY), endDate: iso(Date.now() + DAY + 3_600_000), type: "Meeting", recurring: "Weekly" };

  it("a new event keeps its client id, is the caller's and reaches the people on it", async () => {
    const sam = eventPushes(U.sam);
    const priya = eventPushes(U.priya);
    const id = "a".repeat(24);
    const made = (await as("demo", SET_EVENT, { ...base, id, invited: [U.demo, U.sam], meeting: SEED.meetingroom })).data.setEvent;
    expect(made).toMatchObject({ id, author: { id: U.demo }, meet: { id: SEED.meetingroom }, recurring: "Weekly" });
    expect(ids(made.usersInvited)).toEqual([U.demo, U.sam].sort());
    expect(s.store.get("Event", id)?.team).toBe(SEED.team);
    expect((await sam()).map((e) => e.id)).toEqual([id]);
    expect(await priya()).toEqual([]);
  });

  it("an invited member answers, and an accepted one may change the event", async () => {
    const e = putEvent();
    const accepted = (await as("sam", EDI_EVENT, { id: e.id, invited: [], accepted: [U.priya, U.sam], rejected: [] })).data.ediEvent;
    expect(ids(accepted.usersAccepted)).toEqual([U.priya, U.sam].sort());
    const renamed = (await as("sam", EDI_EVENT, { id: e.id, title: "Renamed", accepted: [U.priya, U.sam] })).data.ediEvent;
    expect(renamed.title).toBe("Renamed");
    // Sending the stored values back is no change, so a member who has not accepted may still answer.
    const other = putEvent();
    const declined = await as("sam", EDI_EVENT, { id: other.id, title: other.title, startDate: other.startDate, invited: [], rejected: [U.sam] });
    expect(declined.errors).toEqual([]);
    expect(ids(declined.data.ediEvent.usersRejected)).toEqual([U.sam]);
  });

  it("two members answering at once from the same lists both keep their answers", async () => {
    const e = putEvent({ usersInvited: [U.sam, U.demo] });
    // Both read the event before either answered; each sends the whole lists with only their own move.
    await Promise.all([
      as("sam", EDI_EVENT, { id: e.id, invited: [U.demo], accepted: [U.priya, U.sam], rejected: [] }),
      as("demo", EDI_EVENT, { id: e.id, invited: [U.sam], accepted: [U.priya], rejected: [U.demo] }),
    ]);
    const stored = s.store.get("Event", e.id)!;
    expect([stored.usersInvited, stored.usersAccepted, stored.usersRejected]).toEqual([[], [U.priya, U.sam], [U.demo]]);
  });

  // `e` is a fresh event: Alex's, Sam invited, Priya accepted. [what, who, variables, the stored lists after]
  it.each([
    ["someone accepting on another's behalf moves only themselves", "priya", { invited: [], accepted: [U.priya, U.sam] }, [[U.sam], [U.priya], []]],
    ["the author's lists cannot decline for a member", "alex", { accepted: [], rejected: [U.priya] }, [[U.sam], [U.priya], []]],
    ["a member's lists without the others take no one off", "priya", { invited: [], accepted: [U.priya] }, [[U.sam], [U.priya], []]],
    ["the author takes someone off by leaving them out", "alex", { invited: [], accepted: [U.priya] }, [[], [U.priya], []]],
    ["someone new is invited, whatever list names them", "priya", { accepted: [U.priya, U.demo] }, [[U.sam, U.demo], [U.priya], []]],
    ["a member leaves by naming themselves nowhere", "priya", { invited: [U.sam], accepted: [], rejected: [] }, [[U.sam], [], []]],
  ] as const)("%s", async (_what, who, lists, [invited, accepted, rejected]) => {
    const e = putEvent();
    const r = await as(who, EDI_EVENT, { id: e.id, ...lists });
    expect(r.errors).toEqual([]);
    const stored = s.store.get("Event", e.id)!;
    expect([stored.usersInvited, stored.usersAccepted, stored.usersRejected]).toEqual([invited, accepted, rejected]);
  });

  it("a member who leaves, and one the author takes off, learn only that the event is gone", async () => {
    const e = putEvent({ usersInvited: [U.sam, U.demo] });
    const sam = eventPushes(U.sam);
    const priya = eventPushes(U.priya);
    const demo = eventPushes(U.demo);
    await as("sam", EDI_EVENT, { id: e.id, invited: [U.demo], accepted: [U.priya], rejected: [] });
    const left = await sam();
    expect(left).toHaveLength(1);
    expect(left[0]).toEqual({ id: e.id, deletedAt: expect.any(String) });
    expect((await priya()).map((x) => x.usersInvited)).toEqual([[U.demo]]);

    await as("alex", EDI_EVENT, { id: e.id, title: "Without Dana", invited: [], accepted: [U.priya], rejected: [] });
    const pushed = await demo();
    expect(pushed.at(-1)).toEqual({ id: e.id, deletedAt: expect.any(String) });
    expect(pushed.some((x) => x.title === "Without Dana")).toBe(false);
  });

  it("the author deletes an event for everyone", async () => {
    const e = putEvent();
    const sam = eventPushes(U.sam);
    expect((await as("alex", DEL_EVENT, { id: e.id })).data.delEvent.deletedAt).toBeTruthy();
    expect((await sam()).map((x) => [x.id, !!x.deletedAt])).toEqual([[e.id, true]]);
    expect(titles((await as("sam", GET_EVENTS)).data.getEvents)).not.toContain("Test event");
  });

  const otherRoom = () => s.store.put("Meetingroom", { id: "b".repeat(24), name: "Labs room", team: SEED.secondTeam }).id;
  // `e` is a fresh event: Alex's, Sam invited, Priya accepted.
  it.each([
    ["creating with a taken id", "demo", SET_EVENT, (e: Rec) => ({ ...base, id: e.id }), EVENT_ERRORS.idTaken],
    ["inviting someone outside the team", "demo", SET_EVENT, () => ({ ...base, invited: [U.invited] }), EVENT_ERRORS.wrongUser],
    ["creating with another team's room", "demo", SET_EVENT, () => ({ ...base, meeting: otherRoom() }), EVENT_ERRORS.wrongRoom],
    ["changing an event that does not name the caller", "demo", EDI_EVENT, (e: Rec) => ({ id: e.id, accepted: [U.priya, U.demo] }), EVENT_ERRORS.wrongEvent],
    ["changing an event of another team", "sam", EDI_EVENT, (e: Rec) => (s.store.put("Event", { id: e.id, team: SEED.secondTeam }), { id: e.id, title: "x" }), EVENT_ERRORS.wrongEvent],
    ["changing a deleted event", "alex", EDI_EVENT, (e: Rec) => (s.store.put("Event", { id: e.id, deletedAt: iso(Date.now()) }), { id: e.id, title: "x" }), EVENT_ERRORS.wrongEvent],
    ["changing the details without having accepted", "sam", EDI_EVENT, (e: Rec) => ({ id: e.id, title: "Mine now" }), EVENT_ERRORS.notEditor],
    ["inviting someone outside the team", "alex", EDI_EVENT, (e: Rec) => ({ id: e.id, invited: [U.sam, U.invited] }), EVENT_ERRORS.wrongUser],
    ["moving the event to another team's room", "alex", EDI_EVENT, (e: Rec) => ({ id: e.id, meeting: otherRoom() }), EVENT_ERRORS.wrongRoom],
    ["deleting without being the author", "priya", DEL_EVENT, (e: Rec) => ({ id: e.id }), EVENT_ERRORS.notAuthor],
    ["deleting an event that does not name the caller", "demo", DEL_EVENT, (e: Rec) => ({ id: e.id }), EVENT_ERRORS.wrongEvent],
  ] as const)("refuses %s", async (_what, who, query, variables, error) => {
    const e = putEvent();
    const vars = variables(e);
    const before = JSON.stringify(s.store.list("Event"));
    const r = await as(who, query, vars);
    expect(r.errors).toEqual([error]);
    expect(JSON.stringify(s.store.list("Event"))).toBe(before);
  });
});
