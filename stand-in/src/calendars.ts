import type http from "node:http";
import { randomBytes } from "node:crypto";
import { GraphQLError } from "graphql";
import type { Ctx } from "./access.ts";
import { CONNECT_TTL_MS, html, ownPage, pendingConnections, redirectBack, RETURN_ERROR, sameText, sendPage, type ConnectRequest } from "./connect.ts";
import type { OAuthState } from "./oauth.ts";
import { now, type Rec, type Store } from "./store.ts";
import type { Root } from "./domain.ts";


export const CALENDAR_ERRORS = {
  wrongAccount: "Wrong calendar account",
  wrongCalendar: "Wrong calendar",
  wrongFeature: "Unknown feature",
} as const;

const FEATURES = new Set(["tasks", "meetings"]);

/**
 * Calendar accounts and calendars of the signed-in user. Accounts (`CalendarAccount`): `type` "google" or
 * "feature"; calendars (`Calendar`) hang off an account (`synced`) and their items (`CalendarItem`) off a calendar.
 */
export function calendarRoots({ store, me }: { store: Store; me: (ctx: Ctx) => Rec }) {
  const fail = (text: string) => new GraphQLError(text);
  const ownAccount = (u: Rec, id: unknown) => {
    const a = typeof id === "string" ? store.get("CalendarAccount", id) : undefined;
    if (!a || a.user !== u.id) throw fail(CALENDAR_ERRORS.wrongAccount);
    return a;
  };

  const Query: Record<string, Root> = {
    getCalendars: (_, ctx) => {
      const u = me(ctx);
      return store.list("Calendar", (c) => c.user === u.id);
    },
    getCalendarAccounts: (_, ctx) => {
      const u = me(ctx);
      return store.list("CalendarAccount", (a) => a.user === u.id);
    },
  };

  const Mutation: Record<string, Root> = {
    syncFeatureCalendar: ({ sync, feature, active }, ctx) => {
      const u = me(ctx);
      if (!FEATURES.has(feature)) throw fail(CALENDAR_ERRORS.wrongFeature);
      if (sync) {
        const a = ownAccount(u, sync);
        if (a.type !== "feature") throw fail(CALENDAR_ERRORS.wrongAccount);
        return store.put("CalendarAccount", { id: a.id, feature, active });
      }
      // One account per feature: a second creation is the first one switched.
      const held = store.list("CalendarAccount", (a) => a.user === u.id && a.type === "feature" && a.feature === feature)[0];
      return store.put("CalendarAccount", {
        ...(held ? { id: held.id } : { user: u.id, type: "feature", email: null, picture: null, createdAt: now() }),
        feature,
        active,
      });
    },
    selectCalendar: ({ googleid, selected }, ctx) => {
      const u = me(ctx);
      const c = store.list("Calendar", (c) => c.user === u.id && (c.id === googleid || c.googleid === googleid))[0];
      if (!c) throw fail(CALENDAR_ERRORS.wrongCalendar);
      return store.put("Calendar", { id: c.id, selected });
    },
    removeCalendarAccount: ({ account }, ctx) => {
      const u = me(ctx);
      const a = ownAccount(u, account);
      const calendars = store.list("Calendar", (c) => c.synced === a.id);
      const gone = new Set(calendars.map((c) => c.id));
      for (const [id, item] of store.table("CalendarItem")) if (gone.has(item.calendar)) store.table("CalendarItem").delete(id);
      for (const c of calendars) store.table("Calendar").delete(c.id);
      store.table("CalendarAccount").delete(a.id);
      return a;
    },
  };

  return { Query, Mutation };
}

// --- the connection of a Google account ---------------------------------------------------------------------------

/** Paths of the provider step the stand-in plays: the consent page and the return to the server. */
export const CONNECT_PATHS = { authorize: "/api/oauth/google/authorize", callback: "/api/oauth/google/callback" } as const;
/** The browser's half of a pending connection: without it a state names nothing. */
export const CONNECT_COOKIE = "calendar-connect";

export const CONNECT_ERRORS = {
  badReturn: RETURN_ERROR,
  signedOut: "Sign in before connecting a calendar",
  otherUser: "The connection was started for another user",
  badState: "This connection request is not valid or has expired",
  denied: "The calendar access was not granted",
  badEmail: "Enter the Google account's e-mail address",
} as const;

type Provided = { summary: string; description: string; color: string; selected: boolean; key: string };

/** The calendars the provider hands over for a new account, with a few events around today. */
function providerCalendars(email: string): { calendar: Provided; items: [string, number, number, number, number, string][] }[] {
  // [title, day offset, start hour, length in minutes, start minute, location]
  return [
    {
      calendar: { key: email, summary: email, description: "Primary calendar", color: "#039be5", selected: true },
      items: [
        ["Dentist appointment", 0, 9, 45, 0, "Clinic, 12 Main Street"],
        ["Yoga class", 1, 18, 60, 0, ""],
      ],
    },
    {
      calendar: { key: `work.${email}`, summary: "Work", description: "Meetings and trips", color: "#33b679", selected: true },
      items: [
        ["Client call", 0, 16, 30, 0, "https://meet.google.com/abc-defg-hij"],
        ["Flight to Lisbon", 3, 22, 240, 0, "Airport, terminal 2"],
      ],
    },
    {
      calendar: { key: `holidays.${email}`, summary: "Holidays", description: "Public holidays", color: "#f6bf26", selected: false },
      items: [["Company holiday", 7, 0, 24 * 60, 0, ""]],
    },
  ];
}

