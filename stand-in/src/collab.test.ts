import { afterEach, describe, expect, it, vi } from "vitest";
import WebSocket from "ws";
import * as Y from "yjs";
import { WebsocketProvider } from "y-websocket";
import { CLOSE_CODES } from "../../web/src/utils/close-codes.ts";
import { control, gql, signedIn, useStandIn, type Jar } from "./testing.ts";
import { SEED } from "./seed.ts";
import { seedRoom } from "./collab.ts";

const s = useStandIn();

const opened: WebsocketProvider[] = [];
afterEach(() => {
  for (const p of opened.splice(0)) p.destroy();
});

/** A y-websocket client of one room, with the token of `jar` (or `token`). */
function client(room: string, token: string | undefined) {
  const doc = new Y.Doc();
  const provider = new WebsocketProvider(`${s.base.replace("http", "ws")}/collaboration`, room, doc, {
    params: token === undefined ? {} : { token },
    WebSocketPolyfill: WebSocket as unknown as typeof globalThis.WebSocket,
    disableBc: true,
  });
  opened.push(provider);
  const synced = new Promise<void>((resolve) => provider.once("sync", (ok: boolean) => ok && resolve()));
  const closed = new Promise<number>((resolve) => provider.once("closed", (e: { code: number }) => resolve(e.code)));
  return { doc, provider, synced, closed, text: () => doc.getXmlFragment("document-store") };
}

const tokenOf = (jar: Jar) => jar.get("ws-access-token");

/** Writes a paragraph the way the editor lays a block out. */
function writeParagraph(doc: Y.Doc, words: string) {
  const text = new Y.XmlText();
  text.insert(0, words);
  const paragraph = new Y.XmlElement("paragraph");
  paragraph.insert(0, [text]);
  const block = new Y.XmlElement("blockContainer");
  block.insert(0, [paragraph]);
  const group = new Y.XmlElement("blockGroup");
  group.insert(0, [block]);
  doc.getXmlFragment("document-store").insert(0, [group]);
}

const until = async (check: () => boolean | Promise<boolean>, ms = 3000) => {
  const end = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > end) throw new Error("timed out");
    await new Promise((r) => setTimeout(r, 20));
  }
};

const docs = async () => (await fetch(`${s.base}/__test/records/Wall`).then((r) => r.json())) as { id: string; title: string; project: string }[];
const docId = async (title: string) => (await docs()).find((d) => d.title === title)!.id;
const roomText = async (room: string) => (await control(s.base, `collab/text/${room}`)).text as string | null;

