import { gql } from "@apollo/client";
import { describe, expect, it, vi } from "vitest";
import { createCache } from "./persistence";

const TASKS = gql`
  query Tasks($project: ID, $sortDirection: String, $skip: Int, $first: Int) {
    getTasksNew(project: $project, sortDirection: $sortDirection, skip: $skip, first: $first) {
      id
      name
      deletedAt
    }
  }
`;
const TAGS = gql`
  query Tags($project: ID) {
    getTags(project: $project) {
      id
      name
      deletedAt
    }
  }
`;
const NOTIFICATIONS = gql`
  query Notes($project: ID, $first: Int) {
    getNotifications(project: $project, first: $first) {
      id
    }
  }
`;
const MESSAGES = gql`
  query Msgs($privat: ID, $first: Int) {
    getMessages(privat: $privat, first: $first) {
      id
    }
  }
`;

const task = (n: number, deletedAt: string | null = null) => ({ __typename: "Task", id: `t${n}`, name: `Task ${n}`, deletedAt });
const page = (from: number, count: number) => Array.from({ length: count }, (_, i) => task(from + i));
const ids = (list: { id: string }[] | undefined) => (list ?? []).map((t) => t.id);

function readTasks(cache: ReturnType<typeof createCache>, variables: Record<string, unknown>) {
  return cache.readQuery<{ getTasksNew: { id: string }[] }>({ query: TASKS, variables })?.getTasksNew;
}

describe("offset pagination of getTasksNew", () => {
  it("grows page by page under one variant, and a first page replaces the list", () => {
    const cache = createCache();
    const v = { project: "p1", first: 10 };
    cache.writeQuery({ query: TASKS, variables: { ...v, skip: 0 }, data: { getTasksNew: page(0, 10) } });
    cache.writeQuery({ query: TASKS, variables: { ...v, skip: 10 }, data: { getTasksNew: page(10, 10) } });
    cache.writeQuery({ query: TASKS, variables: { ...v, skip: 20 }, data: { getTasksNew: page(20, 10) } });
    expect(readTasks(cache, { ...v, skip: 0 })).toHaveLength(30);

    cache.writeQuery({ query: TASKS, variables: { ...v, skip: 0 }, data: { getTasksNew: [task(99), task(0)] } });
    expect(ids(readTasks(cache, { ...v, skip: 0 }))).toEqual(["t99", "t0"]);
  });

  it("does not duplicate an item that a later page repeats", () => {
    const cache = createCache();
    cache.writeQuery({ query: TASKS, variables: { project: "p1", skip: 0 }, data: { getTasksNew: page(0, 10) } });
    cache.writeQuery({ query: TASKS, variables: { project: "p1", skip: 10 }, data: { getTasksNew: [task(9), task(10)] } });
    expect(ids(readTasks(cache, { project: "p1" }))).toEqual([...ids(page(0, 10)), "t10"]);
  });

  it("keeps variants apart by key arguments only", () => {
    const cache = createCache();
    cache.writeQuery({ query: TASKS, variables: { project: "p1", sortDirection: "asc", first: 10 }, data: { getTasksNew: [task(1)] } });
    cache.writeQuery({ query: TASKS, variables: { project: "p1", sortDirection: "desc", first: 10 }, data: { getTasksNew: [task(2)] } });
    expect(ids(readTasks(cache, { project: "p1", sortDirection: "asc" }))).toEqual(["t1"]);
    expect(ids(readTasks(cache, { project: "p1", sortDirection: "desc" }))).toEqual(["t2"]);
    // A different page size reads the same list.
    expect(ids(readTasks(cache, { project: "p1", sortDirection: "asc", first: 50 }))).toEqual(["t1"]);

    const root = cache.extract().ROOT_QUERY as Record<string, unknown>;
    expect(Object.keys(root)).toContain('getTasksNew:{"project":"p1","sortDirection":"asc"}');
  });
});

