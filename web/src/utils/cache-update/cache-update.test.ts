import { ApolloClient, ApolloLink, InMemoryCache, gql } from "@apollo/client";
import { describe, expect, it, vi } from "vitest";
import { typePolicies } from "../data-layer/cache-policies";
import {
  buildSubtaskCountMap,
  dueDateCategory,
  findItemInCache,
  findSprintInCache,
  findStateProjectInCache,
  findSpaceTasksInCache,
  findSubtasksInCache,
  findTaskInCache,
  removeMultipleItemsFromCache,
  removeReactionCache,
  removeStateFromCache,
  removeTaskWithSubtasksFromCache,
  updateDocCache,
  updateFileCache,
  updateFolderCache,
  updateLastViewedCache,
  updateMessageCache,
  updatePrivatCache,
  updateReactionCache,
  updateSpaceCache,
  updateTagCache,
  updateTaskCache,
  updateTasksCache,
  updateTeamCache,
  updateUserCache,
  updateVideocallCache,
} from ".";
import * as all from ".";

const newCache = () => new InMemoryCache({ typePolicies });
const clientOf = (cache: InMemoryCache) => new ApolloClient({ cache, link: ApolloLink.empty() });
const ref = (typename: string, id: string) => ({ __typename: typename, id });

// The GraphQL client stores a pushed payload's record before the writer runs.
function put(cache: InMemoryCache, record: Record<string, unknown>) {
  const fields = Object.keys(record).filter((k) => k !== "__typename" && (record[k] === null || typeof record[k] !== "object"));
  cache.writeFragment({
    id: cache.identify(record as { __typename: string; id: string }),
    fragment: gql(`fragment Put${record.__typename}${fields.join("")} on ${record.__typename} { ${fields.join(" ")} }`),
    data: record,
  });
  return record;
}

const TASKS = gql`
  query T($project: ID, $stateProject: ID, $assignees: [ID], $duedate: String, $name: String, $onlyChat: Boolean, $skip: Int) {
    getTasksNew(project: $project, stateProject: $stateProject, assignees: $assignees, duedate: $duedate, name: $name, onlyChat: $onlyChat, skip: $skip) {
      id
      name
      deletedAt
    }
  }
`;
const task = (id: string, extra: Record<string, unknown> = {}) => ({ __typename: "Task", id, name: `Task ${id}`, deletedAt: null, ...extra });

function tasksOf(cache: InMemoryCache, variables: Record<string, unknown>): string[] | null {
  const data = cache.readQuery<{ getTasksNew: { id: string }[] }>({ query: TASKS, variables });
  return data ? data.getTasksNew.map((t) => t.id) : null;
}

