import { describe, expect, it } from "vitest";
import { CALENDAR_ERRORS, CONNECT_COOKIE, CONNECT_ERRORS, CONNECT_PATHS } from "./calendars.ts";
import { SEED } from "./seed.ts";
import { gql, Jar, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;

const ACCOUNTS = "query GetCalendarAccounts { getCalendarAccounts { id email picture feature type active } }";
const CALENDARS = "query GetCalendars { getCalendars { id synced { id } selected googleid summary description backgroundColor } }";
const ITEMS = "query GetEventsCalendar { getEventsCalendar { title start end location calendar } }";
const SYNC_FEATURE = `mutation SyncFeatureCalendar($sync: ID, $feature: String!, $active: Boolean!) {
  syncFeatureCalendar(sync: $sync, feature: $feature, active: $active) { id email picture feature type active }
}`;
const SELECT = `mutation SelectCalendar($googleid: String!, $selected: Boolean!) {
  selectCalendar(googleid: $googleid, selected: $selected) { id selected googleid summary synced { id } description backgroundColor }
}`;
const REMOVE = "mutation RemoveCalendarAccount($account: ID!) { removeCalendarAccount(account: $account) { id email picture } }";

const state = (fields: Record<string, unknown>) => encodeURIComponent(Buffer.from(JSON.stringify(fields)).toString("base64"));

async function get(path: string, jar: Jar | null) {
  const res = await fetch(path.startsWith("http") ? path : s.base + path, { redirect: "manual", headers: jar?.header() ? { cookie: jar.header() } : {} });
  jar?.take(res);
  return res;
}

/** Starts the connection as the jar's session and returns the consent page's address. */
async function start(jar: Jar | null, fields: Record<string, unknown> = { authType: "calendar", redirectUri: `${s.base}/overview` }) {
  return get(`/api/oauth/google/start?state=${state(fields)}`, jar);
}

/** The whole connection, as the browser goes through it. */
async function connect(jar: Jar, email = "dana@gmail.com") {
  const consent = new URL((await start(jar)).headers.get("location")!);
  const page = await (await get(consent.pathname + consent.search, jar)).text();
  const code = page.match(/name="code" value="([^"]+)"/)![1];
  return get(`${CONNECT_PATHS.callback}?state=${consent.searchParams.get("state")}&code=${code}&email=${encodeURIComponent(email)}`, jar);
}

