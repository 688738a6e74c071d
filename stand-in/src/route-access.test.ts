import { beforeEach, describe, expect, it } from "vitest";
import { SEED } from "./seed.ts";
import { gql, signedIn, useStandIn, type Jar } from "./testing.ts";

// The API's file host: `/cdn/<route>` sends whoever may read the route on to a signed store address.

const s = useStandIn();
const S = SEED.spaces;
const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", noor: "noor@tessarune.test" } as const;
type Who = keyof typeof EMAILS | null;

const SIGN_UP = "query SignedUploadURL($filename: String!, $filetype: String!) { signedUploadURL(filename: $filename, filetype: $filetype) { original } }";
const SET_DOC = "mutation SetWorkspace($title: String, $project: ID) { setWorkspace(title: $title, project: $project) { id } }";
const SHARE = "mutation UpdateWall($wall: ID!, $shared: Boolean) { updateWall(wall: $wall, shared: $shared) { id } }";

const jars = new Map<string, Jar>();
// Each test starts from a fresh store, whose sessions are new.
beforeEach(() => jars.clear());
async function jar(who: Exclude<Who, null>) {
  if (!jars.has(who)) jars.set(who, await signedIn(s.base, EMAILS[who]));
  return jars.get(who)!;
}

/** Dana stores `text` under `route`, as an upload does. */
async function put(route: string, text = "picture-bytes") {
  const up = await gql(s.base, await jar("demo"), SIGN_UP, { filename: route, filetype: "image/png" });
  expect(up.body.errors).toBeUndefined();
  expect((await fetch(up.body.data.signedUploadURL.original, { method: "PUT", body: text, headers: { "content-type": "image/png" } })).status).toBe(200);
  return route;
}

/** What the file host answers `who` for `route`: the status, and the bytes behind a redirect. */
async function read(who: Who, route: string, method = "GET") {
  const cookie = who ? (await jar(who)).header() : "";
  const res = await fetch(`${s.base}/cdn/${route}`, { method, redirect: "manual", headers: cookie ? { cookie } : {} });
  const location = res.headers.get("location");
  const body = location && method === "GET" ? await (await fetch(location)).text() : null;
  return { status: res.status, location, body, cache: res.headers.get("cache-control") };
}

async function marketingDoc() {
  const r = await gql(s.base, await jar("demo"), SET_DOC, { title: "Plan", project: S.marketing });
  return r.body.data.setWorkspace.id as string;
}

describe("the file host", () => {
  it("takes and serves the media of a doc outside every space, under its own room only", async () => {
    const made = await gql(s.base, await jar("demo"), SET_DOC, { title: "Loose notes" });
    const doc = made.body.data.setWorkspace.id as string;
    const route = await put(`${SEED.team}/docs/none/${doc}/${crypto.randomUUID()}`);
    expect(await read("demo", route)).toMatchObject({ status: 302, body: "picture-bytes" });
    // A doc of the team outside a space is the team's; Noor is in another team.
    expect(await read("alex", route)).toMatchObject({ status: 302, body: "picture-bytes" });
    expect(await read("noor", route)).toMatchObject({ status: 404, location: null });

    const inSpace = await marketingDoc();
    const refused = async (who: Exclude<Who, null>, room: string) =>
      (await gql(s.base, await jar(who), SIGN_UP, { filename: `${SEED.team}/docs/none/${room}/${crypto.randomUUID()}`, filetype: "image/png" })).body
        .errors?.[0]?.message;
    // No room to check, a doc that has a space, a doc of another team, and a doc gone.
    expect(await refused("demo", "temp")).toBe("You cannot store files there");
    expect(await refused("demo", inSpace)).toBe("You cannot store files there");
    expect(await refused("noor", doc)).toBeDefined();
    await gql(s.base, await jar("demo"), "mutation D($wall: ID!) { delWorkspace(wall: $wall) { id } }", { wall: doc });
    expect(await refused("demo", doc)).toBe("You cannot store files there");
  });

  it("sends a reader of a doc's media to a signed store address, and refuses anyone the doc is hidden from", async () => {
    const doc = await marketingDoc();
    const route = await put(`${SEED.team}/docs/${S.marketing}/${doc}/${crypto.randomUUID()}`);
    const got = await read("demo", route);
    expect(got).toMatchObject({ status: 302, body: "picture-bytes", cache: "no-store" });
    expect(got.location).toMatch(new RegExp(`^${s.storeBase}/store/${route}\\?.*sig=`));
    expect((await read("demo", route, "HEAD")).status).toBe(302);
    // Alex is not in Marketing, Noor not in the team, and a signed-out reader has no session.
    for (const who of ["alex", "noor", null] as const) expect(await read(who, route)).toMatchObject({ status: 404, location: null });
    // Once the doc is shared, its media is anyone's, as on its public page.
    await gql(s.base, await jar("demo"), SHARE, { wall: doc, shared: true });
    for (const who of ["alex", null] as const) expect(await read(who, route)).toMatchObject({ status: 302, body: "picture-bytes" });
  });

  it.each([
    ["a draft's media in a space", () => `${SEED.team}/docs/${S.marketing}/temp/${crypto.randomUUID()}`, ["demo"], ["alex", null]],
    ["a conversation's media", () => `${SEED.team}/chats/${SEED.privatSam}/${crypto.randomUUID()}`, ["demo"], ["alex", null]],
    ["a file sent in a conversation", () => `${SEED.team}/privates/${SEED.privat}/${crypto.randomUUID()}`, ["demo", "alex"], ["noor", null]],
  ] as const)("follows the rule for %s", async (_name, make, readers, refused) => {
    const route = await put(make());
    for (const who of readers) expect(await read(who, route)).toMatchObject({ status: 302, body: "picture-bytes" });
    for (const who of refused) expect((await read(who, route)).status).toBe(404);
  });

  it("serves a registered file and its small copy to who may see the record, and a team's published copies to anyone", async () => {
    const file = s.store.list("File", (f) => !!f.location && !!f.project && !f.deletedAt && s.files.objects.has(f.location))
      .find((f) => s.store.get("Project", f.project)?.users?.includes(SEED.users.alex))!;
    expect((await read("alex", file.location)).status).toBe(302);
    expect((await read("noor", file.location)).status).toBe(404);
    expect((await read("noor", `${file.location}_preview`)).status).toBe(404);
    s.files.put(`${SEED.team}/public/covers/x.png`, Buffer.from("cover"), "image/png");
    expect(await read(null, `${SEED.team}/public/covers/x.png`)).toMatchObject({ status: 302, body: "cover" });
  });

  it.each([
    ["a route that climbs out", `${SEED.team}/docs/%2e%2e/%2e%2e/x`],
    ["a route nobody registered", `${SEED.team}/${S.engineering}/files/${crypto.randomUUID()}`],
    ["an empty route", ""],
    ["a space's chat media filed under another team", `${SEED.otherTeam}/projects/${S.engineering}/${crypto.randomUUID()}`],
    ["a conversation's media filed under another team", `${SEED.otherTeam}/chats/${S.engineering}/${crypto.randomUUID()}`],
  ])("answers 404 for %s", async (_name, route) => {
    expect((await read("demo", route)).status).toBe(404);
  });
});
