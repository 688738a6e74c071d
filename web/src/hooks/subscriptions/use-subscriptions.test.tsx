import { ApolloClient, ApolloLink, InMemoryCache } from "@apollo/client";
import { ApolloProvider } from "@apollo/client/react";
import { act, render } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { Observable, type Subscriber } from "rxjs";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { typePolicies } from "../../utils/data-layer/cache-policies";
import { GET_PRIVATS } from "../../js/graphql/lists";
import { GET_PROJECTS } from "../../js/graphql/spaces";
import { GET_TEAM, GET_USER } from "../../js/graphql/workspace";
import { setNotificationFavicon } from "../../utils/unread";
import { useSubscriptions } from ".";
import { GET_TASKS } from "../../js/graphql/lists";
import { flushFrameWrites, HIDDEN_FLUSH_MS } from "../../utils/data-layer/live-batch";
import { task } from "../tasks/task-fixture";

// No canvas here: the badge's pictures are drawn empty.
vi.mock("../../utils/unread/badge-images", () => ({
  drawOverlay: () => ({ rgba: new Uint8ClampedArray(4), width: 1, height: 1 }),
  drawTray: () => ({ rgba: new Uint8ClampedArray(4), width: 1, height: 1 }),
}));

const TITLE = "Tessarune - All in one platform for your team and your work";
const [A, B, C] = ["5eed00000000000000000020", "5eed00000000000000000021", "5eed00000000000000000022"];

const space = (id: string, name: string, members: string[], position: number) => ({
  __typename: "Project",
  id,
  name,
  isPersonal: false,
  logo: null,
  color: null,
  position,
  updated: null,
  unread: 0,
  lastMessage: null,
  createdAt: null,
  deletedAt: null,
  users: members.map((m) => ({ __typename: "User", id: m, isAuth: true })),
});

function setup({
  team,
  user,
  cookie,
  route = "/overview",
  prepare,
}: {
  team: boolean;
  user: boolean;
  cookie: boolean;
  route?: string;
  prepare?: (cache: InMemoryCache) => void;
}) {
  if (cookie) document.cookie = "user=" + encodeURIComponent(JSON.stringify({ id: "u1" }));
  const opened: { name: string; variables: Record<string, unknown> }[] = [];
  const live = new Map<string, Subscriber<any>>();
  const link = new ApolloLink((operation) => {
    opened.push({ name: operation.operationName ?? "", variables: operation.variables });
    return new Observable((observer) => {
      live.set(operation.operationName ?? "", observer);
    });
  });
  const cache = new InMemoryCache({ typePolicies });
  prepare?.(cache);
  if (team) cache.writeQuery({ query: GET_TEAM, data: { getTeam: { __typename: "Team", id: "t1" } as any } });
  if (user) cache.writeQuery({ query: GET_USER, data: { getUser: { __typename: "User", id: "u1" } as any } });
  const client = new ApolloClient({ cache, link });
  const location = { pathname: "" };
  function Probe() {
    useSubscriptions();
    location.pathname = useLocation().pathname;
    return null;
  }
  const { unmount } = render(
    <ApolloProvider client={client}>
      <MemoryRouter initialEntries={[route]}>
        <Routes>
          <Route path="/:project/:category?" element={<Probe />} />
        </Routes>
      </MemoryRouter>
    </ApolloProvider>,
  );
  /** The server pushes `payload` on the subscription `operation`. */
  const push = async (operation: string, root: string, payload: object) => {
    await act(() => live.get(operation)!.next({ data: { [root]: payload } }));
    // The frame comes: what arrived is written.
    await act(() => flushFrameWrites(cache));
  };
  /** Pushes without letting the frame come. */
  const arrive = (operation: string, root: string, payload: object) => act(() => live.get(operation)!.next({ data: { [root]: payload } }));
  return { opened, push, arrive, cache, location, unmount };
}

const privats = (unread: number) => (cache: InMemoryCache) =>
  cache.writeQuery({
    query: GET_PRIVATS,
    data: { getPrivats: [{ __typename: "Privat", id: "c1", logo: null, name: "Sam", lastMessage: null, updated: null, unread, users: [] }] },
  });