/** Stores the account of `email` for the user (again, when it was connected before) with its calendars. */
export function connectGoogleAccount(store: Store, userId: string, email: string): Rec {
  const held = store.list("CalendarAccount", (a) => a.user === userId && a.type === "google" && a.email === email)[0];
  if (held) return store.put("CalendarAccount", { id: held.id, active: true });
  const account = store.put("CalendarAccount", { user: userId, type: "google", email, picture: null, feature: null, active: true, createdAt: now() });
  const today = new Date();
  today.setHours(0, 0, 0, 0);
  for (const { calendar, items } of providerCalendars(email)) {
    const c = store.put("Calendar", {
      user: userId, synced: account.id, googleid: calendar.key, summary: calendar.summary, description: calendar.description,
      backgroundColor: calendar.color, selected: calendar.selected,
    });
    for (const [title, day, hour, minutes, minute, location] of items) {
      const start = new Date(today);
      start.setDate(start.getDate() + day);
      start.setHours(hour, minute);
      store.put("CalendarItem", {
        title, description: "", start: start.toISOString(), end: new Date(start.getTime() + minutes * 60_000).toISOString(),
        location, calendar: c.id,
      });
    }
  }
  return account;
}

/**
 * The connection of a Google calendar account, with the stand-in playing Google: the start checks the return
 * address and the session, and sends the browser to a local consent page with a random state that is bound to
 * the browser by a cookie; the return checks both before it stores anything.
 */
export function calendarConnection(store: Store) {
  type Pending = { id: string; user: string; redirectUri: string; code: string; expiresAt: number };
  const pending = () => store.table("CalendarConnection") as Map<string, Pending>;
  const connections = pendingConnections(pending, CONNECT_COOKIE, "/api/oauth/google");


  /** `api/oauth/google/start` with a state whose `authType` is "calendar". */
  function start({ res, secure, origin, auth }: ConnectRequest, state: OAuthState) {
    const target = ownPage(state.redirectUri, origin);
    // Only this product's own pages may be returned to: anything else would make the server an open redirect.
    if (!target) return sendPage(res, 400, "Calendar", `<p>${html(CONNECT_ERRORS.badReturn)}</p>`);
    if (!auth.ok) return redirectBack(res, target.toString(), { error: CONNECT_ERRORS.signedOut });
    // The user is the session's; a state naming someone else was not made by this session's page.
    const claimed = (state as { userId?: unknown }).userId;
    if (claimed !== undefined && claimed !== auth.userId) return redirectBack(res, target.toString(), { error: CONNECT_ERRORS.otherUser });

    const id = randomBytes(24).toString("hex");
    const entry: Pending = { id, user: auth.userId, redirectUri: target.toString(), code: randomBytes(16).toString("hex"), expiresAt: Date.now() + CONNECT_TTL_MS };
    store.put("CalendarConnection", entry);
    const consent = new URL(CONNECT_PATHS.authorize, origin);
    consent.searchParams.set("state", id);
    res.writeHead(302, { location: consent.toString(), "cache-control": "no-store", "set-cookie": [connections.cookie(id, secure)] });
    res.end();
  }


  // A refusal leaves the browser's pending connection alone: anyone can send a browser to a made-up return.
  const refuse = (res: http.ServerResponse) =>
    sendPage(res, 400, "Calendar", `<h1>Calendar</h1><p data-testid="connect-refused">${html(CONNECT_ERRORS.badState)}</p>`);

  /** The consent page, in place of Google's. */
  function authorize(r: ConnectRequest) {
    const entry = connections.check(r);
    if (!entry) return refuse(r.res);
    const user = store.get("User", entry.user);
    const suggested = `${String(user?.email ?? "user").split("@")[0]}@gmail.com`;
    sendPage(
      r.res,
      200,
      "Sign in with Google",
      `<h1>Google Calendar</h1>
<p>Tessarune wants to see the calendars of your Google account.</p>
<form method="get" action="${CONNECT_PATHS.callback}">
<input type="hidden" name="state" value="${html(entry.id)}">
<input type="hidden" name="code" value="${html(entry.code)}">
<p><label>Google account <input name="email" type="email" value="${html(suggested)}" data-testid="connect-email"></label></p>
<p><button type="submit" data-testid="connect-allow">Allow</button>
<button type="submit" name="error" value="access_denied" data-testid="connect-deny">Cancel</button></p>
</form>`,
    );
  }

  /** The provider's return: only a checked state stores anything, and is spent by it whatever the outcome. */
  function callback(r: ConnectRequest) {
    const entry = connections.check(r);
    if (!entry) return refuse(r.res);
    pending().delete(entry.id);
    const spent = [connections.cookie("", r.secure)];
    if (r.url.searchParams.get("error") || !sameText(r.url.searchParams.get("code") ?? "", entry.code)) {
      return redirectBack(r.res, entry.redirectUri, { error: CONNECT_ERRORS.denied }, spent);
    }
    const email = (r.url.searchParams.get("email") ?? "").trim().toLowerCase();
    if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) return redirectBack(r.res, entry.redirectUri, { error: CONNECT_ERRORS.badEmail }, spent);
    const account = connectGoogleAccount(store, entry.user, email);
    redirectBack(r.res, entry.redirectUri, { calendar: account.id }, spent);
  }

  return {
    start,
    /** Whether a path is the provider step. */
    handles: (pathname: string) => pathname === CONNECT_PATHS.authorize || pathname === CONNECT_PATHS.callback,
    handle: (r: ConnectRequest) => (r.url.pathname === CONNECT_PATHS.authorize ? authorize(r) : callback(r)),
  };
}
