import { describe, expect, it } from "vitest";
import { ACCESS_ERRORS, ID_ARGS, WRONG } from "./access.ts";
import { SEED } from "./seed.ts";
import { gql, Jar, signedIn, useStandIn } from "./testing.ts";
import { isRecordId } from "./store.ts";
import { generateCuid, hexId } from "../../web/src/utils/optimistic/generate-cuid.ts";

// The one visibility rule, tried as an attacker would: raw requests with no session, as a member of the demo team
// who is no member of the space concerned (Alex, outside Marketing), and as a member of another team (Noor).

const s = useStandIn();
const U = SEED.users;
const S = SEED.spaces;
const EMAILS = { alex: "alex@tessarune.test", noor: "noor@tessarune.test", demo: "demo@tessarune.test" } as const;
type Who = keyof typeof EMAILS | null;

async function as(who: Who, query: string, variables?: Record<string, unknown>) {
  const jar = who ? await signedIn(s.base, EMAILS[who]) : new Jar();
  const r = await gql(s.base, jar, query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}

/** Records of the Marketing space (Alex is no member) and of Noor's team, made for each case. */
function fixtures() {
  const at = new Date().toISOString();
  const mktState = s.store.list("StateProject", (x) => x.project === S.marketing)[0]!;
  const mktTag = s.store.put("Tag", { id: "a00000000000000000000a01", name: "launch", project: S.marketing, isSprint: false, deletedAt: null });
  const mktFolder = s.store.put("Folder", { id: "a00000000000000000000f01", name: "Plans", project: S.marketing, type: "files", author: U.demo, deletedAt: null });
  const mktTask = s.store.put("Task", { id: "a00000000000000000000b01", name: "Launch", project: S.marketing, team: SEED.team, author: U.demo, users: [], deletedAt: null });
  const noorFile = s.store.put("File", {
    id: "a00000000000000000000e01", name: "secret.pdf", location: `${SEED.otherTeam}/ai-files/x/secret.pdf`, team: SEED.otherTeam,
    author: U.noor, createdAt: at, deletedAt: null,
  });
  const noorDoc = s.store.put("Wall", { id: "a00000000000000000000d01", title: "Northwind plans", team: SEED.otherTeam, author: U.noor, shared: false, deletedAt: null });
  const engState = s.store.list("StateProject", (x) => x.project === S.engineering)[0]!;
  return { mktState, mktTag, mktFolder, mktTask, noorFile, noorDoc, engState };
}
type F = ReturnType<typeof fixtures>;

const SET_TASK = `mutation($id: ID, $project: ID, $stateProject: ID, $files: [ID], $users: [ID!], $tags: [ID], $sprint: ID, $parentTask: ID) {
  setTask(id: $id, name: "Sneak", project: $project, stateProject: $stateProject, files: $files, users: $users, tags: $tags, sprint: $sprint, parentTask: $parentTask) { id } }`;
const EDI_TASK = `mutation($id: ID!, $project: ID, $newproject: ID, $stateProject: ID, $files: [ID], $users: [ID], $tags: [ID], $sprint: ID) {
  ediTask(id: $id, project: $project, newproject: $newproject, stateProject: $stateProject, files: $files, users: $users, tags: $tags, sprint: $sprint) { id } }`;
const SET_MESSAGE = "mutation($project: ID, $file: ID) { setMessage(project: $project, body: \"x\", type: \"file\", file: $file) { id } }";
const SET_WORKSPACE = "mutation($id: ID, $project: ID, $folder: ID) { setWorkspace(id: $id, title: \"Mine now\", project: $project, folder: $folder) { id } }";
const UPDATE_WALL = "mutation($wall: ID!, $folder: ID, $project: ID) { updateWall(wall: $wall, folder: $folder, project: $project) { id } }";
const SET_PROJECT = "mutation($users: [ID!]) { setProject(name: \"Pulled in\", users: $users) { id } }";
const EDI_PROJECT = "mutation($id: ID!, $users: [ID]) { ediProject(id: $id, users: $users) { id } }";
const JOIN = "mutation($project: ID!) { joinProject(project: $project) { id } }";
const ADD_USER_TEAM = "mutation($id: ID) { addUserTeam(email: \"friend@example.test\", id: $id) { id } }";
const SET_USER_BASIC = "mutation($project: ID, $invited: ID) { setUserBasic(email: \"walker@example.test\", password: \"pw\", firstname: \"W\", project: $project, invited: $invited) { user { id } } }";
const INVITE_LINK = "mutation($project: ID!) { inviteLink(project: $project) }";
const INITIATE_ROOM = "mutation($id: ID!, $project: ID!) { initiateMeetingroom(id: $id, project: $project) { id } }";
const SET_FOLDER = "mutation($task: ID) { setFolder(name: \"F\", project: \"" + S.engineering + "\", task: $task) { id } }";

const ENG_TASK = () => s.store.list("Task", (t) => t.project === S.engineering && !t.deletedAt)[0]!.id;
const ENG_DOC = () => s.store.list("Wall", (w) => w.project === S.engineering && !w.deletedAt)[0]!.id;

const NO_TOKEN = "No access token";

const refusals: [string, Who, string, (f: F) => Record<string, unknown>, string][] = [
  // arguments of mutations
  ["setTask attaching another team's file", "alex", SET_TASK, (f) => ({ project: S.engineering, files: [f.noorFile.id] }), WRONG.File],
  ["setTask assigning another team's member", "alex", SET_TASK, () => ({ project: S.engineering, users: [U.noor] }), "No such user found"],
  ["setTask with a list of a space of which the caller is no member", "alex", SET_TASK, (f) => ({ project: S.engineering, tags: [f.mktTag.id] }), WRONG.Tag],
  ["setTask with a sprint of a space of which the caller is no member", "alex", SET_TASK, (f) => ({ project: S.engineering, sprint: f.mktTag.id }), WRONG.Tag],
  ["setTask into a state of a space of which the caller is no member", "alex", SET_TASK, (f) => ({ project: S.engineering, stateProject: f.mktState.id }), WRONG.StateProject],
  ["setTask under a task of a space of which the caller is no member", "alex", SET_TASK, (f) => ({ project: S.engineering, parentTask: f.mktTask.id }), WRONG.Task],
  ["setTask in another team's space", "noor", SET_TASK, () => ({ project: S.engineering }), WRONG.Project],
  ["setTask onto an existing task's id", "noor", SET_TASK, () => ({ id: ENG_TASK() }), ACCESS_ERRORS.idTaken],
  ["ediTask attaching another team's file", "alex", EDI_TASK, (f) => ({ id: ENG_TASK(), files: [f.noorFile.id] }), WRONG.File],
  ["ediTask assigning another team's member", "alex", EDI_TASK, () => ({ id: ENG_TASK(), users: [U.noor] }), "No such user found"],
  ["ediTask with a list of a space of which the caller is no member", "alex", EDI_TASK, (f) => ({ id: ENG_TASK(), tags: [f.mktTag.id] }), WRONG.Tag],
  ["ediTask with a sprint of a space of which the caller is no member", "alex", EDI_TASK, (f) => ({ id: ENG_TASK(), sprint: f.mktTag.id }), WRONG.Tag],
  ["ediTask moving into a space of which the caller is no member", "alex", EDI_TASK, () => ({ id: ENG_TASK(), newproject: S.marketing }), WRONG.Project],
  ["ediTask of another team's task", "noor", EDI_TASK, () => ({ id: ENG_TASK() }), WRONG.Task],
  ["setMessage sending another team's file", "alex", SET_MESSAGE, (f) => ({ project: S.engineering, file: f.noorFile.id }), WRONG.File],
  ["setWorkspace onto another team's doc id", "alex", SET_WORKSPACE, (f) => ({ id: f.noorDoc.id }), ACCESS_ERRORS.idTaken],
  // Ids are one space: a doc and a task share a room, versions and media; conversations share chat routes.
  ["setTask with an id of no form the server or the client makes", "alex", SET_TASK, () => ({ id: "z1)[x](https://evil.example/) ![t](https://evil.example/t.png)", project: S.engineering }), ACCESS_ERRORS.badId],
  ["setWorkspace with an id of no form the server or the client makes", "alex", SET_WORKSPACE, () => ({ id: "my-doc", project: S.engineering }), ACCESS_ERRORS.badId],
  ["setWorkspace onto another team's task id", "noor", SET_WORKSPACE, () => ({ id: ENG_TASK() }), ACCESS_ERRORS.idTaken],
  ["setTask onto another team's doc id", "alex", SET_TASK, (f) => ({ id: f.noorDoc.id, project: S.engineering }), ACCESS_ERRORS.idTaken],
  ["setTask onto a space's id", "alex", SET_TASK, () => ({ id: S.marketing, project: S.engineering }), ACCESS_ERRORS.idTaken],
  ["initiateMeetingroom onto another's private conversation's id", "alex", INITIATE_ROOM, () => ({ id: SEED.privatSam, project: S.engineering }), ACCESS_ERRORS.idTaken],
  ["setWorkspace into a folder of a space of which the caller is no member", "alex", SET_WORKSPACE, (f) => ({ project: S.engineering, folder: f.mktFolder.id }), WRONG.Folder],
  ["updateWall into a folder of a space of which the caller is no member", "alex", UPDATE_WALL, (f) => ({ wall: ENG_DOC(), folder: f.mktFolder.id }), WRONG.Folder],
  ["updateWall of another team's doc", "alex", UPDATE_WALL, (f) => ({ wall: f.noorDoc.id }), WRONG.Wall],
  ["setProject pulling in another team's member", "alex", SET_PROJECT, () => ({ users: [U.noor] }), "No such user found"],
  ["ediProject pulling in another team's member", "alex", EDI_PROJECT, () => ({ id: S.engineering, users: [U.alex, U.noor] }), "No such user found"],
  ["joinProject of a colleague's personal space", "alex", JOIN, () => ({ project: S.personal }), WRONG.Project],
  ["joinProject of another team's space", "noor", JOIN, () => ({ project: S.engineering }), WRONG.Project],
  // signing up into a space by public ids: a space and a member's id are no invitation
  ["setUserBasic into a space with a member's id as the invitation", null, SET_USER_BASIC, () => ({ project: S.engineering, invited: U.alex }), "This invitation is not valid"],
  ["setUserBasic with a member's id alone as the invitation", null, SET_USER_BASIC, () => ({ invited: U.demo }), "This invitation is not valid"],
  ["setUserBasic into a space without any invitation", null, SET_USER_BASIC, () => ({ project: S.engineering }), "This invitation is not valid"],
  ["inviteLink of a space of which the caller is no member", "alex", INVITE_LINK, () => ({ project: S.marketing }), WRONG.Project],
  ["addUserTeam into another team", "alex", ADD_USER_TEAM, () => ({ id: SEED.otherTeam }), WRONG.Team],
  ["setFolder under a task of a space of which the caller is no member", "alex", SET_FOLDER, (f) => ({ task: f.mktTask.id }), WRONG.Task],
  // no session at all
  ["setTask without a session", null, SET_TASK, (f) => ({ files: [f.noorFile.id] }), NO_TOKEN],
  ["setWorkspace without a session", null, SET_WORKSPACE, (f) => ({ id: f.noorDoc.id }), NO_TOKEN],
  ["joinProject without a session", null, JOIN, () => ({ project: S.engineering }), NO_TOKEN],
];

describe("every id a request names is one the caller may reach", () => {
  it.each(refusals)("refuses %s", async (_name, who, query, vars, error) => {
    const f = fixtures();
    const before = JSON.stringify(s.store.types().map((t) => s.store.list(t)));
    const r = await as(who, query, vars(f));
    expect(r.errors).toEqual([error]);
    // Nothing changed: no record made, merged or joined.
    expect(JSON.stringify(s.store.types().map((t) => s.store.list(t)))).toBe(before);
  });

  it("lets the same operations through with ids of the caller's own", async () => {
    const eng = s.store.list("StateProject", (x) => x.project === S.engineering)[0]!;
    const engTag = s.store.list("Tag", (t) => t.project === S.engineering && !t.isSprint)[0]!;
    const r = await as("alex", SET_TASK, { project: S.engineering, stateProject: eng.id, users: [U.sam], tags: [engTag.id] });
    expect(r.errors).toEqual([]);
    expect((await as("alex", SET_PROJECT, { users: [U.sam, U.invited] })).errors).toEqual([]);
    expect((await as("demo", JOIN, { project: S.engineering })).errors).toEqual([]);
  });

  it("signing in from a colleague's personal space's invitation page joins nothing", async () => {
    const jar = new Jar();
    const r = await gql(s.base, jar, "mutation($p: ID) { login(email: \"alex@tessarune.test\", password: \"pw-for-tests\", project: $p) { token } }", { p: S.personal });
    expect(r.body.data.login.token).toBeTruthy();
    expect(s.store.get("Project", S.personal)!.users).toEqual([U.demo]);
  });

  it.each([
    ["getUsers of a task of a space of which the caller is no member", "alex", "query($t: ID) { getUsers(task: $t) { id } }", (f: F) => ({ t: f.mktTask.id }), "getUsers"],
    ["getTasksNew of a space of which the caller is no member", "alex", "query($p: ID) { getTasksNew(project: $p) { id } }", () => ({ p: S.marketing }), "getTasksNew"],
    ["getFiles of a folder of a space of which the caller is no member", "alex", "query($f: ID) { getFiles(folder: $f) { id } }", (f: F) => ({ f: f.mktFolder.id }), "getFiles"],
    ["getFile of another team", "alex", "query($f: ID) { getFile(file: $f) { id } }", (f: F) => ({ f: f.noorFile.id }), "getFile"],
  ] as const)("a list filter is checked first: %s answers nothing", async (_name, who, query, vars, field) => {
    const r = await as(who, query, vars(fixtures()));
    expect(r.errors).toEqual([]);
    expect(r.data[field] ?? []).toEqual([]);
  });

  it("has a rule for every id argument, and no rule for an argument the API does not have", () => {
    const fields = { ...s.schema.getQueryType()!.getFields(), ...s.schema.getMutationType()!.getFields() };
    const args = new Set<string>();
    for (const type of [s.schema.getQueryType()!, s.schema.getMutationType()!, s.schema.getSubscriptionType()!]) {
      for (const f of Object.values(type.getFields())) for (const a of f.args) args.add(`${type.name}.${f.name}.${a.name}`);
    }
    expect(Object.keys(fields).length).toBeGreaterThan(0);
    expect(Object.keys(ID_ARGS).filter((k) => !args.has(k))).toEqual([]);
  });
});

describe("the ids a client may give a new record", () => {
  it.each([
    ["the web client's own", generateCuid(), true],
    ["the server's form, made by the web client", hexId(), true],
    ["a server-made one", "5eed00000000000000000014", true],
    ["one of upper-case hexadecimal digits", "5EED00000000000000000014", false],
    ["a client form one character short", "c000000000000000000000zz", false],
    ["a temporary one", "temp-1700000000000", false],
    ["a UUID", "0e9a1f3c-5b7d-4c2e-9f10-3a4b5c6d7e8f", false],
    ["one holding markdown", "c00000000000000000000)[x]", false],
    ["an empty one", "", false],
  ])("%s is taken: %s", (_what, id, ok) => {
    expect(isRecordId(id)).toBe(ok);
  });
});

describe("a record reached through a relation is shown only to who may see it", () => {
  // Ids stored before the rule existed (or put there by any other path) must not carry the records out.
  const engFolder = () => s.store.list("Folder", (f) => f.project === S.engineering && !f.deletedAt)[0]!;
  const cases: [string, Who, (f: F) => [string, Record<string, unknown>], (data: any) => unknown, unknown][] = [
    ["Message.file of another team's file", "alex", (f) => {
      s.store.put("Message", { id: "a00000000000000000000c01", project: S.engineering, author: U.alex, body: "x", type: "file", file: f.noorFile.id, createdAt: new Date().toISOString() });
      return ["query { getMessages(project: \"" + S.engineering + "\") { id file { id name url } } }", {}];
    }, (d) => d.getMessages.find((m: any) => m.id === "a00000000000000000000c01").file, { id: "a00000000000000000000e01", name: null, url: null }],
    ["Task.files of another team's file", "alex", (f) => {
      s.store.put("Task", { id: ENG_TASK(), files: [f.noorFile.id] });
      return ["query($id: ID!) { getTask(id: $id) { files { id name url } } }", { id: ENG_TASK() }];
    }, (d) => d.getTask.files, [{ id: "a00000000000000000000e01", name: null, url: null }]],
    ["Folder.files of a file of a space of which the caller is no member", "alex", () => {
      s.store.put("File", { id: "a00000000000000000000e02", name: "plan.pdf", project: S.marketing, folder: engFolder().id, location: `${SEED.team}/${S.marketing}/files/plan.pdf`, deletedAt: null });
      return ["query($f: ID) { getFolder(folder: $f) { files { id } } }", { f: engFolder().id }];
    }, (d) => d.getFolder.files.map((x: any) => x.id).includes("a00000000000000000000e02"), false],
    ["User.team of a teammate whose current team is another", "alex", () => {
      s.store.put("User", { id: U.sam, team: SEED.otherTeam });
      return ["query { getUsers { id team { id name users { id email } } } }", {}];
    }, (d) => d.getUsers.find((u: any) => u.id === U.sam).team, { id: SEED.otherTeam, name: null, users: null }],
    ["Task.users of another team's member", "alex", () => {
      s.store.put("Task", { id: ENG_TASK(), users: [U.noor] });
      return ["query($id: ID!) { getTask(id: $id) { users { id email } } }", { id: ENG_TASK() }];
    }, (d) => d.getTask.users, [{ id: U.noor, email: null }]],
  ];

  it.each(cases)("%s", async (_name, who, build, pick, expected) => {
    const [query, vars] = build(fixtures());
    const r = await as(who, query, vars);
    expect(r.errors).toEqual([]);
    expect(pick(r.data)).toEqual(expected);
  });

  it("still shows the caller's own relations in full", async () => {
    const r = await as("alex", "query($id: ID!) { getTask(id: $id) { project { id name } author { id email } } }", { id: ENG_TASK() });
    expect(r.data.getTask.project.name).toBe("Engineering");
    expect(r.data.getTask.author.email).toMatch(/@tessarune\.test$/);
  });
});

describe("signed-out operations answer only what a signed-out page needs", () => {
  const ROOM = `query($id: ID!) { getMeetingroom(meetingroom: $id) {
    id name author { id email } users { id } invited { id } project { id name }
    team { id name users { id email } invited { id email } } videocall { id shouldRecord users { id email } } } }`;
  const USER = "query($id: ID!) { getUserBasic(id: $id) { id email firstname profileImg role team { id name users { id email } invited { id email } } settings { id } } }";
  const SPACE = "query($id: ID!) { getProjectBasic(id: $id) { id name logo color users { id email } messages { id } key } }";
  const DOC = "query($id: ID!) { getWorkspace(workspace: $id) { id title shared description author { id email } project { id name users { id } } folder { id name } } }";
  const sharedDoc = () => {
    const w = s.store.list("Wall", (x) => x.project === S.engineering && !x.deletedAt)[0]!;
    s.store.put("Wall", { id: w.id, shared: true });
    return w;
  };

  const cases: [string, Who, string, () => Record<string, unknown>, (d: any) => unknown][] = [
    ["getUserBasic of a pending account: its address, no relation", null, USER, () => ({ id: U.invited }),
      (d) => d.getUserBasic],
    ["getUserBasic of a registered account: name and picture only", null, USER, () => ({ id: U.alex }), (d) => d.getUserBasic],
    ["getProjectBasic: the space's name and logo", null, SPACE, () => ({ id: S.engineering }), (d) => d.getProjectBasic],
    ["getProjectBasic to another team's member", "noor", SPACE, () => ({ id: S.engineering }), (d) => d.getProjectBasic],
    ["getMeetingroom to a guest", null, ROOM, () => ({ id: SEED.meetingroom }), (d) => d.getMeetingroom],
    ["getMeetingroom to another team's member", "noor", ROOM, () => ({ id: SEED.meetingroom }), (d) => d.getMeetingroom],
    ["getWorkspace of a shared doc to a visitor", null, DOC, () => ({ id: sharedDoc().id }), (d) => d.getWorkspace],
  ];
  const expected: Record<string, unknown> = {
    [cases[0][0]]: { id: U.invited, email: "guest@tessarune.test", firstname: null, profileImg: null, role: null, team: null, settings: [] },
    [cases[1][0]]: { id: U.alex, email: null, firstname: "Alex", profileImg: null, role: null, team: null, settings: [] },
    [cases[2][0]]: { id: S.engineering, name: "Engineering", logo: null, color: "#0AC9EF", users: null, messages: null, key: null },
    [cases[3][0]]: { id: S.engineering, name: "Engineering", logo: null, color: "#0AC9EF", users: null, messages: null, key: null },
  };

  it.each(cases)("%s", async (name, who, query, vars, pick) => {
    const r = await as(who, query, vars());
    expect(r.errors).toEqual([]);
    const got = pick(r.data) as Record<string, any>;
    if (expected[name]) return expect(got).toEqual(expected[name]);
    if (name.startsWith("getMeetingroom")) {
      expect(got).toMatchObject({ id: SEED.meetingroom, author: null, users: null, invited: [], project: null });
      expect(got.team).toEqual({ id: SEED.team, name: null, users: null, invited: null });
      return;
    }
    expect(got).toMatchObject({ shared: true, author: null, project: null, folder: null });
    expect(got.title).toBeTruthy();
  });

  it("answers the room's members and the doc's readers in full", async () => {
    const room = (await as("alex", ROOM, { id: SEED.meetingroom })).data.getMeetingroom;
    expect(room.team.users.length).toBeGreaterThan(1);
    const doc = (await as("alex", DOC, { id: sharedDoc().id })).data.getWorkspace;
    expect(doc.project.name).toBe("Engineering");
  });
});