describe("useSubscriptions", () => {
  afterEach(() => {
    document.cookie = "user=; expires=Thu, 01 Jan 1970 00:00:00 GMT";
  });

  it("opens the twelve in order, team-scoped ones with the current team's id", () => {
    const { opened } = setup({ team: true, user: true, cookie: true });
    expect(opened.map((o) => o.name)).toEqual([
      "SubMessage", "SubPrivat", "SubProject", "SubTask", "SubFile", "SubFolder", "SubDoc", "SubEvent", "SubTeam", "SubUser", "SubReaction", "SubGithubInstallation",
    ]);
    expect(opened.find((o) => o.name === "SubTask")!.variables).toEqual({ team: "t1" });
    expect(opened.find((o) => o.name === "SubTeam")!.variables).toEqual({ user: "u1" });
  });

  it("without a cached team or user, and without the cookie, only the unconditional ones open", () => {
    const { opened } = setup({ team: false, user: false, cookie: false });
    expect(opened.map((o) => o.name)).toEqual(["SubPrivat", "SubProject"]);
  });

  it("recounts the unread messages first 2000 ms after mounting", async () => {
    vi.useFakeTimers();
    try {
      document.title = "Before";
      setup({ team: true, user: true, cookie: true, prepare: privats(3) });
      await act(() => vi.advanceTimersByTimeAsync(1999));
      expect(document.title).toBe("Before");
      await act(() => vi.advanceTimersByTimeAsync(1));
      expect(document.title).toBe(`(3) ${TITLE}`);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("in the desktop program", () => {
  const badges: unknown[] = [];
  beforeEach(() => {
    badges.length = 0;
    (window as any).__TESSARUNE__ = {
      invoke: async (cmd: string, args: Record<string, unknown>) => {
        if (cmd === "window.set_badge_count") badges.push(args.count ?? "cleared");
        return cmd === "tray.get_by_id" || cmd === "app.default_window_icon" ? null : 1;
      },
      listen: async () => async () => undefined,
    };
  });
  afterEach(() => {
    delete (window as any).__TESSARUNE__;
  });

  it("the page with the dashboard's lists drives the badge and clears it when it goes (signing out); a page without them (a meeting window) leaves it alone", async () => {
    vi.useFakeTimers();
    try {
      const { unmount } = setup({ team: true, user: true, cookie: true, prepare: privats(3) });
      await act(() => vi.advanceTimersByTimeAsync(2000));
      expect(badges).toEqual([3]);
      expect(document.title).toBe(`(3) ${TITLE}`);
      unmount();
      await vi.advanceTimersByTimeAsync(0);
      expect(badges).toEqual([3, "cleared"]);
      expect(document.title).toBe(TITLE);
      // A meeting window's recount sees only its own small cache: its title changes, the badge does not.
      setNotificationFavicon(1);
      await vi.advanceTimersByTimeAsync(0);
      expect(document.title).toBe(`(1) ${TITLE}`);
      expect(badges).toEqual([3, "cleared"]);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("a space push while a space is shown", () => {
  const spaces = (cache: InMemoryCache) =>
    cache.writeQuery({ query: GET_PROJECTS, data: { getProjects: [space(A, "Shown", ["u1", "u2"], 1), space(B, "Next", ["u1"], 3), space(C, "First", ["u1"], 2)] as any } });

  it.each([
    ["removing the user from the shown space goes to the first space left, keeping the category", space(A, "Shown", ["u2"], 1), `/${C}/tasks`],
    ["a change that keeps the user changes nothing", space(A, "Renamed", ["u1"], 1), `/${A}/tasks`],
    ["removing the user from another space changes nothing", space(B, "Next", ["u2"], 3), `/${A}/tasks`],
  ])("%s", async (_label, pushed, path) => {
    const { push, location } = setup({ team: true, user: true, cookie: true, route: `/${A}/tasks`, prepare: spaces });
    await push("SubProject", "subProject", pushed);
    expect(location.pathname).toBe(path);
  });

  it("with no space left, goes to the overview", async () => {
    const { push, location } = setup({
      team: true,
      user: true,
      cookie: true,
      route: `/${A}/docs`,
      prepare: (cache) => cache.writeQuery({ query: GET_PROJECTS, data: { getProjects: [space(A, "Only", ["u1"], 1)] as any } }),
    });
    await push("SubProject", "subProject", space(A, "Only", ["u2"], 1));
    expect(location.pathname).toBe("/overview/docs");
  });
});

describe("pushes within one frame", () => {
  const STATE = { id: "s1", value: "To do", icon: 1 };
  const column = { project: "5eed00000000000000000020", stateProject: "s1", first: 10, skip: 0 };
  const tasks = (cache: InMemoryCache) =>
    cache.writeQuery({ query: GET_TASKS, variables: column, data: { getTasksNew: [task("t0", "Zero", STATE)] as any } });
  const names = (cache: InMemoryCache) => (cache.readQuery<{ getTasksNew: { name: string }[] }>({ query: GET_TASKS, variables: column })?.getTasksNew ?? []).map((t) => t.name);

  // The frame and the timer come only when a test lets them; the page's clock too, so a slow machine's writes
  // never run past the frame's write budget.
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("are written together when the frame comes, in arrival order, with one broadcast to a watching screen", async () => {
    const { arrive, cache } = setup({ team: true, user: true, cookie: true, prepare: tasks });
    const seen: string[][] = [];
    cache.watch({ query: GET_TASKS, variables: column, optimistic: true, callback: (diff) => seen.push(((diff.result as any)?.getTasksNew ?? []).map((t: any) => t.name)) });
    await arrive("SubTask", "subTask", task("t1", "One", STATE));
    await arrive("SubTask", "subTask", task("t2", "Two", STATE));
    await arrive("SubTask", "subTask", task("t1", "One renamed", STATE));
    // Nothing is written before the frame.
    expect(names(cache)).toEqual(["Zero"]);
    expect(seen).toEqual([]);
    await act(() => vi.advanceTimersToNextFrame());
    expect(names(cache)).toEqual(["Zero", "One renamed", "Two"]);
    expect(seen).toEqual([["Zero", "One renamed", "Two"]]);
  });

  it("reach the cache in a page that gets no frames (hidden) a moment later", async () => {
    const { arrive, cache } = setup({ team: true, user: true, cookie: true, prepare: tasks });
    // A hidden page: its frames never come.
    vi.spyOn(window, "requestAnimationFrame").mockImplementation(() => 0);
    await arrive("SubTask", "subTask", task("t1", "One", STATE));
    expect(names(cache)).toEqual(["Zero"]);
    await act(() => vi.advanceTimersByTime(HIDDEN_FLUSH_MS));
    expect(names(cache)).toEqual(["Zero", "One"]);
  });
});