describe("updateTaskCache", () => {
  const lists: Record<string, Record<string, unknown>> = {
    colA: { project: "p1", stateProject: "A" },
    colB: { project: "p1", stateProject: "B" },
    chat: { onlyChat: true },
    otherSpace: { project: "p2" },
    both: { assignees: ["u1", "u2"] },
    recent: { duedate: "recently" },
    search: { name: "  Fix " },
  };
  function seeded() {
    const cache = newCache();
    for (const vars of Object.values(lists)) {
      cache.writeQuery({ query: TASKS, variables: vars, data: { getTasksNew: [task("old")] } });
    }
    cache.writeQuery({ query: TASKS, variables: lists.colA, data: { getTasksNew: [task("old"), task("t1")] } });
    cache.writeQuery({ query: TASKS, variables: lists.chat, data: { getTasksNew: [task("old"), task("t1")] } });
    return cache;
  }

  it.each([
    {
      name: "moved to another column: leaves A, joins B at the end, chat list untouched",
      payload: { id: "t1", name: "Fix bug", project: ref("Project", "p1"), stateProject: ref("StateProject", "B"), users: [] },
      expected: { colA: ["old"], colB: ["old", "t1"], chat: ["old", "t1"], otherSpace: ["old"], both: ["old"], recent: ["old", "t1"], search: ["old", "t1"] },
    },
    {
      name: "assigned to both in other order joins the assignee list; no project means judged on the rest",
      payload: { id: "t1", name: "Write", stateProject: ref("StateProject", "A"), users: [ref("User", "u2"), ref("User", "u1")] },
      expected: { colA: ["old", "t1"], colB: ["old"], otherSpace: ["old", "t1"], both: ["old", "t1"], recent: ["old", "t1"], search: ["old"] },
    },
    {
      name: "assigned to one of two does not join",
      payload: { id: "t1", name: "x", project: "p1", stateProject: "A", users: ["u1"] },
      expected: { both: ["old"], otherSpace: ["old"] },
    },
    {
      name: "a template joins nothing and leaves its column",
      payload: { id: "t1", name: "Fix", project: "p1", stateProject: "A", isTemplate: true },
      expected: { colA: ["old"], recent: ["old"], chat: ["old", "t1"] },
    },
  ])("$name", ({ payload, expected }) => {
    const cache = seeded();
    updateTaskCache(cache, payload);
    for (const [list, ids] of Object.entries(expected)) expect(tasksOf(cache, lists[list]), list).toEqual(ids);
  });

  it("a payload with deletedAt leaves every list and its record is evicted", () => {
    const cache = seeded();
    updateTaskCache(cache, { id: "t1", deletedAt: "2026-01-01T00:00:00Z" });
    expect(tasksOf(cache, lists.colA)).toEqual(["old"]);
    expect(tasksOf(cache, lists.chat)).toEqual(["old"]);
    expect(cache.extract()["Task:t1"]).toBeUndefined();
  });

  it("sums tracked time and points getTask at the record", () => {
    const cache = seeded();
    cache.writeQuery({
      query: gql`query { getTask(id: "t1") { id totalTrackedTime trackingTimes { id duration } } }`,
      data: { getTask: { ...task("t1"), totalTrackedTime: 0, trackingTimes: [] } },
    });
    updateTaskCache(cache, { id: "t1", trackingTimes: [{ __typename: "TrackingTime", id: "tt1", duration: 30 }, { id: "tt2" }, { id: "tt3", duration: 12 }] });
    const stored = cache.extract()["Task:t1"] as Record<string, any>;
    expect(stored.totalTrackedTime).toBe(42);
    expect(stored.trackingTimes).toEqual([{ __ref: "TrackingTime:tt1" }, { __ref: "TrackingTime:tt2" }, { __ref: "TrackingTime:tt3" }]);
  });
});

