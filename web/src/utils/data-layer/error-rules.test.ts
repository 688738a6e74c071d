import { ApolloClient, ApolloLink, InMemoryCache, gql } from "@apollo/client";
import { Observable } from "rxjs";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createErrorLink, isTokenMessage, ruleForGraphqlError, ruleForNetworkError, type RuleContext } from "./error-rules";
import { createSharedRefresh } from "./refresh";

describe("token messages", () => {
  it.each([
    ["No access token", true],
    ["Token expired or invalid", true],
    ["jwt expired", true],
    ["JWT expired", true],
    ["Your token has expired", true],
    ["Token Expired", true],
    ["Expired Token supplied", true],
    ["jwt malformed", false],
    ["Invalid refresh token", false],
  ])("%s -> %s", (message, expected) => {
    expect(isTokenMessage(message)).toBe(expected);
  });
});

describe("rule for one GraphQL error", () => {
  const none: RuleContext = {};
  it.each<[string, string, string | undefined, RuleContext, boolean, string]>([
    ["token, first time", "jwt expired", "getUser", none, false, "refresh"],
    ["token, after a refresh", "jwt expired", "getUser", { didRefresh: true }, false, "stop"],
    ["token on a meeting-room page", "Token expired or invalid", "getUser", none, true, "next"],
    ["no access token", "No access token", "getUser", none, false, "signin"],
    ["no access token on a meeting-room page", "No access token", "getUser", none, true, "next"],
    ["deleted document", "Cannot return null for non-nullable field Query.getWall", "getWall", none, false, "next"],
    ["other document error", "Forbidden", "getWall", none, false, "toast"],
    ["messages", "boom", "getMessages", none, false, "retry"],
    ["messages, already retried", "boom", "getMessages", { didRetryOnce: true }, false, "stop"],
    ["last viewed", "boom", "lastViewed", none, false, "retry"],
    ["folder", "boom", "getFolder", none, false, "retry"],
    ["wrong task", "Wrong Task", "getTask", none, false, "retry"],
    ["task non-nullable", "Cannot return null for non-nullable field", "getTask", none, false, "retry"],
    ["other task error", "Task locked", "getTask", none, false, "toast"],
    ["silent", "Name taken", "setProject", { silentError: true }, false, "next"],
    ["silent transient still retries", "boom", "getMessages", { silentError: true }, false, "retry"],
    ["anything else", "Name taken", "setProject", none, false, "toast"],
    ["no path", "Name taken", undefined, none, false, "toast"],
  ])("%s", (_label, message, field, context, meetingRoom, expected) => {
    expect(ruleForGraphqlError({ message, path: field ? [field] : undefined }, context, meetingRoom)).toBe(expected);
  });

  it.each<[string, RuleContext, boolean, string]>([
    ["No access token", {}, false, "signin"],
    ["jwt expired", {}, false, "refresh"],
    ["jwt expired", { didRefresh: true }, false, "none"],
    ["No access token", {}, true, "none"],
    ["Failed to fetch", {}, false, "none"],
  ])("network error %s %o meeting room %s -> %s", (message, context, meetingRoom, expected) => {
    expect(ruleForNetworkError(message, context, meetingRoom)).toBe(expected);
  });
});

// A scripted server: each operation name answers from its own queue; the last answer repeats.
type Answer = { data?: unknown; errors?: { message: string; path?: string[] }[] } | Error;

