import { describe, expect, it } from "vitest";
import { roomText, seedRoomWithText } from "./collab.ts";
import { DOC_ERRORS } from "./docs.ts";
import { SEED } from "./seed.ts";
import { gql, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const S = SEED.spaces;

const SET_DOC = "mutation SetWorkspace($title: String, $project: ID, $description: String) { setWorkspace(title: $title, project: $project, description: $description) { id } }";
const EDI_DOC = "mutation UpdateWall($wall: ID!, $emoji: String, $shared: Boolean) { updateWall(wall: $wall, emoji: $emoji, shared: $shared) { id emoji shared } }";
const DUPLICATE = "mutation DuplicateWorkspace($id: ID!) { duplicateWorkspace(id: $id) { id title emoji shared description project { id } author { id } } }";
const SET_VERSION = "mutation SetDocumentVersion($document: ID!, $content: String!, $kind: String) { setDocumentVersion(document: $document, content: $content, kind: $kind) { id kind authors { id } } }";
const VERSIONS = "query GetDocumentVersions($document: ID!) { getDocumentVersions(document: $document) { id kind content authors { id } } }";
const VERSION = "query GetDocumentVersion($id: ID!) { getDocumentVersion(id: $id) { id content } }";
const PUBLIC = "query GetWorkspace($workspace: ID!) { getWorkspace(workspace: $workspace) { id title shared description } }";

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test" } as const;
type Who = keyof typeof EMAILS | null;

async function as(who: Who, query: string, variables?: Record<string, unknown>) {
  const r = await gql(s.base, who ? await signedIn(s.base, EMAILS[who]) : null, query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}
/** A doc in Marketing: Dana and Sam are members, Alex is not. */
async function marketingDoc(description = "[]") {
  const r = await as("demo", SET_DOC, { title: "Plan", project: S.marketing, description });
  expect(r.errors).toEqual([]);
  return r.data.setWorkspace.id as string;
}

describe("duplicating a doc", () => {
  it("copies the title with \" copy\", the emoji, sharing flag, body and place; the copier is the author", async () => {
    const id = await marketingDoc("[{\"type\":\"paragraph\"}]");
    await as("demo", EDI_DOC, { wall: id, emoji: "📣", shared: true });
    const r = await as("sam", DUPLICATE, { id });
    expect(r.errors).toEqual([]);
    expect(r.data.duplicateWorkspace).toMatchObject({
      title: "Plan copy", emoji: "📣", shared: true, description: "[{\"type\":\"paragraph\"}]", project: { id: S.marketing },
      author: { id: SEED.users.sam },
    });
    expect(r.data.duplicateWorkspace.id).not.toBe(id);
  });

  it("refuses a doc of a space the user is not in", async () => {
    const id = await marketingDoc();
    expect((await as("alex", DUPLICATE, { id })).errors).toEqual([DOC_ERRORS.wrongWall]);
  });

  it("gives the copy the collaborative body as it stands, and the source keeps its own", async () => {
    const id = await marketingDoc();
    seedRoomWithText(s.store, id, "Launch on Monday\nTell the press");
    const copy = (await as("demo", DUPLICATE, { id })).data.duplicateWorkspace.id as string;
    expect(roomText(s.store, copy)).toBe("Launch on Monday\nTell the press\n");
    expect(roomText(s.store, id)).toBe("Launch on Monday\nTell the press\n");
  });
});

describe("a doc made with words as its body", () => {
  it("holds the words in its collaborative body, a paragraph per line, and its public text follows", async () => {
    const id = await marketingDoc("Pricing is settled\nShip it on Friday");
    expect(roomText(s.store, id)).toBe("Pricing is settled\nShip it on Friday\n");
    const blocks = JSON.parse(s.store.get("Wall", id)!.description);
    expect(blocks.map((b: { type: string; content: { text: string }[] }) => [b.type, b.content.map((c) => c.text).join("")]))
      .toEqual([["paragraph", "Pricing is settled"], ["paragraph", "Ship it on Friday"]]);
  });

  it.each([
    ["the editor's blocks", "[{\"type\":\"paragraph\"}]"],
    ["an embedded page's address", "https://docs.example.test/d/1"],
    ["nothing", "[]"],
  ])("keeps %s as given, with no room", async (_what, description) => {
    const id = await marketingDoc(description);
    expect(s.store.get("Wall", id)!.description).toBe(description);
    expect(roomText(s.store, id)).toBeNull();
  });
});

describe("document versions", () => {
  it("lists the versions newest first, without bodies, and reads one with its body", async () => {
    const id = await marketingDoc();
    for (const [content, kind] of [["[1]", "edit"], ["[2]", "ai"]]) {
      expect((await as("demo", SET_VERSION, { document: id, content, kind })).errors).toEqual([]);
    }
    const list = (await as("sam", VERSIONS, { document: id })).data.getDocumentVersions;
    expect(list.map((v: { kind: string; content: string | null }) => [v.kind, v.content])).toEqual([["ai", null], ["edit", null]]);
    expect((await as("sam", VERSION, { id: list[0].id })).data.getDocumentVersion.content).toBe("[2]");
  });

  it("the same body written again adds its author to the newest version instead of a new one", async () => {
    const id = await marketingDoc();
    await as("demo", SET_VERSION, { document: id, content: "[1]" });
    await as("sam", SET_VERSION, { document: id, content: "[1]" });
    const list = (await as("demo", VERSIONS, { document: id })).data.getDocumentVersions;
    expect(list).toHaveLength(1);
    expect(list[0].authors.map((a: { id: string }) => a.id).sort()).toEqual([SEED.users.demo, SEED.users.sam].sort());
  });

  it.each([
    ["listing", VERSIONS, (doc: string) => ({ document: doc })],
    ["writing", SET_VERSION, (doc: string) => ({ document: doc, content: "[9]" })],
  ])("%s is refused to a user outside the doc's space", async (_name, query, vars) => {
    const id = await marketingDoc();
    expect((await as("alex", query, vars(id))).errors).toEqual([DOC_ERRORS.wrongDocument]);
  });

  it("reading one version checks membership of its document", async () => {
    const id = await marketingDoc();
    const v = (await as("demo", SET_VERSION, { document: id, content: "[secret]" })).data.setDocumentVersion.id;
    const r = await as("alex", VERSION, { id: v });
    expect(r.errors).toEqual([DOC_ERRORS.wrongDocument]);
    expect(r.data?.getDocumentVersion ?? null).toBeNull();
  });

  it("refuses an unknown kind", async () => {
    const id = await marketingDoc();
    expect((await as("demo", SET_VERSION, { document: id, content: "[1]", kind: "bogus" })).errors).toEqual([DOC_ERRORS.badKind]);
  });
});

describe("the public doc", () => {
  it("is readable without a session only while shared; a private one yields no body", async () => {
    const id = await marketingDoc("[{\"type\":\"paragraph\",\"content\":\"secret\"}]");
    const hidden = await as(null, PUBLIC, { workspace: id });
    expect(hidden.data.getWorkspace).toEqual({ id, title: null, shared: false, description: null });
    expect(JSON.stringify(hidden)).not.toContain("secret");
    await as("demo", EDI_DOC, { wall: id, shared: true });
    expect((await as(null, PUBLIC, { workspace: id })).data.getWorkspace).toMatchObject({ id, shared: true });
  });
});

describe("signed addresses of a public doc's media", () => {
  const SIGN_UP = "query SignedUploadURL($filename: String!, $filetype: String!) { signedUploadURL(filename: $filename, filetype: $filetype) { original } }";
  const SIGN_DOC = "query SignedDownloadPublicURLDoc($url: String!) { signedDownloadPublicURLDoc(url: $url) }";

  /** Stores `text` under the doc's room the way the editor does, and returns the route. */
  async function media(doc: string, space: string = S.marketing, text = "picture-bytes") {
    const route = `${SEED.team}/docs/${space}/${doc}/${crypto.randomUUID()}`;
    const up = await as("demo", SIGN_UP, { filename: route, filetype: "image/png" });
    expect(up.errors).toEqual([]);
    expect((await fetch(up.data.signedUploadURL.original, { method: "PUT", body: text })).status).toBe(200);
    return route;
  }

  it("signs a shared doc's media for anyone, as a route or as an address, and the address loads", async () => {
    const id = await marketingDoc();
    const route = await media(id);
    await as("demo", EDI_DOC, { wall: id, shared: true });
    for (const url of [route, `https://cdn.example.test/${route}`, `${s.base}/store/${route}`, `${s.base}/cdn/${route}`]) {
      const r = await as(null, SIGN_DOC, { url });
      expect(r.errors).toEqual([]);
      const got = await fetch(r.data.signedDownloadPublicURLDoc);
      expect(await got.text()).toBe("picture-bytes");
    }
  });

  it.each([
    ["a private doc", async (id: string, route: string) => route],
    ["a route outside the doc's room", async (_id: string, _route: string) => `${SEED.team}/${S.marketing}/files/${crypto.randomUUID()}`],
    ["another doc's room", async (_id: string, _route: string) => {
      const other = await marketingDoc();
      return `${SEED.team}/docs/${S.marketing}/${other}/x`;
    }],
    ["the shared doc's id under another space", async (id: string) => `${SEED.team}/docs/${S.engineering}/${id}/x`],
    ["the shared doc's id under another team", async (id: string) => `${SEED.otherTeam}/docs/${S.marketing}/${id}/x`],
    ["a path that climbs out", async (id: string) => `${SEED.team}/docs/${S.marketing}/${id}/../../x`],
  ])("refuses %s", async (name, pick) => {
    const id = await marketingDoc();
    const route = await media(id);
    if (name !== "a private doc") await as("demo", EDI_DOC, { wall: id, shared: true });
    const r = await as(null, SIGN_DOC, { url: await pick(id, route) });
    expect(r.errors).toEqual([DOC_ERRORS.notShared]);
  });
});