describe("updateTasksCache", () => {
  const colA = { project: "p1", stateProject: "A" };
  const colB = { project: "p1", stateProject: "B" };
  const inA = { name: "x", project: ref("Project", "p1"), stateProject: ref("StateProject", "A") };
  const inB = { name: "x", project: ref("Project", "p1"), stateProject: ref("StateProject", "B") };
  function seeded() {
    const cache = newCache();
    cache.writeQuery({ query: TASKS, variables: colA, data: { getTasksNew: [task("a1"), task("a2"), task("a3")] } });
    cache.writeQuery({ query: TASKS, variables: colB, data: { getTasksNew: [task("b1")] } });
    cache.writeQuery({ query: gql`query { getTask(id: "n1") { id name } }`, data: { getTask: null } });
    // New tasks: the client stores a pushed record before the writer runs.
    put(cache, task("n1"));
    put(cache, task("n2"));
    return cache;
  }

  // Several payloads at once leave every list as taking them one by one does, order included.
  it.each([
    ["one task leaves and comes back: it moves to the end", [{ id: "a1", ...inB }, { id: "a1", ...inA }], { A: ["a2", "a3", "a1"], B: ["b1"] }],
    ["tasks join in the order they came", [{ id: "n2", ...inB }, { id: "a2", ...inB }, { id: "n1", ...inB }], { A: ["a1", "a3"], B: ["b1", "n2", "a2", "n1"] }],
    ["a task that joins and leaves again is not listed", [{ id: "n1", ...inA }, { id: "n1", ...inB }, { id: "a3", ...inB }], { A: ["a1", "a2"], B: ["b1", "n1", "a3"] }],
    ["a task that joins again goes after those that joined meanwhile", [{ id: "n1", ...inB }, { id: "n2", ...inB }, { id: "n1", ...inA }, { id: "n1", ...inB }], { A: ["a1", "a2", "a3"], B: ["b1", "n2", "n1"] }],
    ["a deletion between moves takes its turn", [{ id: "a1", ...inB }, { id: "a1", deletedAt: "2026-01-01T00:00:00Z" }, { id: "a2", ...inB }], { A: ["a3"], B: ["b1", "a2"] }],
    ["payloads that stay where they are change nothing", [{ id: "a2", ...inA }, { id: "b1", ...inB }], { A: ["a1", "a2", "a3"], B: ["b1"] }],
  ])("%s", (_name, payloads, expected) => {
    const together = seeded();
    updateTasksCache(together, payloads);
    expect({ A: tasksOf(together, colA), B: tasksOf(together, colB) }).toEqual(expected);
    const oneByOne = seeded();
    for (const payload of payloads) updateTaskCache(oneByOne, payload);
    expect(together.extract()).toEqual(oneByOne.extract());
  });

  it("a list that nothing changes keeps its array, so its screens are not read again", () => {
    const cache = seeded();
    const before = (cache.extract().ROOT_QUERY as Record<string, unknown>)['getTasksNew:{"project":"p1","stateProject":"B"}'];
    updateTasksCache(cache, [{ id: "a1", ...inA }, { id: "a2", ...inA, name: "renamed" }]);
    expect((cache.extract().ROOT_QUERY as Record<string, unknown>)['getTasksNew:{"project":"p1","stateProject":"B"}']).toBe(before);
  });

  it("with the records already stored, the lists follow and the records are not written again", () => {
    const cache = seeded();
    const modify = vi.spyOn(cache, "modify");
    updateTasksCache(cache, [{ id: "a1", ...inB, name: "moved" }], true);
    expect(tasksOf(cache, colB)).toEqual(["b1", "a1"]);
    expect(modify.mock.calls.filter(([options]) => options.id !== "ROOT_QUERY")).toEqual([]);
    // Without it the record takes the payload's fields.
    updateTasksCache(cache, [{ id: "a2", ...inB, name: "renamed" }]);
    expect((cache.extract()["Task:a2"] as Record<string, unknown>).name).toBe("renamed");
  });
});

describe("dueDateCategory", () => {
  const now = new Date(2026, 4, 10, 12, 0, 0);
  it.each([
    [null, "unassigned"],
    ["not a date", "unassigned"],
    [new Date(2026, 4, 9, 23, 0).toISOString(), "overdue"],
    [new Date(2026, 4, 10, 8, 0).toISOString(), "today"],
    [new Date(2026, 4, 12, 8, 0).toISOString(), "next7days"],
    [new Date(2026, 4, 17, 0, 0).toISOString(), "next7days"],
    [new Date(2026, 4, 17, 0, 1).toISOString(), "later"],
  ])("%s -> %s", (deadline, expected) => expect(dueDateCategory(deadline, now)).toBe(expected));
});