describe("calendar connection", () => {
  it("sends the browser to the consent page with a random state bound to it, then back with the new account", async () => {
    const jar = await signedIn(s.base);
    const first = await start(jar);
    expect(first.status).toBe(302);
    const consent = new URL(first.headers.get("location")!);
    expect(consent.origin + consent.pathname).toBe(s.base + CONNECT_PATHS.authorize);
    const nonce = consent.searchParams.get("state")!;
    expect(nonce).toMatch(/^[0-9a-f]{48}$/);
    expect(jar.get(CONNECT_COOKIE)).toBe(nonce);
    expect(jar.cookies.get(CONNECT_COOKIE)!.httpOnly).toBe(true);

    const back = await connect(jar);
    expect(back.status).toBe(302);
    const to = new URL(back.headers.get("location")!);
    expect(to.origin + to.pathname).toBe(`${s.base}/overview`);
    const accounts = (await gql(s.base, jar, ACCOUNTS)).body.data.getCalendarAccounts;
    expect(accounts).toEqual([expect.objectContaining({ id: to.searchParams.get("calendar"), type: "google", email: "dana@gmail.com", active: true })]);
    const calendars = (await gql(s.base, jar, CALENDARS)).body.data.getCalendars;
    expect(calendars.map((c: { summary: string; selected: boolean }) => [c.summary, c.selected])).toEqual([["dana@gmail.com", true], ["Work", true], ["Holidays", false]]);
    expect(calendars.every((c: { synced: { id: string } }) => c.synced.id === accounts[0].id)).toBe(true);
    // The selected calendars' events feed the drawer.
    const titles = (await gql(s.base, jar, ITEMS)).body.data.getEventsCalendar.map((i: { title: string }) => i.title);
    expect(titles.sort()).toEqual(["Client call", "Dentist appointment", "Flight to Lisbon", "Yoga class"]);
    // The same account again is the same account.
    await connect(jar);
    expect((await gql(s.base, jar, ACCOUNTS)).body.data.getCalendarAccounts).toHaveLength(1);
  });

  it("takes the user from the session, whatever the state says, and returns only to this product's pages", async () => {
    const jar = await signedIn(s.base);
    const other = await start(jar, { authType: "calendar", redirectUri: `${s.base}/overview`, userId: U.alex });
    expect(new URL(other.headers.get("location")!).searchParams.get("error")).toBe(CONNECT_ERRORS.otherUser);

    const signedOut = await start(null);
    expect(new URL(signedOut.headers.get("location")!).searchParams.get("error")).toBe(CONNECT_ERRORS.signedOut);

    for (const redirectUri of ["https://evil.example/overview", "http://127.0.0.1.evil.example/", undefined]) {
      const res = await start(jar, { authType: "calendar", redirectUri });
      expect(res.status).toBe(400);
      expect(res.headers.get("location")).toBeNull();
    }
    expect(s.store.list("CalendarConnection")).toHaveLength(0);
  });

  // [what, how the return is made from a started connection]
  it.each([
    ["a forged state", async (_jar: Jar, nonce: string, code: string) => get(`${CONNECT_PATHS.callback}?state=${"f".repeat(48)}&code=${code}&email=x@gmail.com`, _jar).then((r) => [r, nonce] as const)],
    ["a state returned by another browser of the same user", async (_jar: Jar, nonce: string, code: string) => {
      const elsewhere = await signedIn(s.base);
      return [await get(`${CONNECT_PATHS.callback}?state=${nonce}&code=${code}&email=x@gmail.com`, elsewhere), nonce] as const;
    }],
    ["the browser's own state under another user's session", async (jar: Jar, nonce: string, code: string) => {
      const alex = await signedIn(s.base, "alex@tessarune.test");
      alex.cookies.set(CONNECT_COOKIE, jar.cookies.get(CONNECT_COOKIE)!);
      return [await get(`${CONNECT_PATHS.callback}?state=${nonce}&code=${code}&email=x@gmail.com`, alex), nonce] as const;
    }],
    ["a state used twice", async (jar: Jar, nonce: string, code: string) => {
      const saved = jar.cookies.get(CONNECT_COOKIE)!;
      await get(`${CONNECT_PATHS.callback}?state=${nonce}&code=${code}&email=x@gmail.com`, jar);
      s.store.table("CalendarAccount").clear();
      jar.cookies.set(CONNECT_COOKIE, saved);
      return [await get(`${CONNECT_PATHS.callback}?state=${nonce}&code=${code}&email=x@gmail.com`, jar), nonce] as const;
    }],
  ])("refuses %s and stores nothing", async (_what, returnWith) => {
    const jar = await signedIn(s.base);
    const consent = new URL((await start(jar)).headers.get("location")!);
    const nonce = consent.searchParams.get("state")!;
    const code = (await (await get(consent.pathname + consent.search, jar)).text()).match(/name="code" value="([^"]+)"/)![1];
    const [res] = await returnWith(jar, nonce, code);
    expect(res.status).toBe(400);
    expect(res.headers.get("location")).toBeNull();
    expect(await res.text()).toContain(CONNECT_ERRORS.badState);
    expect(s.store.list("CalendarAccount")).toEqual([]);
  });

  it("returns with an error when access is denied or the code is wrong", async () => {
    const jar = await signedIn(s.base);
    for (const query of ["error=access_denied", "code=wrong"]) {
      const consent = new URL((await start(jar)).headers.get("location")!);
      const back = await get(`${CONNECT_PATHS.callback}?state=${consent.searchParams.get("state")}&${query}&email=x@gmail.com`, jar);
      expect(new URL(back.headers.get("location")!).searchParams.get("error")).toBe(CONNECT_ERRORS.denied);
    }
    expect(s.store.list("CalendarAccount")).toEqual([]);
  });
});