describe("soft deletion", () => {
  it("hides a task from every task and tag list once deletedAt is set, without evicting it", () => {
    const cache = createCache();
    cache.writeQuery({ query: TASKS, variables: { project: "p1" }, data: { getTasksNew: [task(1), task(2)] } });
    cache.writeQuery({ query: TASKS, variables: { project: "p2" }, data: { getTasksNew: [task(2)] } });
    cache.writeQuery({
      query: TAGS,
      variables: { project: "p1" },
      data: { getTags: [{ __typename: "Tag", id: "g1", name: "a", deletedAt: null }, { __typename: "Tag", id: "g2", name: "b", deletedAt: null }] },
    });

    // As a pushed payload would: only the record changes.
    cache.writeFragment({ id: "Task:t2", fragment: gql`fragment D on Task { deletedAt }`, data: { deletedAt: "2024-01-01T00:00:00Z" } });
    cache.writeFragment({ id: "Tag:g1", fragment: gql`fragment G on Tag { deletedAt }`, data: { deletedAt: "2024-01-01T00:00:00Z" } });

    expect(ids(readTasks(cache, { project: "p1" }))).toEqual(["t1"]);
    expect(ids(readTasks(cache, { project: "p2" }))).toEqual([]);
    expect(ids(cache.readQuery<{ getTags: { id: string }[] }>({ query: TAGS, variables: { project: "p1" } })?.getTags)).toEqual(["g2"]);
    expect(cache.extract()["Task:t2"]).toBeDefined();
  });

  it("follows deletedAt changes, also of an optimistic layer, after the list was read", () => {
    const cache = createCache();
    const v = { project: "p1" };
    cache.writeQuery({ query: TASKS, variables: v, data: { getTasksNew: [task(1), task(2), task(3)] } });
    const setDeleted = (id: string, deletedAt: string | null, c: { writeFragment: typeof cache.writeFragment } = cache) =>
      c.writeFragment({ id: `Task:${id}`, fragment: gql`fragment D on Task { deletedAt }`, data: { deletedAt } });
    const optimisticIds = () => ids(cache.readQuery<{ getTasksNew: { id: string }[] }>({ query: TASKS, variables: v }, true)?.getTasksNew);
    expect(ids(readTasks(cache, v))).toEqual(["t1", "t2", "t3"]);

    setDeleted("t2", "2024-01-01");
    expect(ids(readTasks(cache, v))).toEqual(["t1", "t3"]);
    setDeleted("t2", null);
    expect(ids(readTasks(cache, v))).toEqual(["t1", "t2", "t3"]);

    cache.recordOptimisticTransaction((c) => setDeleted("t3", "2024-01-01", c), "delete t3");
    expect(optimisticIds()).toEqual(["t1", "t2"]);
    expect(ids(readTasks(cache, v))).toEqual(["t1", "t2", "t3"]);
    cache.removeOptimistic("delete t3");
    expect(optimisticIds()).toEqual(["t1", "t2", "t3"]);
  });

  it("an item's other changes neither check every item again nor give unchanged lists a new read", () => {
    const cache = createCache();
    const list = (from: number) => Array.from({ length: 400 }, (_, i) => task(from + i, i % 100 === 0 ? "2024-01-01" : null));
    cache.writeQuery({ query: TASKS, variables: { project: "a" }, data: { getTasksNew: list(0) } });
    cache.writeQuery({ query: TASKS, variables: { project: "b" }, data: { getTasksNew: list(1000) } });
    const seen: Record<string, unknown[][]> = { a: [], b: [] };
    for (const p of ["a", "b"])
      cache.watch({ query: TASKS, variables: { project: p }, optimistic: true, immediate: true, callback: (diff) => seen[p].push((diff.result as { getTasksNew: unknown[] }).getTasksNew) });
    expect(seen.a[0]).toHaveLength(396);
    const fieldReads = vi.spyOn(cache.policies, "readField");

    cache.batch({ update: (c) => c.writeFragment({ id: "Task:t5", fragment: gql`fragment N on Task { name }`, data: { name: "renamed" } }) });

    expect(seen.b).toHaveLength(1);
    expect(seen.a).toHaveLength(2);
    expect((seen.a[1][4] as { name: string }).name).toBe("renamed");
    expect(ids(seen.a[1] as { id: string }[])).toEqual(ids(seen.a[0] as { id: string }[]));
    // Every item but the renamed one is the object read before.
    expect(seen.a[1].filter((item, i) => item !== seen.a[0][i])).toHaveLength(1);
    // Only the renamed task's own fields are read again; the list's rule checks no item.
    const deletedAtOf = fieldReads.mock.calls.filter(([options]) => options.fieldName === "deletedAt").map(([options]) => options.from);
    expect(deletedAtOf).toEqual([{ __ref: "Task:t5" }]);
  });

  it.each([
    ["null", null, true],
    ["empty text", "", true],
    ["false", false, true],
    ["a date", "2024-01-01", false],
  ])("deletedAt %s -> listed: %s", (_label, deletedAt, listed) => {
    const cache = createCache();
    cache.writeQuery({ query: TAGS, data: { getTags: [{ __typename: "Tag", id: "g1", name: "a", deletedAt }] } });
    const read = cache.readQuery<{ getTags: { id: string }[] }>({ query: TAGS })?.getTags;
    expect(ids(read)).toEqual(listed ? ["g1"] : []);
  });

  it("stores getTags per full argument set and replaces on write", () => {
    const cache = createCache();
    cache.writeQuery({ query: TAGS, variables: { project: "p1" }, data: { getTags: [{ __typename: "Tag", id: "g1", name: "a", deletedAt: null }] } });
    cache.writeQuery({ query: TAGS, variables: { project: "p1" }, data: { getTags: [{ __typename: "Tag", id: "g2", name: "b", deletedAt: null }] } });
    expect(ids(cache.readQuery<{ getTags: { id: string }[] }>({ query: TAGS, variables: { project: "p1" } })?.getTags)).toEqual(["g2"]);
    expect(Object.keys(cache.extract().ROOT_QUERY as object)).toContain('getTags({"project":"p1"})');
  });
});