describe("scoped writers (files, documents, folders)", () => {
  const FILES = gql`query F($project: ID, $folder: ID, $task: ID, $privat: ID) { getFiles(project: $project, folder: $folder, task: $task, privat: $privat) { id deletedAt } }`;
  const FOLDERS = gql`query G($project: ID, $folder: ID, $type: String) { getFolders(project: $project, folder: $folder, type: $type) { id deletedAt } }`;
  const WALLS = gql`query W($project: ID, $folder: ID) { getWalls(project: $project, folder: $folder) { id deletedAt } }`;
  const ids = (data: any, field: string) => data?.[field]?.map((x: { id: string }) => x.id) ?? null;

  it("files: a task's files list as the folder with the task's id; a file in a folder never joins the space top level", () => {
    const cache = newCache();
    const seed = (variables: object) => cache.writeQuery({ query: FILES, variables, data: { getFiles: [{ __typename: "File", id: "f0", deletedAt: null }] } });
    seed({ project: "p1" });
    seed({ folder: "t9" });
    seed({ privat: "c1" });
    seed({});
    updateFileCache(cache, { ...put(cache, { __typename: "File", id: "f1", deletedAt: null }), project: "p1", task: ref("Task", "t9"), folder: null });
    expect(ids(cache.readQuery({ query: FILES, variables: { project: "p1" } }), "getFiles")).toEqual(["f0"]);
    expect(ids(cache.readQuery({ query: FILES, variables: { folder: "t9" } }), "getFiles")).toEqual(["f1", "f0"]);
    expect(ids(cache.readQuery({ query: FILES, variables: { privat: "c1" } }), "getFiles")).toEqual(["f0"]);
    expect(ids(cache.readQuery({ query: FILES, variables: {} }), "getFiles")).toEqual(["f1", "f0"]);
    updateFileCache(cache, { id: "f1", deletedAt: "2026-01-01" });
    expect(ids(cache.readQuery({ query: FILES, variables: {} }), "getFiles")).toEqual(["f0"]);
    expect(cache.extract()["File:f1"]).toBeUndefined();
  });

  it("folders: a folder moved under another leaves the root list and is appended to its parent's", () => {
    const cache = newCache();
    const seed = (variables: object, list: string[]) =>
      cache.writeQuery({ query: FOLDERS, variables, data: { getFolders: list.map((id) => ({ __typename: "Folder", id, deletedAt: null })) } });
    seed({ project: "p1", type: "files", folder: null }, ["a", "moved"]);
    seed({ project: "p1", type: "files", folder: "a" }, ["x"]);
    seed({ project: "p1", type: "docs", folder: "a" }, []);
    updateFolderCache(cache, { id: "moved", type: "files", project: ref("Project", "p1"), upfolder: ref("Folder", "a") });
    expect(ids(cache.readQuery({ query: FOLDERS, variables: { project: "p1", type: "files", folder: null } }), "getFolders")).toEqual(["a"]);
    expect(ids(cache.readQuery({ query: FOLDERS, variables: { project: "p1", type: "files", folder: "a" } }), "getFolders")).toEqual(["x", "moved"]);
    expect(ids(cache.readQuery({ query: FOLDERS, variables: { project: "p1", type: "docs", folder: "a" } }), "getFolders")).toEqual([]);
  });

  it("documents: joins its folder's list at the front and leaves the space's top level", () => {
    const cache = newCache();
    cache.writeQuery({ query: WALLS, variables: { project: "p1" }, data: { getWalls: [{ __typename: "Wall", id: "d1", deletedAt: null }] } });
    cache.writeQuery({ query: WALLS, variables: { folder: "fo" }, data: { getWalls: [{ __typename: "Wall", id: "d0", deletedAt: null }] } });
    put(cache, { __typename: "Wall", id: "d1", folder: null, project: null });
    updateDocCache(cache, { id: "d1", project: "p1", folder: "fo" });
    expect(ids(cache.readQuery({ query: WALLS, variables: { project: "p1" } }), "getWalls")).toEqual([]);
    expect(ids(cache.readQuery({ query: WALLS, variables: { folder: "fo" } }), "getWalls")).toEqual(["d1", "d0"]);
    expect((cache.extract()["Wall:d1"] as any).folder).toEqual({ __ref: "Folder:fo" });
  });
});

