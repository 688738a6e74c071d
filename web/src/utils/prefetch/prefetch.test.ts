import { ApolloClient, ApolloLink, InMemoryCache, type Operation } from "@apollo/client";
import { Observable } from "rxjs";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { typePolicies } from "../data-layer/cache-policies";
import { boardGrouping, prefetchInitialData, routeChunkFor, topConversations } from ".";

const SPACE = "a".repeat(24);
const PERSONAL = "b".repeat(24);
type Call = { op: string; vars: Record<string, unknown>; at: number };

/** A record of the first root field's selection, every field null but the given ones. */
function blank(operation: Operation, given: Record<string, unknown>) {
  const defs = operation.query.definitions as any[];
  const fragments = Object.fromEntries(defs.filter((d) => d.kind === "FragmentDefinition").map((d) => [d.name.value, d]));
  const fields = (set: any): string[] =>
    set.selections.flatMap((s: any) => (s.kind === "Field" ? [s.name.value] : fields(s.kind === "FragmentSpread" ? fragments[s.name.value].selectionSet : s.selectionSet)));
  return { ...Object.fromEntries(fields(defs[0].selectionSet.selections[0].selectionSet).map((f) => [f, null])), ...given };
}

const ANSWERS: Record<string, (vars: Record<string, unknown>, operation: Operation) => unknown> = {
  GetTeam: () => ({ getTeam: { __typename: "Team", id: "t1", logo: null, url: "app", name: "T", storage: 0, ambientAnswers: false, brainMention: false, reportsAi: false, meetingAssistant: false, onboarding: null, users: [], createdAt: null } }),
  GetProjects: () => ({
    getProjects: [SPACE, PERSONAL].map((id) => ({ __typename: "Project", id, name: "S", isPersonal: id === PERSONAL, logo: null, color: null, position: 1, updated: null, unread: 0, lastMessage: null, createdAt: null, deletedAt: null, users: [] })),
  }),
  GetPrivats: (_, op) => ({ getPrivats: [blank(op, { __typename: "Privat", id: "p1" })] }),
  GetTasksChat: (_, op) => ({ getTasksNew: [blank(op, { __typename: "Task", id: "t1" })] }),
  GetStatesProject: () => ({ getStatesProject: ["s1", "s2", "s3"].map((id, position) => ({ __typename: "StateProject", id, value: id, position, icon: 0 })) }),
};

function recordingClient(calls: Call[], failTeam = false) {
  const link = new ApolloLink((operation) => {
    calls.push({ op: operation.operationName ?? "", vars: operation.variables, at: Date.now() });
    return new Observable((observer) => {
      if (failTeam && operation.operationName === "GetTeam") {
        observer.error(new Error("down"));
        return;
      }
      const answer = ANSWERS[operation.operationName ?? ""];
      const root = (operation.query.definitions[0] as any).selectionSet.selections[0].name.value;
      observer.next({ data: answer ? (answer(operation.variables, operation) as any) : { [root]: [] } });
      observer.complete();
    });
  });
  return new ApolloClient({ link, cache: new InMemoryCache({ typePolicies }) });
}

const ops = (calls: Call[]) => calls.map((c) => c.op);