describe("append by id", () => {
  it("a refetch of notifications adds only new ones and keeps the old order", () => {
    const cache = createCache();
    const n = (id: string) => ({ __typename: "Notification", id });
    cache.writeQuery({ query: NOTIFICATIONS, variables: { project: "p1", first: 20 }, data: { getNotifications: [n("a"), n("b")] } });
    cache.writeQuery({ query: NOTIFICATIONS, variables: { project: "p1", first: 20 }, data: { getNotifications: [n("c"), n("a"), n("b")] } });
    const read = cache.readQuery<{ getNotifications: { id: string }[] }>({ query: NOTIFICATIONS, variables: { project: "p1", first: 20 } });
    expect(ids(read?.getNotifications)).toEqual(["a", "b", "c"]);
  });

  it("older message pages append to the one conversation list", () => {
    const cache = createCache();
    const m = (id: string) => ({ __typename: "Message", id });
    cache.writeQuery({ query: MESSAGES, variables: { privat: "c1" }, data: { getMessages: [m("m3"), m("m2")] } });
    cache.writeQuery({ query: MESSAGES, variables: { privat: "c1", first: 2 }, data: { getMessages: [m("m2"), m("m1")] } });
    cache.writeQuery({ query: MESSAGES, variables: { privat: "c2" }, data: { getMessages: [m("x")] } });
    expect(ids(cache.readQuery<{ getMessages: { id: string }[] }>({ query: MESSAGES, variables: { privat: "c1" } })?.getMessages)).toEqual([
      "m3",
      "m2",
      "m1",
    ]);
    expect(ids(cache.readQuery<{ getMessages: { id: string }[] }>({ query: MESSAGES, variables: { privat: "c2" } })?.getMessages)).toEqual(["x"]);
  });
});

const TIMED_MESSAGES = gql`
  query TimedMsgs($privat: ID, $before: ID) {
    getMessages(privat: $privat, before: $before) {
      id
      createdAt
    }
  }
`;