describe("messages and conversations", () => {
  const MESSAGES = gql`query M($privat: ID, $first: Int) { getMessages(privat: $privat, first: $first) { id body } }`;
  const PRIVATS = gql`query { getPrivats { id name lastMessage unread } }`;

  function seeded() {
    const cache = newCache();
    cache.writeQuery({ query: PRIVATS, data: { getPrivats: [{ __typename: "Privat", id: "c1", name: "Ann", lastMessage: null, unread: 2 }] } });
    cache.writeQuery({ query: MESSAGES, variables: { privat: "c1" }, data: { getMessages: [{ __typename: "Message", id: "m0", body: "old" }] } });
    cache.writeQuery({ query: MESSAGES, variables: { privat: "c2" }, data: { getMessages: [] } });
    return cache;
  }
  const messageIds = (cache: InMemoryCache, privat: string) =>
    cache.readQuery<{ getMessages: { id: string }[] }>({ query: MESSAGES, variables: { privat } })!.getMessages.map((m) => m.id);
  const privat = (cache: InMemoryCache) => cache.extract()["Privat:c1"] as Record<string, any>;

  it.each([
    { name: "from another member", type: "text", author: "u2", unread: 3, last: "2026-02-01T00:00:00Z" },
    { name: "the user's own", type: "text", author: "me", unread: 2, last: "2026-02-01T00:00:00Z" },
    { name: "an activity", type: "Activity", author: "u2", unread: 2, last: null },
    { name: "a video activity", type: "videoactivity", author: "u2", unread: 2, last: null },
    { name: "a reaction notice", type: "reacted", author: "u2", unread: 2, last: null },
    { name: "a mention notice", type: "mentioned", author: "u2", unread: 2, last: null },
  ])("$name: put at the front of its conversation only; unread $unread", ({ type, author, unread, last }) => {
    const cache = seeded();
    updateMessageCache(cache, { id: "m1", body: "hi", type, author: ref("User", author), privat: ref("Privat", "c1"), createdAt: "2026-02-01T00:00:00Z" }, undefined, "me");
    expect(messageIds(cache, "c1")).toEqual(["m1", "m0"]);
    expect(messageIds(cache, "c2")).toEqual([]);
    expect(privat(cache).unread).toBe(unread);
    expect(privat(cache).lastMessage).toBe(last);
    expect((cache.extract()["Message:m1"] as any).author).toEqual({ __ref: "User:" + author });
  });

  it("a reply joins its parent's replies once", () => {
    const cache = seeded();
    const reply = { id: "m2", body: "re", author: "u2", privat: "c1", parent: { id: "m0" }, createdAt: "2026-02-02T00:00:00Z" };
    updateMessageCache(cache, reply);
    updateMessageCache(cache, reply);
    expect((cache.extract()["Message:m0"] as any).replies).toEqual([{ __ref: "Message:m2" }]);
  });

  it("private conversations: renewed in place, new ones at the front; last viewed clears unread", () => {
    const cache = seeded();
    updatePrivatCache(cache, put(cache, { __typename: "Privat", id: "c9", name: "Bo", lastMessage: null, unread: 0 }));
    updatePrivatCache(cache, { id: "c1", name: "Ann B" });
    const list = cache.readQuery<{ getPrivats: { id: string; name: string }[] }>({ query: PRIVATS })!.getPrivats;
    expect(list.map((p) => [p.id, p.name])).toEqual([["c9", "Bo"], ["c1", "Ann B"]]);
    updateLastViewedCache(cache, { privat: "c1" });
    expect(privat(cache).unread).toBe(0);
    expect(typeof privat(cache).updated).toBe("string");
  });

  it("reactions are appended once and removed from the messages listed", () => {
    const cache = seeded();
    updateReactionCache(cache, { __typename: "Reaction", id: "r1", emoji: "👍", message: { id: "m0" } });
    updateReactionCache(cache, { __typename: "Reaction", id: "r1", emoji: "👍", message: "m0" });
    expect((cache.extract()["Message:m0"] as any).reactions).toEqual([{ __ref: "Reaction:r1" }]);
    removeReactionCache(cache, "r1");
    expect((cache.extract()["Message:m0"] as any).reactions).toEqual([]);
    expect(cache.extract()["Reaction:r1"]).toBeUndefined();
  });
});