describe("prefetchInitialData", () => {
  beforeEach(() => {
    vi.useFakeTimers({ now: 1_000_000 });
    document.cookie = "user=" + encodeURIComponent(JSON.stringify({ id: "u1" }));
    localStorage.clear();
  });
  afterEach(() => {
    vi.useRealTimers();
    document.cookie = "user=; expires=Thu, 01 Jan 1970 00:00:00 GMT";
  });

  it.each(["/meetingroom/abc", "/doceditor/x"])("does nothing on %s", async (path) => {
    const calls: Call[] = [];
    expect(await prefetchInitialData(recordingClient(calls), path)).toBe(false);
    expect(calls).toEqual([]);
  });

  it("does nothing without the user cookie", async () => {
    document.cookie = "user=; expires=Thu, 01 Jan 1970 00:00:00 GMT";
    const calls: Call[] = [];
    expect(await prefetchInitialData(recordingClient(calls), "/overview")).toBe(false);
    expect(calls).toEqual([]);
  });

  it("on /overview: stage 1, then stages at +0, +100 and +3000 ms", async () => {
    const calls: Call[] = [];
    expect(await prefetchInitialData(recordingClient(calls), "/overview")).toBe(true);
    const stage1 = ops(calls);
    expect(stage1).toEqual(
      expect.arrayContaining(["GetUser", "GetTeam", "GetProjects", "GetUsers", "GetPrivats", "GetTasksChat", "GetFiles", "GetWalls", "GetTasksNew"]),
    );
    // No space is open: the states of the spaces load as the side panel shows them.
    expect(stage1).not.toContain("GetStatesProject");
    expect(calls.find((c) => c.op === "GetTasksNew")!.vars).toEqual({ duedate: "recently", first: 10, skip: 0 });
    expect(calls.find((c) => c.op === "GetFiles")!.vars).toEqual({});
    const n1 = calls.length;

    await vi.advanceTimersByTimeAsync(0);
    expect(ops(calls.slice(n1))).toEqual(["GetAiConversations", "GetNotifications", "GetEvents", "GetVideocalls", "GetTeams"]);
    expect(calls.find((c) => c.op === "GetNotifications")!.vars).toEqual({ first: 20 });
    const n2 = calls.length;

    await vi.advanceTimersByTimeAsync(99);
    expect(calls.length).toBe(n2);
    await vi.advanceTimersByTimeAsync(1);
    // Already cached with the same variables: no request goes out again.
    expect(ops(calls.slice(n2))).toEqual([]);
    await vi.advanceTimersByTimeAsync(2899);
    const n3 = calls.length;
    await vi.advanceTimersByTimeAsync(1);
    expect(ops(calls.slice(n3))).toContain("GetMeetingrooms");
  });

  it("on a space's task board grouped by due date: five pages in key order", async () => {
    localStorage.setItem(`filters_${SPACE}_tasks`, JSON.stringify({ group: "duedate" }));
    const calls: Call[] = [];
    await prefetchInitialData(recordingClient(calls), `/${SPACE}/tasks`);
    expect(calls.filter((c) => c.op === "GetTasksNew").map((c) => c.vars.duedate)).toEqual(["today", "next7days", "overdue", "later", "unassigned"]);
  });

  it("grouped by section: one page per state, in stage 3", async () => {
    const calls: Call[] = [];
    await prefetchInitialData(recordingClient(calls), `/${SPACE}/tasks`);
    expect(calls.filter((c) => c.op === "GetTasksNew")).toEqual([]);
    await vi.advanceTimersByTimeAsync(100);
    const pages = calls.filter((c) => c.op === "GetTasksNew");
    expect(pages.map((c) => c.vars)).toEqual(["s1", "s2", "s3"].map((s) => ({ project: SPACE, stateProject: s, first: 10, skip: 0 })));
  });

  it("on a space's page: that space's states at once, no other space's", async () => {
    const calls: Call[] = [];
    await prefetchInitialData(recordingClient(calls), `/${SPACE}/docs`);
    expect(calls.filter((c) => c.op === "GetStatesProject").map((c) => c.vars)).toEqual([{ project: SPACE }]);
  });

  it.each([
    ["a private conversation", "/chats/p1", { privat: "p1" }],
    ["a space's chat", `/chats/${SPACE}`, { project: SPACE }],
    ["a task's chat", "/chats/t1?thread=m1", { task: "t1" }],
    ["the personal space, which has no chat", `/chats/${PERSONAL}`, undefined],
    ["a conversation in no list of stage 1", "/chats/elsewhere", undefined],
  ])("on the page of %s: its newest messages are asked for with stage 1's lists", async (_, path, variables) => {
    const calls: Call[] = [];
    await prefetchInitialData(recordingClient(calls), path);
    const asked = calls.filter((c) => c.op === "GetMessages").map((c) => c.vars);
    expect(asked).toEqual(variables ? [variables] : []);
    // The home screen's lists are not on this page; stage 3 still asks for the files and docs.
    expect(ops(calls)).not.toContain("GetTasksNew");
    expect(ops(calls)).not.toContain("GetFiles");
  });

  it("a failed GET_TEAM ends the prefetch with false and starts no stage", async () => {
    const calls: Call[] = [];
    expect(await prefetchInitialData(recordingClient(calls, true), "/overview")).toBe(false);
    const n = calls.length;
    await vi.advanceTimersByTimeAsync(5000);
    expect(calls.length).toBe(n);
  });
});