describe("the message history's merge", () => {
  const m = (id: string, minute: number) => ({ __typename: "Message", id, createdAt: new Date(Date.UTC(2026, 0, 1, 0, minute)).toISOString() });
  const read = (cache: ReturnType<typeof createCache>) =>
    ids(cache.readQuery<{ getMessages: { id: string }[] }>({ query: TIMED_MESSAGES, variables: { privat: "c1" } })?.getMessages);

  it.each([
    { name: "an older page goes behind the loaded ones", stored: [m("m9", 9), m("m8", 8)], incoming: [m("m7", 7), m("m6", 6)], order: ["m9", "m8", "m7", "m6"] },
    { name: "a newer page goes in front", stored: [m("m5", 5), m("m4", 4)], incoming: [m("m7", 7), m("m6", 6)], order: ["m7", "m6", "m5", "m4"] },
    { name: "a message between two goes between them", stored: [m("m9", 9), m("m1", 1)], incoming: [m("m5", 5)], order: ["m9", "m5", "m1"] },
    { name: "a message already listed stays where it is", stored: [m("m9", 9), m("m5", 5)], incoming: [m("m5", 5), m("m3", 3)], order: ["m9", "m5", "m3"] },
  ])("$name", ({ stored, incoming, order }) => {
    const cache = createCache();
    cache.writeQuery({ query: TIMED_MESSAGES, variables: { privat: "c1" }, data: { getMessages: stored } });
    cache.writeQuery({ query: TIMED_MESSAGES, variables: { privat: "c1", before: stored[stored.length - 1].id }, data: { getMessages: incoming } });
    expect(read(cache)).toEqual(order);
  });
});

describe("identity", () => {
  it("a message author and the same user elsewhere are one record", () => {
    const cache = createCache();
    const Q = gql`
      query Q {
        getMessages {
          id
          author {
            id
          }
        }
        getUsers {
          id
          firstname
        }
      }
    `;
    cache.writeQuery({
      query: Q,
      data: {
        getMessages: [{ __typename: "Message", id: "m1", author: { __typename: "User", id: "u1" } }],
        getUsers: [{ __typename: "User", id: "u1", firstname: "Ada" }],
      },
    });
    expect(cache.extract()["Message:m1"]).toMatchObject({ author: { __ref: "User:u1" } });
    cache.modify({ id: "User:u1", fields: { firstname: () => "Grace" } });
    const author = cache.readFragment<{ firstname: string }>({ id: "User:u1", fragment: gql`fragment U on User { firstname }` });
    expect(author?.firstname).toBe("Grace");
  });

  it("a team payload without users keeps the cached members", () => {
    const cache = createCache();
    const FULL = gql`
      query T {
        getTeam {
          id
          name
          users {
            id
          }
        }
      }
    `;
    const NAME_ONLY = gql`
      query T2 {
        getTeam {
          id
          name
        }
      }
    `;
    cache.writeQuery({ query: FULL, data: { getTeam: { __typename: "Team", id: "t1", name: "A", users: [{ __typename: "User", id: "u1" }] } } });
    cache.writeQuery({ query: NAME_ONLY, data: { getTeam: { __typename: "Team", id: "t1", name: "B" } } });
    expect(cache.extract()["Team:t1"]).toMatchObject({ name: "B", users: [{ __ref: "User:u1" }] });
  });
});

describe("embedded records without an id", () => {
  it("an answer with fewer fields of the checklist keeps the others", () => {
    const cache = createCache();
    const full = gql`query Full { getUser { id onboardingChecklist { learnBasics inviteTeam } } }`;
    const part = gql`query Part { getUser { id onboardingChecklist { inviteTeam } } }`;
    cache.writeQuery({ query: full, data: { getUser: { __typename: "User", id: "u1", onboardingChecklist: { __typename: "OnboardingChecklist", learnBasics: true, inviteTeam: false } } } });
    cache.writeQuery({ query: part, data: { getUser: { __typename: "User", id: "u1", onboardingChecklist: { __typename: "OnboardingChecklist", inviteTeam: true } } } });
    expect(cache.readQuery({ query: full })).toEqual({
      getUser: { __typename: "User", id: "u1", onboardingChecklist: { __typename: "OnboardingChecklist", learnBasics: true, inviteTeam: true } },
    });
  });
});