describe("spaces, teams, users, calls, tags", () => {
  it("a space is put at the front once and a deleted one is removed and evicted", () => {
    const cache = newCache();
    const Q = gql`query { getProjects { id name deletedAt } }`;
    cache.writeQuery({ query: Q, data: { getProjects: [{ __typename: "Project", id: "p1", name: "A", deletedAt: null }] } });
    updateSpaceCache(cache, { ...put(cache, { __typename: "Project", id: "p2", name: "B", deletedAt: null }), users: [{ id: "u1" }] });
    updateSpaceCache(cache, { id: "p1", name: "A2" });
    expect(cache.readQuery<any>({ query: Q })!.getProjects.map((p: any) => p.name)).toEqual(["B", "A2"]);
    updateSpaceCache(cache, { id: "p2", deletedAt: "2026-01-01" });
    expect(cache.readQuery<any>({ query: Q })!.getProjects.map((p: any) => p.id)).toEqual(["p1"]);
    expect(cache.extract()["Project:p2"]).toBeUndefined();
  });

  it.each([
    { name: "another team listing the user: renewed, never replaces the current team", users: ["me"], invited: undefined, teams: ["t1", "t2"], current: "t1" },
    { name: "no longer listed: removed, getTeam unchanged", users: ["u9"], invited: undefined, teams: ["t1"], current: "t1" },
    { name: "invited only: kept, getTeam unchanged", users: ["u9"], invited: [{ id: "me" }], teams: ["t1", "t2"], current: "t1" },
    { name: "membership unknown: kept in place", users: undefined, invited: undefined, teams: ["t1", "t2"], current: "t1" },
  ])("team push, $name", ({ users, invited, teams, current }) => {
    const cache = newCache();
    const TEAMS = gql`query { getTeams { id name } }`;
    const TEAM = gql`query { getTeam { id name } }`;
    cache.writeQuery({ query: TEAMS, data: { getTeams: [ref("Team", "t1"), ref("Team", "t2")].map((t) => ({ ...t, name: t.id })) } });
    cache.writeQuery({ query: TEAM, data: { getTeam: { ...ref("Team", "t1"), name: "t1" } } });
    updateTeamCache(cache, { id: "t2", name: "t2", ...(users ? { users } : {}), ...(invited ? { invited } : {}) }, "me");
    expect(cache.readQuery<any>({ query: TEAMS })!.getTeams.map((t: any) => t.id)).toEqual(teams);
    expect(cache.readQuery<any>({ query: TEAM })!.getTeam.id).toBe(current);
  });

  it("a push about the current team refreshes it; a new team listing the user is appended", () => {
    const cache = newCache();
    const TEAMS = gql`query { getTeams { id name } }`;
    const TEAM = gql`query { getTeam { id name } }`;
    cache.writeQuery({ query: TEAMS, data: { getTeams: [{ ...ref("Team", "t1"), name: "t1" }] } });
    cache.writeQuery({ query: TEAM, data: { getTeam: { ...ref("Team", "t1"), name: "t1" } } });
    updateTeamCache(cache, { id: "t1", name: "renamed", users: [{ id: "me" }] }, "me");
    updateTeamCache(cache, put(cache, { __typename: "Team", id: "t3", name: "new" }), "me");
    updateTeamCache(cache, { id: "t3", users: ["me"] }, "me");
    expect(cache.readQuery<any>({ query: TEAM })!.getTeam).toMatchObject({ id: "t1", name: "renamed" });
    expect(cache.readQuery<any>({ query: TEAMS })!.getTeams.map((t: any) => t.id)).toEqual(["t1", "t3"]);
  });

  it("users join every getUsers variant; tags are never added, only renewed", () => {
    const cache = newCache();
    const USERS = gql`query U($project: ID) { getUsers(project: $project) { id firstname } }`;
    const TAGS = gql`query { getTags { id name deletedAt } }`;
    cache.writeQuery({ query: USERS, variables: { project: "p1" }, data: { getUsers: [] } });
    cache.writeQuery({ query: USERS, variables: {}, data: { getUsers: [] } });
    cache.writeQuery({ query: TAGS, data: { getTags: [{ __typename: "Tag", id: "g1", name: "a", deletedAt: null }] } });
    updateUserCache(cache, put(cache, { __typename: "User", id: "u1", firstname: "Ann" }));
    expect(cache.readQuery<any>({ query: USERS, variables: { project: "p1" } })!.getUsers).toHaveLength(1);
    expect(cache.readQuery<any>({ query: USERS, variables: {} })!.getUsers).toHaveLength(1);
    updateTagCache(cache, { id: "g2", name: "new" });
    updateTagCache(cache, { id: "g1", name: "b" });
    expect(cache.readQuery<any>({ query: TAGS })!.getTags.map((t: any) => t.name)).toEqual(["b"]);
  });

  it("a call pushed with no users leaves getVideocalls", () => {
    const cache = newCache();
    const Q = gql`query { getVideocalls { id users { id } } }`;
    cache.writeQuery({ query: Q, data: { getVideocalls: [{ __typename: "Videocall", id: "v1", users: [{ __typename: "User", id: "u1" }] }] } });
    updateVideocallCache(cache, { id: "v1", users: [] });
    expect(cache.readQuery<any>({ query: Q })!.getVideocalls).toEqual([]);
  });
});