// `hold` keeps the first answer to an operation back until its promise settles;
// `stamp` is what requests carry (see sessionStamp).
function harness(
  script: Record<string, Answer[]>,
  refreshImpl?: () => Promise<void>,
  { hold = {}, stamp }: { hold?: Record<string, Promise<void>>; stamp?: () => string | null } = {},
) {
  const calls: { name: string; at: number }[] = [];
  const served: Record<string, number> = {};
  const server = new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        const name = operation.operationName ?? "";
        calls.push({ name, at: Date.now() });
        const queue = script[name];
        const i = served[name] ?? 0;
        served[name] = i + 1;
        const answer = queue[Math.min(i, queue.length - 1)];
        const answerNow = () => {
          if (answer instanceof Error) observer.error(answer);
          else {
            observer.next(answer as ApolloLink.Result);
            observer.complete();
          }
        };
        // Answer asynchronously, as a server would.
        const held = i === 0 ? hold[name] : undefined;
        if (held) void held.then(answerNow);
        else setTimeout(answerNow, 0);
      }),
  );
  const refreshCalls = vi.fn(refreshImpl ?? (() => new Promise<void>((resolve) => setTimeout(resolve, 10))));
  const deps = {
    refresh: createSharedRefresh(refreshCalls, stamp ? { stamp } : {}),
    stamp,
    toast: vi.fn(),
    endSession: vi.fn(),
    isMeetingRoomPage: vi.fn(() => false),
  };
  const client = new ApolloClient({ link: createErrorLink(deps).concat(server), cache: new InMemoryCache() });
  return { client, calls, deps, refreshCalls };
}

const SPACES = gql`
  query GetProjects {
    getProjects {
      id
    }
  }
`;
const USER = gql`
  query GetUser {
    getUser {
      id
    }
  }
`;
const MESSAGES = gql`
  query GetMessages {
    getMessages {
      id
    }
  }
`;
const UPDATE_TEAM = gql`
  mutation UpdateTeam($name: String) {
    updateTeam(name: $name)
  }
`;
const ok = (field: string) => ({ data: { [field]: [] } });
const fail = (message: string, field: string) => ({ data: null, errors: [{ message, path: [field] }] });

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

async function settle<T>(promise: Promise<T>): Promise<{ value?: T; error?: Error }> {
  const outcome = promise.then(
    (value) => ({ value }),
    (error: Error) => ({ error }),
  );
  await vi.advanceTimersByTimeAsync(2000);
  return outcome;
}

