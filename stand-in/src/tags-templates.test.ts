import { describe, expect, it } from "vitest";
import { SEED } from "./seed.ts";
import { TASK_ERRORS } from "./tasks.ts";
import { gql, pushesOf, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;
const S = SEED.spaces;

const TAG = "id name color isSprint deletedAt";
const GET_TAGS = `query GetTags($project: ID) { getTags(project: $project) { ${TAG} } }`;
const SET_TAG = `mutation SetTag($name: String!, $project: ID!, $isSprint: Boolean, $color: String) {
  setTag(name: $name, project: $project, isSprint: $isSprint, color: $color) { ${TAG} }
}`;
const EDI_TAG = `mutation EdiTag($id: ID!, $name: String, $tasks: [ID]) { ediTag(id: $id, name: $name, tasks: $tasks) { ${TAG} } }`;
const DEL_TAG = `mutation delTag($id: ID!) { delTag(id: $id) { ${TAG} } }`;
const TEMPLATE = "id name type deletedAt tasks { id name isTemplate subtasks { id } } lists { id name } spaces { id name } docs { id }";
const GET_TEMPLATES = `query GetTemplates { getTemplates { ${TEMPLATE} } }`;
const SET_TEMPLATE = `mutation SetTemplate($name: String, $type: String, $tasks: [ID], $docs: [ID], $lists: [ID], $spaces: [ID]) {
  setTemplate(name: $name, type: $type, tasks: $tasks, docs: $docs, lists: $lists, spaces: $spaces) { ${TEMPLATE} }
}`;
const EDI_TEMPLATE = `mutation EdiTemplate($id: ID!, $name: String, $tasks: [ID], $spaces: [ID]) {
  ediTemplate(id: $id, name: $name, tasks: $tasks, spaces: $spaces) { ${TEMPLATE} }
}`;
const DEL_TEMPLATE = "mutation DelTemplate($id: ID!) { delTemplate(id: $id) { id } }";

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test" } as const;
type Who = keyof typeof EMAILS;

async function as(who: Who, query: string, variables?: Record<string, unknown>) {
  const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}
const tagNamed = (name: string) => s.store.list("Tag", (t) => t.name === name)[0]!;
const taskNamed = (name: string) => s.store.list("Task", (t) => t.name === name)[0]!;

describe("refused tag and template operations", () => {
  // Alex is not a member of Marketing; the second team's template is no business of the demo team's.
  const marketingTag = () => s.store.put("Tag", { name: "press", color: "#fff", isSprint: false, project: S.marketing, deletedAt: null });
  const labsTemplate = () => s.store.put("Template", { name: "Labs", type: "list", team: SEED.secondTeam, tasks: [], deletedAt: null });

  const cases: [string, Who, () => [string, Record<string, unknown>], string][] = [
    ["setTag in a space of which the caller is no member", "alex", () => [SET_TAG, { name: "mine", project: S.marketing }], "Wrong Project"],
    ["ediTag of a tag of a space of which the caller is no member", "alex", () => [EDI_TAG, { id: marketingTag().id, name: "x" }], TASK_ERRORS.wrongTag],
    ["delTag of a tag of a space of which the caller is no member", "alex", () => [DEL_TAG, { id: marketingTag().id }], TASK_ERRORS.wrongTag],
    ["delTag of a tag already deleted", "demo", () => [DEL_TAG, { id: s.store.put("Tag", { ...marketingTag(), deletedAt: "2024-01-01T00:00:00.000Z" }).id }], TASK_ERRORS.wrongTag],
    ["setTemplate naming a task of a space of which the caller is no member", "alex", () =>
      [SET_TEMPLATE, { name: "Steal", type: "task", tasks: [taskNamed("Plan the launch post").id] }], TASK_ERRORS.wrongTemplate],
    ["setTemplate naming a space of which the caller is no member", "alex", () => [SET_TEMPLATE, { name: "Steal", type: "space", spaces: [S.marketing] }], TASK_ERRORS.wrongTemplate],
    ["setTemplate of an unknown kind", "demo", () => [SET_TEMPLATE, { name: "Odd", type: "board" }], TASK_ERRORS.templateKind],
    ["ediTemplate of another team's template", "demo", () => [EDI_TEMPLATE, { id: labsTemplate().id, name: "Mine" }], TASK_ERRORS.wrongTemplate],
    ["delTemplate of another team's template", "demo", () => [DEL_TEMPLATE, { id: labsTemplate().id }], TASK_ERRORS.wrongTemplate],
  ];

  it.each(cases)("%s", async (_name, who, build, error) => {
    const [query, variables] = build();
    const seeded = JSON.stringify([s.store.list("Tag"), s.store.list("Template"), s.store.list("Task")]);
    const r = await as(who, query, variables);
    expect(r.errors).toEqual([error]);
    expect(JSON.stringify([s.store.list("Tag"), s.store.list("Template"), s.store.list("Task")])).toBe(seeded);
  });
});

describe("tags and lists", () => {
  it("creates a list and a tag in a space, and lists them with the space's others", async () => {
    const list = await as("demo", SET_TAG, { name: "Sprint 13", project: S.engineering, isSprint: true, color: "#d5e1e4" });
    const tag = await as("demo", SET_TAG, { name: "docs", project: S.engineering });
    expect(list.data.setTag).toMatchObject({ name: "Sprint 13", isSprint: true, color: "#d5e1e4", deletedAt: null });
    expect(tag.data.setTag).toMatchObject({ name: "docs", isSprint: false });
    const names = (await as("demo", GET_TAGS, { project: S.engineering })).data.getTags.map((t: { name: string }) => t.name);
    expect(names).toEqual(expect.arrayContaining(["bug", "ui", "Sprint 12", "Sprint 13", "docs"]));
    expect((await as("demo", GET_TAGS, { project: S.marketing })).data.getTags).toEqual([]);
  });

  it("a deleted tag or list leaves the space's tags and every task that carried it, and its tasks are pushed", async () => {
    const sprint = tagNamed("Sprint 12");
    const bug = tagNamed("bug");
    const carried = s.store.list("Task", (t) => t.sprint === sprint.id).map((t) => t.id);
    expect(carried.length).toBeGreaterThan(0);
    const pushes = pushesOf(s.pubsub, "subTask", U.alex);
    expect((await as("demo", DEL_TAG, { id: sprint.id })).data.delTag.deletedAt).not.toBeNull();
    expect((await as("demo", DEL_TAG, { id: bug.id })).errors).toEqual([]);
    const left = (await as("demo", GET_TAGS, { project: S.engineering })).data.getTags.map((t: { name: string }) => t.name);
    expect(left).toEqual(["ui"]);
    expect(s.store.list("Task", (t) => t.sprint === sprint.id || (t.tags ?? []).includes(bug.id))).toEqual([]);
    const pushed = new Set((await pushes()).map((t) => t.id));
    for (const id of carried) expect(pushed.has(id)).toBe(true);
    // Other tags stay on their tasks.
    expect(taskNamed("Design the task board").tags).toEqual([tagNamed("ui").id]);
  });

  it("editing a list with tasks puts them into it; a tag joins the tasks' tags", async () => {
    const sprint = tagNamed("Sprint 12");
    const other = taskNamed("Plan the launch post");
    const mine = (await as("demo", SET_TAG, { name: "Sprint 13", project: S.engineering, isSprint: true })).data.setTag;
    await as("demo", EDI_TAG, { id: mine.id, name: "Sprint 13b", tasks: [taskNamed("Write API docs").id] });
    expect(taskNamed("Write API docs").sprint).toBe(mine.id);
    expect(tagNamed("Sprint 13b").id).toBe(mine.id);
    await as("demo", EDI_TAG, { id: tagNamed("ui").id, tasks: [taskNamed("Write API docs").id, other.id] });
    expect(taskNamed("Write API docs").tags).toEqual([tagNamed("ui").id]);
    expect(sprint.deletedAt).toBeNull();
  });
});

describe("templates", () => {
  it("saves a template of the caller's team with its parts, renames it, and hides it once deleted", async () => {
    const made = await as("demo", "mutation SetTask($name: String!, $isTemplate: Boolean) { setTask(name: $name, isTemplate: $isTemplate) { id } }", {
      name: "Weekly report",
      isTemplate: true,
    });
    const taskId = made.data.setTask.id;
    const tpl = (await as("demo", SET_TEMPLATE, { name: "Report", type: "task", tasks: [taskId] })).data.setTemplate;
    expect(tpl).toMatchObject({ name: "Report", type: "task", tasks: [{ id: taskId, name: "Weekly report", isTemplate: true, subtasks: [] }], lists: [], spaces: [], docs: [] });

    // Alex shares the team: he sees it beside the demo's own; a template task never shows on a board.
    const seeded = (await as("demo", GET_TEMPLATES)).data.getTemplates.map((t: { name: string }) => t.name);
    expect(seeded).toEqual(["Bug report", "Sprint kick-off", "Report"]);
    expect((await as("alex", GET_TEMPLATES)).data.getTemplates.map((t: { id: string }) => t.id)).toContain(tpl.id);
    const board = await as("demo", "query { getTasksNew { id } }");
    expect(board.data.getTasksNew.map((t: { id: string }) => t.id)).not.toContain(taskId);

    const renamed = (await as("demo", EDI_TEMPLATE, { id: tpl.id, name: "Weekly", spaces: [S.engineering] })).data.ediTemplate;
    // Parts not given stay as they were.
    expect(renamed).toMatchObject({ name: "Weekly", type: "task", tasks: [{ id: taskId }], spaces: [{ id: S.engineering, name: "Engineering" }] });

    expect((await as("demo", DEL_TEMPLATE, { id: tpl.id })).data.delTemplate).toEqual({ id: tpl.id });
    expect((await as("demo", GET_TEMPLATES)).data.getTemplates.map((t: { id: string }) => t.id)).not.toContain(tpl.id);
    expect((await as("demo", DEL_TEMPLATE, { id: tpl.id })).errors).toEqual([TASK_ERRORS.wrongTemplate]);
  });

  it("a template without a kind keeps none; lists name the space's lists", async () => {
    const sprint = tagNamed("Sprint 12");
    const tpl = (await as("demo", SET_TEMPLATE, { name: "Old", lists: [sprint.id] })).data.setTemplate;
    expect(tpl).toMatchObject({ type: null, lists: [{ id: sprint.id, name: "Sprint 12" }], tasks: [] });
  });
});