describe("removers", () => {
  it("removeTaskWithSubtasksFromCache drops parent and subtasks from lists but evicts only the parent", () => {
    const cache = newCache();
    const Q = gql`query { getTasksNew { id parentTask { id } deletedAt } }`;
    cache.writeQuery({
      query: Q,
      data: { getTasksNew: [{ ...task("p"), parentTask: null }, { ...task("s"), parentTask: ref("Task", "p") }, { ...task("o"), parentTask: null }] },
    });
    removeTaskWithSubtasksFromCache(cache, "p");
    expect(cache.readQuery<any>({ query: Q })!.getTasksNew.map((t: any) => t.id)).toEqual(["o"]);
    expect(cache.extract()["Task:p"]).toBeUndefined();
  });

  it("removeStateFromCache evicts the column record the reader finds", () => {
    const cache = newCache();
    const client = clientOf(cache);
    cache.writeQuery({ query: gql`query { getStatesProject { id value } }`, data: { getStatesProject: [{ __typename: "StateProject", id: "s1", value: "To do" }] } });
    expect(findStateProjectInCache(client, "s1")?.value).toBe("To do");
    removeStateFromCache(cache, "s1");
    expect(findStateProjectInCache(client, "s1")).toBeNull();
  });

  it("an empty id list leaves the cache untouched", () => {
    const cache = newCache();
    cache.writeQuery({ query: gql`query { getFiles { id deletedAt } }`, data: { getFiles: [{ __typename: "File", id: "f", deletedAt: null }] } });
    const before = JSON.stringify(cache.extract());
    removeMultipleItemsFromCache(cache, [], "getFiles", "File");
    expect(JSON.stringify(cache.extract())).toBe(before);
  });
});