describe("helpers", () => {
  it("topConversations keeps the ten latest and skips a task chat without messages", () => {
    const privats = Array.from({ length: 11 }, (_, i) => ({ id: `p${i}`, lastMessage: `2026-01-${String(i + 10).padStart(2, "0")}` }));
    const tasks = [{ id: "silent", lastMessage: "2026-12-01", createdAt: "2026-12-01" }];
    const ai = [{ id: "ai", lastMessage: null, createdAt: "2026-11-01" }];
    const top = topConversations({ privats, tasks, ai });
    expect(top).toHaveLength(10);
    expect(top[0]).toEqual({ kind: "ai", id: "ai", at: "2026-11-01" });
    expect(top.map((c) => c.id)).not.toContain("silent");
  });

  it.each([
    ["/chats/x", "chat"],
    [`/${SPACE}/tasks`, "tasks"],
    ["/overview/docs", "docs"],
    ["/overview/files", "files"],
    ["/overview/meets", "meets"],
    ["/overview/profile", "settings"],
    ["/overview", "home"],
  ])("route %s preloads %s", (path, chunk) => expect(routeChunkFor(path)).toBe(chunk));

  it("board grouping: section when absent or unreadable, duedate without a space", () => {
    expect(boardGrouping(undefined)).toBe("duedate");
    localStorage.setItem(`filters_${SPACE}_tasks`, "{bad");
    expect(boardGrouping(SPACE)).toBe("section");
  });
});

describe("conversation histories, 3000 ms after stage 1", () => {
  beforeEach(() => {
    vi.useFakeTimers({ now: 0 });
    document.cookie = "user=" + encodeURIComponent(JSON.stringify({ id: "u1" }));
  });
  afterEach(() => {
    vi.useRealTimers();
    document.cookie = "user=; expires=Thu, 01 Jan 1970 00:00:00 GMT";
  });

  const day = (d: number) => `2026-03-${String(d).padStart(2, "0")}T10:00:00.000Z`;
  const LISTS: Record<string, unknown> = {
    getPrivats: [1, 5, 9, 13, 17].map((d) => ({ id: `p${d}`, lastMessage: day(d) })).concat([{ id: "quiet", lastMessage: null } as never]),
    getProjects: [
      { id: "s20", isPersonal: false, lastMessage: day(20) },
      { id: "mine", isPersonal: true, lastMessage: day(28) },
    ],
    getTasksNew: [
      { id: "t18", lastMessage: day(18), createdAt: day(2) },
      { id: "silent", lastMessage: day(27), createdAt: day(27) },
    ],
    getAiConversations: [
      { id: "ai19", lastMessage: null, createdAt: day(19) },
      { id: "ai3", lastMessage: day(3), createdAt: day(1) },
    ],
    getMeetingrooms: [
      { id: "r16", lastMessage: day(16) },
      { id: "r10", lastMessage: day(10) },
    ],
  };

  /** A client that answers lists at once and each history after 100 ms; the history of `p13` fails. */
  function historyClient(calls: Call[]) {
    const query = ({ query, variables = {} }: { query: any; variables?: Record<string, unknown> }) => {
      const op = query.definitions.find((d: any) => d.kind === "OperationDefinition").name.value as string;
      calls.push({ op, vars: variables, at: Date.now() });
      const root = query.definitions.find((d: any) => d.kind === "OperationDefinition").selectionSet.selections[0].name.value as string;
      if (op === "GetTeam") return Promise.resolve({ data: { getTeam: { id: "t1" } } });
      if (op === "GetMessages" || op === "GetAiMessages") {
        return new Promise((resolve, reject) => setTimeout(() => (variables.privat === "p13" ? reject(new Error("down")) : resolve({ data: { [root]: [] } })), 100));
      }
      return Promise.resolve({ data: { [root]: LISTS[root] ?? [] } });
    };
    return { query } as unknown as ApolloClient;
  }

  it("fetches the ten latest, one after another, AI conversations through their own messages, past a failure", async () => {
    const calls: Call[] = [];
    expect(await prefetchInitialData(historyClient(calls), "/overview")).toBe(true);
    const histories = () => calls.filter((c) => c.op === "GetMessages" || c.op === "GetAiMessages");
    await vi.advanceTimersByTimeAsync(2999);
    expect(histories()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(histories()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(99);
    // The next waits for the answer of the one before.
    expect(histories()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(2000);
    expect(histories().map((c) => [c.op, c.vars])).toEqual([
      ["GetMessages", { project: "s20" }],
      ["GetAiMessages", { aiconversation: "ai19" }],
      ["GetMessages", { task: "t18" }],
      ["GetMessages", { privat: "p17" }],
      ["GetMessages", { meetingroom: "r16" }],
      ["GetMessages", { privat: "p13" }],
      ["GetMessages", { meetingroom: "r10" }],
      ["GetMessages", { privat: "p9" }],
      ["GetMessages", { privat: "p5" }],
      ["GetAiMessages", { aiconversation: "ai3" }],
    ]);
    expect(histories().map((c) => c.at)).toEqual(Array.from({ length: 10 }, (_, i) => 3000 + 100 * i));
  });
});