describe("calendar accounts", () => {
  it("a feature calendar is made once and switched after", async () => {
    const jar = await signedIn(s.base);
    const made = (await gql(s.base, jar, SYNC_FEATURE, { feature: "tasks", active: false })).body.data.syncFeatureCalendar;
    expect(made).toMatchObject({ type: "feature", feature: "tasks", active: false });
    const again = (await gql(s.base, jar, SYNC_FEATURE, { feature: "tasks", active: true })).body.data.syncFeatureCalendar;
    expect(again).toMatchObject({ id: made.id, active: true });
    const switched = (await gql(s.base, jar, SYNC_FEATURE, { sync: made.id, feature: "tasks", active: false })).body.data.syncFeatureCalendar;
    expect(switched).toMatchObject({ id: made.id, active: false });
    expect((await gql(s.base, await signedIn(s.base, "alex@tessarune.test"), ACCOUNTS)).body.data.getCalendarAccounts).toEqual([]);
  });

  it("selects a calendar by its record's id and removes an account with its calendars and events", async () => {
    const jar = await signedIn(s.base);
    await connect(jar);
    const [, , holidays] = (await gql(s.base, jar, CALENDARS)).body.data.getCalendars;
    const selected = (await gql(s.base, jar, SELECT, { googleid: holidays.id, selected: true })).body.data.selectCalendar;
    expect(selected).toMatchObject({ id: holidays.id, selected: true });
    expect((await gql(s.base, jar, ITEMS)).body.data.getEventsCalendar.map((i: { title: string }) => i.title)).toContain("Company holiday");

    const [account] = (await gql(s.base, jar, ACCOUNTS)).body.data.getCalendarAccounts;
    expect((await gql(s.base, jar, REMOVE, { account: account.id })).body.data.removeCalendarAccount.id).toBe(account.id);
    expect((await gql(s.base, jar, CALENDARS)).body.data.getCalendars).toEqual([]);
    expect((await gql(s.base, jar, ITEMS)).body.data.getEventsCalendar).toEqual([]);
    expect(s.store.list("CalendarItem")).toEqual([]);
  });

  it.each([
    ["removing another user's account", REMOVE, (account: string) => ({ account }), CALENDAR_ERRORS.wrongAccount],
    ["switching another user's feature account", SYNC_FEATURE, (sync: string) => ({ sync, feature: "tasks", active: true }), CALENDAR_ERRORS.wrongAccount],
    ["selecting another user's calendar", SELECT, (_: string, calendar: string) => ({ googleid: calendar, selected: false }), CALENDAR_ERRORS.wrongCalendar],
    ["an unknown feature", SYNC_FEATURE, () => ({ feature: "mail", active: true }), CALENDAR_ERRORS.wrongFeature],
  ] as const)("refuses %s", async (_what, query, variables, error) => {
    const demo = await signedIn(s.base);
    await connect(demo);
    const account = s.store.list("CalendarAccount")[0].id;
    const calendar = s.store.list("Calendar")[0].id;
    const feature = (await gql(s.base, demo, SYNC_FEATURE, { feature: "tasks", active: true })).body.data.syncFeatureCalendar.id;
    const before = JSON.stringify([s.store.list("CalendarAccount"), s.store.list("Calendar")]);
    const alex = await signedIn(s.base, "alex@tessarune.test");
    const r = await gql(s.base, alex, query, variables(query === SYNC_FEATURE ? feature : account, calendar));
    expect(r.body.errors.map((e: { message: string }) => e.message)).toEqual([error]);
    expect(JSON.stringify([s.store.list("CalendarAccount"), s.store.list("Calendar")])).toBe(before);
  });
});