describe("error link", () => {
  it("an expired token gives one refresh and one replay, without a toast", async () => {
    const { client, calls, deps, refreshCalls } = harness({ GetProjects: [fail("jwt expired", "getProjects"), ok("getProjects")] });
    const { value, error } = await settle(client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(error).toBeUndefined();
    expect(value?.data).toEqual({ getProjects: [] });
    expect(refreshCalls).toHaveBeenCalledTimes(1);
    expect(calls.map((c) => c.name)).toEqual(["GetProjects", "GetProjects"]);
    expect(deps.toast).not.toHaveBeenCalled();
  });

  it("a replay that expires again reaches the caller without a second refresh or a toast", async () => {
    const { client, calls, deps, refreshCalls } = harness({ GetProjects: [fail("jwt expired", "getProjects")] });
    const { error } = await settle(client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(error?.message).toContain("jwt expired");
    expect(refreshCalls).toHaveBeenCalledTimes(1);
    expect(calls).toHaveLength(2);
    expect(deps.toast).not.toHaveBeenCalled();
  });

  it("operations that expire together share one refresh and each replays once", async () => {
    const { client, calls, refreshCalls } = harness({
      GetProjects: [fail("jwt expired", "getProjects"), ok("getProjects")],
      GetUser: [fail("Token expired or invalid", "getUser"), { data: { getUser: { __typename: "User", id: "u1" } } }],
    });
    const both = Promise.all([
      client.query({ query: SPACES, fetchPolicy: "no-cache" }),
      client.query({ query: USER, fetchPolicy: "no-cache" }),
    ]);
    const { value, error } = await settle(both);
    expect(error).toBeUndefined();
    expect(value?.[1].data).toEqual({ getUser: { __typename: "User", id: "u1" } });
    expect(refreshCalls).toHaveBeenCalledTimes(1);
    expect(calls.filter((c) => c.name === "GetProjects")).toHaveLength(2);
    expect(calls.filter((c) => c.name === "GetUser")).toHaveLength(2);
  });

  it("an expired answer that arrives just after a refresh finished replays with the new token, without a second refresh", async () => {
    let token = "old";
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    const { client, calls, refreshCalls } = harness(
      {
        GetProjects: [fail("jwt expired", "getProjects"), ok("getProjects")],
        GetUser: [fail("jwt expired", "getUser"), { data: { getUser: { __typename: "User", id: "u1" } } }],
      },
      async () => {
        token = "new";
      },
      { hold: { GetUser: held }, stamp: () => token },
    );
    const both = Promise.all([
      client.query({ query: SPACES, fetchPolicy: "no-cache" }),
      client.query({ query: USER, fetchPolicy: "no-cache" }),
    ]);
    // GetProjects expires, refreshes and replays while GetUser's answer is still on its way.
    await vi.advanceTimersByTimeAsync(100);
    expect(refreshCalls).toHaveBeenCalledTimes(1);
    expect(calls.map((c) => c.name)).toEqual(["GetProjects", "GetUser", "GetProjects"]);

    release();
    const { value, error } = await settle(both);
    expect(error).toBeUndefined();
    expect(value?.[1].data).toEqual({ getUser: { __typename: "User", id: "u1" } });
    expect(refreshCalls).toHaveBeenCalledTimes(1);
    expect(calls.filter((c) => c.name === "GetUser")).toHaveLength(2);
  });

  it("a request sent after the last refresh that expires again refreshes again", async () => {
    let token = "t0";
    let n = 0;
    const { client, refreshCalls } = harness(
      { GetProjects: [fail("jwt expired", "getProjects"), ok("getProjects"), fail("jwt expired", "getProjects"), ok("getProjects")] },
      async () => {
        token = `t${++n}`;
      },
      { stamp: () => token },
    );
    await settle(client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    const { error } = await settle(client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(error).toBeUndefined();
    expect(refreshCalls).toHaveBeenCalledTimes(2);
  });

  it("a refresh refused as invalid sends the page to sign-in and the caller gets the refresh failure", async () => {
    const { client, deps } = harness({ GetProjects: [fail("jwt expired", "getProjects")] }, () =>
      Promise.reject(new Error("Invalid refresh token")),
    );
    const { error } = await settle(client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(error?.message).toBe("Invalid refresh token");
    expect(deps.endSession).toHaveBeenCalledTimes(1);
  });

  it("other refresh failures reach the caller without a redirect", async () => {
    const { client, deps } = harness({ GetProjects: [fail("jwt expired", "getProjects")] }, () => Promise.reject(new Error("Failed to fetch")));
    const { error } = await settle(client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(error?.message).toBe("Failed to fetch");
    expect(deps.endSession).not.toHaveBeenCalled();
  });

  it("a transient getMessages failure is issued again after 500 ms; a second failure reaches the caller silently", async () => {
    const { client, calls, deps } = harness({ GetMessages: [fail("boom", "getMessages")] });
    const { error } = await settle(client.query({ query: MESSAGES, fetchPolicy: "no-cache" }));
    expect(error?.message).toContain("boom");
    expect(calls).toHaveLength(2);
    expect(calls[1].at - calls[0].at).toBeGreaterThanOrEqual(500);
    expect(calls[1].at - calls[0].at).toBeLessThan(600);
    expect(deps.toast).not.toHaveBeenCalled();
  });

  it("any other error shows one toast per error with the server's text", async () => {
    const { client, deps } = harness({
      GetProjects: [{ data: null, errors: [{ message: "Name taken", path: ["getProjects"] }, { message: "Too long", path: ["getProjects"] }] }],
    });
    const { error } = await settle(client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(error).toBeDefined();
    expect(deps.toast.mock.calls).toEqual([["Name taken"], ["Too long"]]);
  });

  it("a request refused again is toasted again: every refusal is news to the person who asked", async () => {
    const { client, deps } = harness({ UpdateTeam: [fail("Only the owner can change the team", "updateTeam")] });
    for (let i = 0; i < 2; i++) await settle(client.mutate({ mutation: UPDATE_TEAM, variables: { name: "Renamed" } }));
    expect(deps.toast.mock.calls).toEqual([["Only the owner can change the team"], ["Only the owner can change the team"]]);
  });

  it("silentError keeps the toast away but the caller still gets the error", async () => {
    const { client, deps } = harness({ GetProjects: [fail("Name taken", "getProjects")] });
    const { error } = await settle(client.query({ query: SPACES, fetchPolicy: "no-cache", context: { silentError: true } }));
    expect(error?.message).toContain("Name taken");
    expect(deps.toast).not.toHaveBeenCalled();
  });

  it("No access token goes to sign-in, except on meeting-room pages", async () => {
    const normal = harness({ GetProjects: [fail("No access token", "getProjects")] });
    await settle(normal.client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(normal.deps.endSession).toHaveBeenCalledTimes(1);
    expect(normal.deps.toast).not.toHaveBeenCalled();

    const room = harness({ GetProjects: [fail("No access token", "getProjects")] });
    room.deps.isMeetingRoomPage.mockReturnValue(true);
    await settle(room.client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(room.deps.endSession).not.toHaveBeenCalled();
    expect(room.deps.toast).not.toHaveBeenCalled();
  });

  it("a network error with an expired token refreshes and replays; other network errors stay silent", async () => {
    const expired = harness({ GetProjects: [new Error("jwt expired"), ok("getProjects")] });
    const { value } = await settle(expired.client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(value?.data).toEqual({ getProjects: [] });
    expect(expired.refreshCalls).toHaveBeenCalledTimes(1);

    const down = harness({ GetProjects: [new Error("Failed to fetch")] });
    const { error } = await settle(down.client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(error?.message).toBe("Failed to fetch");
    expect(down.calls).toHaveLength(1);
    expect(down.deps.toast).not.toHaveBeenCalled();
  });

  it("a replay after a refresh still goes through the rules", async () => {
    const { client, deps, calls } = harness({ GetProjects: [fail("jwt expired", "getProjects"), fail("Name taken", "getProjects")] });
    await settle(client.query({ query: SPACES, fetchPolicy: "no-cache" }));
    expect(calls).toHaveLength(2);
    expect(deps.toast.mock.calls).toEqual([["Name taken"]]);
  });
});

describe("shared refresh", () => {
  it("runs one refresh for callers that overlap and a new one after it settles", async () => {
    let resolveFirst!: () => void;
    const refresh = vi.fn(() => new Promise<void>((resolve) => (resolveFirst = resolve)));
    const shared = createSharedRefresh(refresh);
    const a = shared();
    const b = shared();
    expect(a).toBe(b);
    expect(refresh).toHaveBeenCalledTimes(1);
    resolveFirst();
    await Promise.all([a, b]);
    void shared();
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it("pages that share a lock and the cookies make one refresh; the one that waited replays without its own", async () => {
    // Two pages of one browser profile: one cookie jar, one lock.
    let token = "old";
    let queue = Promise.resolve();
    const lock = (task: () => Promise<void>) => {
      const run = queue.then(task);
      queue = run.catch(() => undefined);
      return run;
    };
    const renew = vi.fn(async () => {
      await Promise.resolve();
      token = "new";
    });
    const pageA = createSharedRefresh(renew, { stamp: () => token, lock });
    const pageB = createSharedRefresh(renew, { stamp: () => token, lock });
    await Promise.all([pageA("old"), pageB("old")]);
    expect(renew).toHaveBeenCalledTimes(1);
    expect(token).toBe("new");
    // A page whose request was sent after the renewal still refreshes when it expires.
    await pageB("new");
    expect(renew).toHaveBeenCalledTimes(2);
  });

  it("hands a failure to every waiting caller and does not stay stuck on it", async () => {
    const refresh = vi.fn().mockRejectedValueOnce(new Error("Invalid refresh token")).mockResolvedValueOnce(undefined);
    const shared = createSharedRefresh(refresh);
    const results = await Promise.allSettled([shared(), shared()]);
    expect(results.map((r) => r.status)).toEqual(["rejected", "rejected"]);
    await expect(shared()).resolves.toBeUndefined();
  });
});