describe("collaboration rooms", () => {
  it("relays changes and presence between two clients of a doc and keeps the text after both leave", async () => {
    const room = await docId("Release checklist");
    const a = client(room, tokenOf(await signedIn(s.base)));
    const b = client(room, tokenOf(await signedIn(s.base, "alex@tessarune.test")));
    await Promise.all([a.synced, b.synced]);
    a.provider.awareness.setLocalStateField("user", { name: "Dana Demo", color: "#fb8c72" });
    writeParagraph(a.doc, "Ship on Friday");
    await until(() => b.text().toString().includes("Ship on Friday"));
    await until(() => [...b.provider.awareness.getStates().values()].some((st) => st.user?.name === "Dana Demo"));

    a.provider.destroy();
    b.provider.destroy();
    await until(() => Object.keys(s.collab.open()).length === 0);
    expect(await roomText(room)).toBe("Ship on Friday\n");

    // A later connection starts from the stored body: its first sync already holds it.
    const c = client(room, tokenOf(await signedIn(s.base, "sam@tessarune.test")));
    await c.synced;
    expect(c.text().toString()).toContain("Ship on Friday");
  });

  it("opens a task's room to the members of the task's space", async () => {
    const tasks = (await fetch(`${s.base}/__test/records/Task`).then((r) => r.json())) as { id: string; project: string }[];
    const task = tasks.find((t) => t.project === SEED.spaces.engineering)!;
    const a = client(task.id, tokenOf(await signedIn(s.base, "alex@tessarune.test")));
    await a.synced;
    expect(s.collab.open()[task.id]).toBe(1);
  });

  it.each([
    ["no token", async () => undefined, "Release checklist", CLOSE_CODES.unauthorized],
    ["an unknown token", async () => "0".repeat(48), "Release checklist", CLOSE_CODES.unauthorized],
    ["a doc of a space the caller is not in", async () => tokenOf(await signedIn(s.base, "alex@tessarune.test")), "Launch messaging", CLOSE_CODES.forbidden],
    ["the shared draft room temp", async () => tokenOf(await signedIn(s.base)), "temp", CLOSE_CODES.notFound],
    ["an id that names nothing", async () => tokenOf(await signedIn(s.base)), "c0000000000000000000000000", CLOSE_CODES.notFound],
  ])("refuses %s with its close code and stops there", async (_case, token, room, code) => {
    const id = room === "Release checklist" || room === "Launch messaging" ? await docId(room) : room;
    const c = client(id, await token());
    expect(await c.closed).toBe(code);
    // Nothing was relayed: the refused client never synced and the room holds no document.
    expect(c.provider.synced).toBe(false);
    expect(await roomText(id)).toBeNull();
    const log = await control(s.base, "log?kind=collab-refused");
    expect(log.map((e: { path: string; code: number }) => [e.path, e.code])).toEqual([[id, code]]);
  });

  it("opens no room whose id two kinds of record hold, to either side", async () => {
    const task = s.store.list("Task", (t) => t.project === SEED.spaces.engineering && !t.deletedAt)[0]!;
    // A doc of another team that meets a task's id (made before ids were one space, or elsewhere).
    s.store.put("Wall", { id: task.id, title: "Mine now", team: SEED.otherTeam, author: SEED.users.noor, deletedAt: null });
    for (const email of ["noor@tessarune.test", "demo@tessarune.test"]) {
      const c = client(task.id, tokenOf(await signedIn(s.base, email)));
      expect(await c.closed).toBe(CLOSE_CODES.notFound);
      expect(c.provider.synced).toBe(false);
    }
    const versions = await gql(s.base, await signedIn(s.base, "noor@tessarune.test"), "query($d: ID!) { getDocumentVersions(document: $d) { id } }", { d: task.id });
    expect(versions.body.errors?.[0].message).toBe("Wrong document");
  });

  it("refuses an expired token and a deleted doc", async () => {
    const jar = await signedIn(s.base);
    const room = await docId("Architecture overview");
    await control(s.base, "expire", { kind: "access" });
    expect(await client(room, tokenOf(jar)).closed).toBe(CLOSE_CODES.unauthorized);

    const fresh = await signedIn(s.base);
    await control(s.base, "change", { type: "Wall", id: room, fields: { deletedAt: new Date().toISOString() } });
    expect(await client(room, tokenOf(fresh)).closed).toBe(CLOSE_CODES.notFound);
  });

  const REMOVE = "mutation R($user: ID!, $team: ID!) { removeUserTeam(user: $user, team: $team) { id } }";
  const LEAVE = "mutation L($project: ID!) { delProject(project: $project) { id } }";
  const DEL_DOC = "mutation D($wall: ID!) { delWorkspace(wall: $wall) { id } }";
  const LOGOUT = "mutation { logout }";
  it.each<[string, (alex: Jar, room: string) => Promise<unknown>, number]>([
    ["its person signs out", (alex) => gql(s.base, alex, LOGOUT), CLOSE_CODES.unauthorized],
    ["its person is removed from the team", async () => gql(s.base, await signedIn(s.base), REMOVE, { user: SEED.users.alex, team: SEED.team }), CLOSE_CODES.forbidden],
    ["its person leaves the doc's space", (alex) => gql(s.base, alex, LEAVE, { project: SEED.spaces.engineering }), CLOSE_CODES.forbidden],
    ["the doc is deleted", async (_alex, room) => gql(s.base, await signedIn(s.base), DEL_DOC, { wall: room }), CLOSE_CODES.notFound],
  ])("closes an open room when %s, which then relays nothing more", async (_case, end, code) => {
    const room = await docId("Release checklist");
    const alex = await signedIn(s.base, "alex@tessarune.test");
    const a = client(room, tokenOf(alex));
    const b = client(room, tokenOf(await signedIn(s.base)));
    await Promise.all([a.synced, b.synced]);
    const r = (await end(alex, room)) as { body: { errors?: unknown } };
    expect(r.body.errors).toBeUndefined();
    expect(await a.closed).toBe(code);
    // What the closed side wrote meanwhile reaches nobody; the other side, when still allowed, carries on.
    a.provider.disconnect();
    writeParagraph(a.doc, "written after the end");
    if (code !== CLOSE_CODES.notFound) {
      writeParagraph(b.doc, "still here");
      await until(async () => ((await roomText(room)) ?? "").includes("still here"));
    }
    expect((await roomText(room)) ?? "").not.toContain("written after the end");
  });

  it("seeds a created task's room from the draft state it is created with", async () => {
    const draft = new Y.Doc();
    writeParagraph(draft, "Drafted before the task existed");
    const yjsState = Buffer.from(Y.encodeStateAsUpdate(draft)).toString("base64");
    const jar = await signedIn(s.base);
    const id = "c" + "1".repeat(24);
    const r = await gql(s.base, jar, "mutation($id: ID, $name: String!, $project: ID, $yjsState: Uint8Array) { setTask(id: $id, name: $name, project: $project, yjsState: $yjsState) { id } }", {
      id, name: "With a description", project: SEED.spaces.engineering, yjsState,
    });
    expect(r.body.data.setTask.id).toBe(id);
    const c = client(id, tokenOf(jar));
    await c.synced;
    expect(c.text().toString()).toContain("Drafted before the task existed");
  });

  it("keeps a doc's public text in step with its body, and an embedded doc's address as it is", async () => {
    const room = await docId("Release checklist");
    const description = () => s.store.get("Wall", room)?.description;
    const a = client(room, tokenOf(await signedIn(s.base)));
    await a.synced;
    writeParagraph(a.doc, "First words");
    await until(() => String(description()).includes("First words"));
    expect(JSON.parse(description())).toMatchObject([{ type: "paragraph", content: [{ type: "text", text: "First words", styles: {} }], children: [] }]);
    // group > block container > paragraph > text
    const paragraph = ((a.text().get(0) as Y.XmlElement).get(0) as Y.XmlElement).get(0) as Y.XmlElement;
    (paragraph.get(0) as Y.XmlText).insert(5, " changed");
    await until(() => String(description()).includes("First changed words"));

    const embedded = await docId("Architecture overview");
    s.store.put("Wall", { id: embedded, description: " https://docs.example.test/d/1" });
    const b = client(embedded, tokenOf(await signedIn(s.base)));
    await b.synced;
    writeParagraph(b.doc, "Typed into an embedded doc");
    await until(async () => (await roomText(embedded)) === "Typed into an embedded doc\n");
    expect(s.store.get("Wall", embedded)?.description).toBe(" https://docs.example.test/d/1");
  });

  it("writes a doc's public text once for a burst of keystrokes, and a read of the doc right after has the last of them", async () => {
    const room = await docId("Release checklist");
    const jar = await signedIn(s.base);
    const a = client(room, tokenOf(jar));
    await a.synced;
    writeParagraph(a.doc, "Typed");
    await until(() => String(s.store.get("Wall", room)?.description).includes("Typed"));
    const put = vi.spyOn(s.store, "put");
    const writes = () => put.mock.calls.filter(([type, rec]) => type === "Wall" && rec.id === room && "description" in rec).length;
    const words = (((a.text().get(0) as Y.XmlElement).get(0) as Y.XmlElement).get(0) as Y.XmlElement).get(0) as Y.XmlText;
    // Twenty keystrokes, each its own change and its own message, as an editor sends them.
    const typed = ` quickly${"!".repeat(12)}`;
    for (const ch of typed) words.insert(words.length, ch);
    await until(async () => (await roomText(room)) === `Typed${typed}\n`);
    const read = await gql(s.base, jar, "query($workspace: ID!) { getWorkspace(workspace: $workspace) { description } }", { workspace: room });
    expect(JSON.parse(read.body.data.getWorkspace.description)).toMatchObject([{ content: [{ text: `Typed${typed}` }] }]);
    expect(writes()).toBeLessThanOrEqual(2);
    put.mockRestore();
  });

  it("publishes a doc's stored body when it is shared", async () => {
    const jar = await signedIn(s.base);
    const room = await docId("Release checklist");
    const draft = new Y.Doc();
    writeParagraph(draft, "Written before sharing");
    // A body stored without passing through the server's room (as a room kept from an earlier run).
    seedRoom(s.store, room, Buffer.from(Y.encodeStateAsUpdate(draft)).toString("base64"));
    const PUBLIC = "query($workspace: ID!) { getWorkspace(workspace: $workspace) { description } }";
    expect((await gql(s.base, null, PUBLIC, { workspace: room })).body.data.getWorkspace.description).toBeNull();
    await gql(s.base, jar, "mutation($wall: ID!, $shared: Boolean) { updateWall(wall: $wall, shared: $shared) { id } }", { wall: room, shared: true });
    const shown = (await gql(s.base, null, PUBLIC, { workspace: room })).body.data.getWorkspace.description;
    expect(JSON.parse(shown)).toMatchObject([{ type: "paragraph", content: [{ text: "Written before sharing" }] }]);
  });

  it("forgets rooms on reset and closes their connections with a chosen code", async () => {
    const room = await docId("Release checklist");
    const a = client(room, tokenOf(await signedIn(s.base)));
    await a.synced;
    writeParagraph(a.doc, "Before the reset");
    await until(async () => (await roomText(room)) === "Before the reset\n");
    expect(await control(s.base, "collab/drop", { code: CLOSE_CODES.forbidden })).toMatchObject({ dropped: 1 });
    expect(await a.closed).toBe(CLOSE_CODES.forbidden);

    s.reset();
    expect(await roomText(room)).toBeNull();
    const b = client(await docId("Release checklist"), tokenOf(await signedIn(s.base)));
    await b.synced;
    expect(b.text().length).toBe(0);
  });
});
