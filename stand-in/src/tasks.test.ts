import { describe, expect, it } from "vitest";
import { SEED } from "./seed.ts";
import { TASK_ERRORS } from "./tasks.ts";
import { gql, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;
const S = SEED.spaces;

const TASK = "id name project { id } stateProject { id } parentTask { id } followers { id } users { id } userPosition deletedAt";
const SET_TASK = `mutation SetTask($id: ID, $name: String!, $project: ID, $stateProject: ID, $parentTask: ID, $users: [ID!]) {
  setTask(id: $id, name: $name, project: $project, stateProject: $stateProject, parentTask: $parentTask, users: $users) { ${TASK} idCode }
}`;
const EDI_TASK = `mutation EdiTask($id: ID!, $name: String, $project: ID, $stateProject: ID, $deadline: DateTime, $priority: Int) {
  ediTask(id: $id, name: $name, project: $project, stateProject: $stateProject, deadline: $deadline, priority: $priority) { ${TASK} deadline priority completedAt }
}`;
const DEL_TASK = `mutation DelTask($task: ID!, $delSubtasks: Boolean) { delTask(task: $task, delSubtasks: $delSubtasks) { id } }`;
const DUPLICATE = `mutation DuplicateTask($id: ID, $task: ID!) { duplicateTask(id: $id, task: $task) { ${TASK} positionSection } }`;
const FOLLOW = `mutation FollowTask($task: ID!) { followTask(task: $task) { ${TASK} } }`;
const UNFOLLOW = `mutation UnfollowTask($task: ID!) { unfollowTask(task: $task) { ${TASK} } }`;
const ADD_ENTRY = `mutation AddTimeEntry($task: ID!, $duration: Int!, $startTime: DateTime!, $id: ID!) {
  addTimeEntry(task: $task, duration: $duration, startTime: $startTime, id: $id) { id duration user { id } }
}`;
const REMOVE_ENTRY = "mutation RemoveTimeEntry($id: ID!) { removeTimeEntry(id: $id) }";
const SUBTASK_POSITION = "mutation UpdateSubtaskPosition($task: ID!, $position: Float!) { updateSubtaskPosition(task: $task, position: $position) }";
const LINK_PR = "mutation LinkGithubPR($taskId: ID!, $prUrl: String!) { linkGithubPR(taskId: $taskId, prUrl: $prUrl) { id type number url } }";
const LINK = "mutation LinkTaskResource($taskId: ID!, $url: String!) { linkTaskResource(taskId: $taskId, url: $url) { id type url } }";
const UNLINK = "mutation UnlinkTaskResource($taskId: ID!, $resourceId: ID!) { unlinkTaskResource(taskId: $taskId, resourceId: $resourceId) }";
const UPDATE_STATES = "mutation UpdateStates($ids: [ID], $positions: [Int]) { updateStates(ids: $ids, positions: $positions) }";
const UPDATE_STATE = "mutation UpdateState($state: ID!, $value: String) { updateState(state: $state, value: $value) { id value } }";
const DELETE_STATE = "mutation DeleteState($state: ID!) { deleteState(state: $state) { id } }";
const GET_TASKS = `query GetTasksNew($project: ID, $stateProject: ID, $assignees: [ID], $first: Int, $skip: Int) {
  getTasksNew(project: $project, stateProject: $stateProject, assignees: $assignees, first: $first, skip: $skip) { id name users { id } }
}`;
const GET_TASK = "query GetTask($id: ID!) { getTask(id: $id) { id trackingTimes { id } githubLinks { id } } }";

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test" } as const;
type Who = keyof typeof EMAILS;

async function as(who: Who, query: string, variables?: Record<string, unknown>) {
  const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}
const taskNamed = (name: string) => s.store.list("Task", (t) => t.name === name)[0]!;
const statesOf = (space: string) => s.store.list("StateProject", (x) => x.project === space).sort((a, b) => a.position - b.position);
const ENG_TASK = "Write API docs";
const MKT_TASK = "Plan the launch post";

/** Collects what subTask pushes to `userId` until `stop` is called. */
function taskPushes(userId: string) {
  const it = s.pubsub.iterate("subTask", userId);
  const got: any[] = [];
  const pump = (async () => {
    for (;;) {
      const r = await it.next();
      if (r.done) return;
      got.push(r.value.subTask);
    }
  })();
  return async () => {
    await new Promise((r) => setTimeout(r, 20));
    await it.return!();
    await pump;
    return got;
  };
}

describe("refused task, state and time-entry operations", () => {
  // Alex is not a member of Marketing; every change there is refused to him.
  const entryOf = (task: string, user: string) =>
    s.store.put("TrackingTime", { id: "5eede0000000000000000001", task: taskNamed(task).id, user, duration: 60, startTime: "2024-01-01T00:00:00.000Z" });

  const cases: [string, Who, () => [string, Record<string, unknown>], string][] = [
    ["setTask with an id already taken", "demo", () => [SET_TASK, { id: taskNamed(ENG_TASK).id, name: "Overwrite", project: S.engineering }], TASK_ERRORS.idTaken],
    ["setTask in a space of which the caller is no member", "alex", () => [SET_TASK, { name: "Sneak", project: S.marketing }], "Wrong Project"],
    ["ediTask of a task in a space of which the caller is no member", "alex", () => [EDI_TASK, { id: taskNamed(MKT_TASK).id, name: "Renamed" }], TASK_ERRORS.wrongTask],
    ["ediTask moving a task into a space of which the caller is no member", "alex", () => [EDI_TASK, { id: taskNamed(ENG_TASK).id, project: S.marketing }], "Wrong Project"],
    ["ediTask into another space's state of which the caller is no member", "alex", () => [EDI_TASK, { id: taskNamed(ENG_TASK).id, stateProject: statesOf(S.marketing)[1].id }], TASK_ERRORS.wrongState],
    ["ediTask into a state of another space of the caller's", "demo", () => [EDI_TASK, { id: taskNamed(ENG_TASK).id, stateProject: statesOf(S.personal).at(-1)!.id }], TASK_ERRORS.otherSpaceState],
    ["ediTask moving a task with a state of the space it leaves", "demo", () =>
      [EDI_TASK, { id: taskNamed(ENG_TASK).id, project: S.marketing, stateProject: statesOf(S.engineering)[0].id }], TASK_ERRORS.otherSpaceState],
    ["setTask with a state of another space", "demo", () => [SET_TASK, { name: "Astray", project: S.engineering, stateProject: statesOf(S.marketing)[0].id }], TASK_ERRORS.otherSpaceState],
    ["delTask of a task in a space of which the caller is no member", "alex", () => [DEL_TASK, { task: taskNamed(MKT_TASK).id }], TASK_ERRORS.wrongTask],
    ["duplicateTask of a task in a space of which the caller is no member", "alex", () => [DUPLICATE, { task: taskNamed(MKT_TASK).id }], TASK_ERRORS.wrongTask],
    ["duplicateTask onto an id already taken", "demo", () => [DUPLICATE, { id: taskNamed(MKT_TASK).id, task: taskNamed(ENG_TASK).id }], TASK_ERRORS.idTaken],
    ["followTask of a task in a space of which the caller is no member", "alex", () => [FOLLOW, { task: taskNamed(MKT_TASK).id }], TASK_ERRORS.wrongTask],
    ["addTimeEntry with an id already taken", "demo", () => {
      entryOf(ENG_TASK, U.demo);
      return [ADD_ENTRY, { task: taskNamed(ENG_TASK).id, duration: 5, startTime: "2024-01-01T00:00:00.000Z", id: "5eede0000000000000000001" }];
    }, TASK_ERRORS.idTaken],
    ["removeTimeEntry on a task of a space of which the caller is no member", "alex", () => {
      entryOf(MKT_TASK, U.alex);
      return [REMOVE_ENTRY, { id: "5eede0000000000000000001" }];
    }, TASK_ERRORS.wrongEntry],
    ["removeTimeEntry of an entry someone else tracked", "sam", () => {
      entryOf(ENG_TASK, U.alex);
      return [REMOVE_ENTRY, { id: "5eede0000000000000000001" }];
    }, TASK_ERRORS.notAuthor],
    ["removeTimeEntry of no entry", "demo", () => [REMOVE_ENTRY, { id: "5eede0000000000000000404" }], TASK_ERRORS.wrongEntry],
    ["updateStates with a state of a space of which the caller is no member", "alex", () =>
      [UPDATE_STATES, { ids: [statesOf(S.engineering)[1].id, statesOf(S.marketing)[0].id], positions: [1, 2] }], TASK_ERRORS.wrongState],
    ["updateStates with fewer positions than states", "demo", () => [UPDATE_STATES, { ids: statesOf(S.engineering).map((x) => x.id), positions: [1] }], TASK_ERRORS.positions],
    ["updateState of a space of which the caller is no member", "alex", () => [UPDATE_STATE, { state: statesOf(S.marketing)[0].id, value: "Mine" }], TASK_ERRORS.wrongState],
    ["deleteState of a space of which the caller is no member", "alex", () => [DELETE_STATE, { state: statesOf(S.marketing)[0].id }], TASK_ERRORS.wrongState],
    ["linkTaskResource with an address that is not on the web", "demo", () => [LINK, { taskId: taskNamed(ENG_TASK).id, url: "ftp://files.example/x" }], TASK_ERRORS.badUrl],
    ["unlinkTaskResource of a resource the task does not have", "demo", () => [UNLINK, { taskId: taskNamed(ENG_TASK).id, resourceId: "nope" }], TASK_ERRORS.wrongResource],
  ];

  it.each(cases)("%s", async (_name, who, build, error) => {
    const [query, variables] = build();
    const seeded = JSON.stringify([s.store.list("Task"), s.store.list("StateProject"), s.store.list("TrackingTime")]);
    const pushes = taskPushes(U.demo);
    const r = await as(who, query, variables);
    expect(r.errors).toEqual([error]);
    // Nothing changed and nobody heard of anything.
    expect(JSON.stringify([s.store.list("Task"), s.store.list("StateProject"), s.store.list("TrackingTime")])).toBe(seeded);
    expect(await pushes()).toEqual([]);
  });
});

describe("task operations", () => {
  it("keeps the id the client chose for a new task, numbers it within its space and puts it in the first column", async () => {
    const r = await as("demo", SET_TASK, { id: "cnewtask00000000000000001", name: "Client made", project: S.engineering });
    expect(r.errors).toEqual([]);
    expect(r.data.setTask).toMatchObject({ id: "cnewtask00000000000000001", stateProject: { id: statesOf(S.engineering)[0].id } });
    expect(r.data.setTask.idCode).toBe(String(s.store.list("Task", (t) => t.project === S.engineering).length));
  });

  it("pushes the changed task to the space's members after every change", async () => {
    const eng = taskNamed(ENG_TASK).id;
    const entryId = "centry0000000000000000001";
    const steps: [string, Record<string, unknown>][] = [
      [SET_TASK, { id: "cpush00000000000000000001", name: "Pushed", project: S.engineering }],
      [EDI_TASK, { id: eng, priority: 2 }],
      [DUPLICATE, { id: "cpush00000000000000000002", task: eng }],
      [FOLLOW, { task: eng }],
      [UNFOLLOW, { task: eng }],
      [ADD_ENTRY, { task: eng, duration: 90, startTime: "2024-01-01T00:00:00.000Z", id: entryId }],
      [REMOVE_ENTRY, { id: entryId }],
      [SUBTASK_POSITION, { task: eng, position: 250 }],
      [LINK, { taskId: eng, url: "https://example.com/spec" }],
      [DEL_TASK, { task: "cpush00000000000000000001" }],
    ];
    const alex = taskPushes(U.alex);
    for (const [query, variables] of steps) expect((await as("alex", query, variables)).errors).toEqual([]);
    const got = (await alex()).map((t) => t.id);
    expect(got).toEqual(["cpush00000000000000000001", eng, "cpush00000000000000000002", eng, eng, eng, eng, eng, eng, "cpush00000000000000000001"]);
  });

  it("a moved task leaves nothing undone: a cleared deadline is null, an absent field is kept", async () => {
    const id = taskNamed(ENG_TASK).id;
    expect((await as("demo", EDI_TASK, { id, deadline: "2030-01-01T00:00:00.000Z", priority: 1 })).errors).toEqual([]);
    const r = await as("demo", EDI_TASK, { id, deadline: null });
    expect(r.data.ediTask).toMatchObject({ deadline: null, priority: 1 });
  });

  it("moves a task to another space into that board's first column, or into the state of it that is named", async () => {
    const id = taskNamed(ENG_TASK).id;
    const moved = await as("demo", EDI_TASK, { id, project: S.marketing });
    expect(moved.errors).toEqual([]);
    expect(moved.data.ediTask).toMatchObject({ project: { id: S.marketing }, stateProject: { id: statesOf(S.marketing)[0].id } });
    const back = await as("demo", EDI_TASK, { id, project: S.engineering, stateProject: statesOf(S.engineering)[1].id });
    expect(back.data.ediTask.stateProject).toEqual({ id: statesOf(S.engineering)[1].id });
    // A change that keeps the space keeps the state.
    expect((await as("demo", EDI_TASK, { id, project: S.engineering, name: "Renamed" })).data.ediTask.stateProject).toEqual({ id: statesOf(S.engineering)[1].id });
  });

  it("gives a new task the files drafted with it, loose files of its own space only", async () => {
    const file = (id: string, fields: Record<string, unknown>) =>
      s.store.put("File", { id, name: id, project: S.engineering, team: s.store.get("Project", S.engineering)!.team, author: U.demo, task: null, deletedAt: null, ...fields });
    file("cdraftfile000000000000001", {});
    file("cdraftfile000000000000002", { project: S.marketing });
    file("cdraftfile000000000000003", { task: taskNamed(ENG_TASK).id });
    const ids = ["cdraftfile000000000000001", "cdraftfile000000000000002", "cdraftfile000000000000003"];
    const SET_WITH_FILES = `mutation SetTask($id: ID, $name: String!, $project: ID, $files: [ID]) {
      setTask(id: $id, name: $name, project: $project, files: $files) { id files { id } }
    }`;
    const r = await as("demo", SET_WITH_FILES, { id: "cfilestask000000000000001", name: "With files", project: S.engineering, files: ids });
    expect(r.errors).toEqual([]);
    expect(ids.map((id) => s.store.get("File", id)!.task)).toEqual(["cfilestask000000000000001", null, taskNamed(ENG_TASK).id]);
  });

  it("stamps completedAt when a task enters the space's finishing column and clears it when it leaves", async () => {
    const id = taskNamed(ENG_TASK).id;
    const [first, , , done] = statesOf(S.engineering);
    const into = await as("demo", EDI_TASK, { id, stateProject: done.id });
    expect(into.data.ediTask.completedAt).toEqual(expect.any(String));
    const out = await as("demo", EDI_TASK, { id, stateProject: first.id });
    expect(out.data.ediTask.completedAt).toBeNull();
  });

  it("a deleted parent's kept subtasks become top-level tasks; with delSubtasks they go with it", async () => {
    const parent = taskNamed("Design the task board").id;
    const subs = s.store.list("Task", (t) => t.parentTask === parent).map((t) => t.id);
    expect(subs).toHaveLength(2);
    expect((await as("demo", DEL_TASK, { task: parent })).errors).toEqual([]);
    for (const id of subs) expect(s.store.get("Task", id)).toMatchObject({ parentTask: null, deletedAt: null });

    const other = taskNamed(ENG_TASK).id;
    const child = (await as("demo", SET_TASK, { name: "Child", project: S.engineering, parentTask: other })).data.setTask.id;
    expect((await as("demo", DEL_TASK, { task: other, delSubtasks: true })).errors).toEqual([]);
    expect(s.store.get("Task", child)!.deletedAt).toEqual(expect.any(String));
  });

  it("copies a task under the client's id right after its source", async () => {
    const source = taskNamed(ENG_TASK);
    const r = await as("demo", DUPLICATE, { id: "ccopy00000000000000000001", task: source.id });
    expect(r.data.duplicateTask).toMatchObject({ id: "ccopy00000000000000000001", name: ENG_TASK, positionSection: source.positionSection + 0.00001 });
  });

  it("adds and removes the caller's time entries on the task", async () => {
    const id = taskNamed(ENG_TASK).id;
    const added = await as("sam", ADD_ENTRY, { task: id, duration: 600, startTime: "2024-01-01T09:00:00.000Z", id: "centry0000000000000000002" });
    expect(added.data.addTimeEntry).toEqual({ id: "centry0000000000000000002", duration: 600, user: { id: U.sam } });
    expect((await as("sam", GET_TASK, { id })).data.getTask.trackingTimes).toEqual([{ id: "centry0000000000000000002" }]);
    expect((await as("sam", REMOVE_ENTRY, { id: "centry0000000000000000002" })).data.removeTimeEntry).toBe("centry0000000000000000002");
    expect((await as("sam", GET_TASK, { id })).data.getTask.trackingTimes).toEqual([]);
  });

  it("links a pull request, a plain link, and unlinks", async () => {
    const id = taskNamed(ENG_TASK).id;
    const pr = await as("demo", LINK_PR, { taskId: id, prUrl: "https://GitHub.com/acme/app/pull/42" });
    expect(pr.data.linkGithubPR).toMatchObject({ type: "PR", number: 42 });
    const link = await as("demo", LINK, { taskId: id, url: "https://example.com/design" });
    expect(link.data.linkTaskResource).toMatchObject({ type: "LINK", url: "https://example.com/design" });
    await as("demo", UNLINK, { taskId: id, resourceId: pr.data.linkGithubPR.id });
    expect((await as("demo", GET_TASK, { id })).data.getTask.githubLinks).toEqual([{ id: link.data.linkTaskResource.id }]);
  });

  it("reorders all states of a space at once", async () => {
    const ids = statesOf(S.engineering).map((x) => x.id).reverse();
    expect((await as("demo", UPDATE_STATES, { ids, positions: [1, 2, 3, 4] })).errors).toEqual([]);
    expect(statesOf(S.engineering).map((x) => x.id)).toEqual(ids);
  });
});

describe("board columns", () => {
  it("pages a column ten tasks at a time", async () => {
    const todo = statesOf(S.engineering)[0].id;
    const vars = { project: S.engineering, stateProject: todo, first: 10 };
    const first = await as("demo", GET_TASKS, { ...vars, skip: 0 });
    const second = await as("demo", GET_TASKS, { ...vars, skip: 10 });
    expect(first.data.getTasksNew).toHaveLength(10);
    expect(second.data.getTasksNew.length).toBeGreaterThan(0);
    expect(second.data.getTasksNew.length).toBeLessThan(10);
    const all = [...first.data.getTasksNew, ...second.data.getTasksNew].map((t: { id: string }) => t.id);
    expect(new Set(all).size).toBe(all.length);
  });

  it("an assignee column holds exactly that set of people; an empty set is the unassigned column", async () => {
    const both = await as("demo", GET_TASKS, { project: S.engineering, assignees: [U.alex, U.demo] });
    expect(both.data.getTasksNew.map((t: { name: string }) => t.name)).toEqual(["Fix login redirect loop"]);
    const none = await as("demo", GET_TASKS, { project: S.engineering, assignees: [] });
    expect(none.data.getTasksNew.length).toBeGreaterThan(0);
    expect(none.data.getTasksNew.every((t: { users: unknown[] }) => t.users.length === 0)).toBe(true);
  });
});