describe("readers", () => {
  function seeded() {
    const cache = newCache();
    cache.writeQuery({
      query: gql`query { getTasksNew { id name users { id firstname } parentTask { id } sprint { id isSprint } } }`,
      data: {
        getTasksNew: [
          { ...ref("Task", "t1"), name: "a", users: [{ ...ref("User", "u1"), firstname: "Ann" }], parentTask: ref("Task", "t1"), sprint: { ...ref("Tag", "g1"), isSprint: false } },
          { ...ref("Task", "t2"), name: "b", users: [], parentTask: ref("Task", "t1"), sprint: null },
        ],
      },
    });
    cache.writeQuery({ query: gql`query { getPrivats { id name } }`, data: { getPrivats: [{ ...ref("Privat", "c1"), name: "chat" }] } });
    return clientOf(cache);
  }

  it("resolves users and tolerates a self-reference", () => {
    const client = seeded();
    const found = findTaskInCache(client, "t1")!;
    expect(found.users[0]).toMatchObject({ id: "u1", firstname: "Ann" });
    expect(found.parentTask).toEqual({ __ref: "Task:t1" });
  });

  it("finds a conversation id without a type name and without a full scan", () => {
    const client = seeded();
    const entries = vi.spyOn(Object, "entries");
    expect(findItemInCache(client, "c1")).toMatchObject({ __typename: "Privat", name: "chat" });
    expect(entries).not.toHaveBeenCalled();
    entries.mockRestore();
  });

  it("subtasks, their count map and sprints", () => {
    const client = seeded();
    expect(findSubtasksInCache(client, "t1").map((t) => t.id).sort()).toEqual(["t1", "t2"]);
    expect(buildSubtaskCountMap(client).get("t1")).toBe(2);
    expect(findSprintInCache(client, "g1")).toBeNull();
    expect(findSubtasksInCache(clientOf(newCache()), "t1")).toEqual([]);
  });

  it("the live top-level tasks of a space", () => {
    const cache = newCache();
    const task = (id: string, project: string, parent: string | null, deletedAt: string | null) =>
      [`Task:${id}`, { __typename: "Task", id, project: { __ref: `Project:${project}` }, parentTask: parent ? { __ref: `Task:${parent}` } : null, deletedAt }];
    cache.restore(Object.fromEntries([task("a", "p1", null, null), task("sub", "p1", "a", null), task("gone", "p1", null, "2026-01-01"), task("other", "p2", null, null)]));
    expect(findSpaceTasksInCache(clientOf(cache), "p1").map((t) => t.id)).toEqual(["a"]);
  });
});

describe("on a cache that lacks the lists", () => {
  const payload = { id: "x1", name: "n", author: { id: "u" }, privat: "c", message: "m", createdAt: "2026-01-01", users: ["me"] };
  const writers = Object.entries(all).filter(([name]) => /^update.*Cache$/.test(name));
  const removers = Object.entries(all).filter(([name]) => /^remove.*Cache$/.test(name));
  const readers = Object.entries(all).filter(([name]) => /^find.*InCache$/.test(name) && !["findSubtasksInCache", "findSpaceTasksInCache"].includes(name));

  // An unrelated record and list, which must come out as they went in.
  function unrelated() {
    const cache = newCache();
    cache.writeQuery({ query: gql`query { getDeletedItems { id } }`, data: { getDeletedItems: [{ __typename: "DeletedItem", id: "n1" }] } });
    put(cache, { __typename: "User", id: "u9", firstname: "Nia" });
    return { cache, before: structuredClone(cache.extract()) };
  }

  it.each(writers)("%s changes nothing there, and creates no list", (_name, fn) => {
    const { cache, before } = unrelated();
    (fn as (...a: unknown[]) => void)(cache, payload, "c", "me");
    (fn as (...a: unknown[]) => void)(cache, null);
    expect(cache.extract()).toEqual(before);
  });

  it.each(removers)("%s changes nothing there", (name, fn) => {
    const { cache, before } = unrelated();
    (fn as (...a: unknown[]) => void)(cache, name.includes("Multiple") ? ["x1"] : "x1");
    expect(cache.extract()).toEqual(before);
  });

  it.each([...writers, ...removers])("%s logs a failing cache instead of throwing", (name, fn) => {
    const cache = newCache();
    const broken = () => {
      throw new Error("cache broke");
    };
    for (const method of ["batch", "modify", "evict", "gc", "readQuery", "writeQuery", "writeFragment", "identify", "extract"] as const) {
      vi.spyOn(cache, method).mockImplementation(broken);
    }
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    let outcome: unknown = "returned";
    try {
      (fn as (...a: unknown[]) => void)(cache, name.includes("Multiple") ? ["x1"] : payload, "c", "me");
    } catch (error) {
      outcome = error;
    }
    expect(outcome).toBe("returned");
    expect(logged.mock.calls.some((args) => args.some((a) => a instanceof Error && a.message === "cache broke"))).toBe(true);
    vi.restoreAllMocks();
  });

  it.each(readers)("%s returns null", (_name, fn) => {
    expect((fn as (c: ApolloClient, id: string) => unknown)(clientOf(newCache()), "x1")).toBeNull();
  });
});
