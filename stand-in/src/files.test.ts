import { describe, expect, it, vi } from "vitest";
import { FILE_ERRORS, routeSegments } from "./files.ts";
import { SEED } from "./seed.ts";
import http from "node:http";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { STORE_ERRORS } from "./file-store.ts";
import { boot, control, gql, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;
const S = SEED.spaces;
const T = SEED.team;

const SIGN = "query SignedUploadURL($filename: String!, $filetype: String!) { signedUploadURL(filename: $filename, filetype: $filetype) { original thumbnail } }";
const DOWNLOAD = "query SignedDownloadPublicURL($file: ID!) { signedDownloadPublicURL(file: $file) }";
const SET_FILE = `mutation SetFile($name: String!, $code: String!, $type: String!, $size: Float!, $location: String!, $project: ID, $folder: ID, $base64: String) {
  setFile(name: $name, code: $code, type: $type, size: $size, location: $location, project: $project, folder: $folder, base64: $base64) { id location base64 }
}`;
const DEL_FILE = "mutation DelFileMutation($file: ID!) { delFile(file: $file) { id } }";
const EDI_FILE = "mutation EdiFile($file: ID!, $shared: Boolean) { ediFile(file: $file, shared: $shared) { id shared } }";
const GET_FOLDERS = "query GetFolders($type: String, $project: ID, $folder: ID, $offset: Int, $limit: Int) { getFolders(type: $type, project: $project, folder: $folder, offset: $offset, limit: $limit) { id name } }";

const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test" } as const;
type Who = keyof typeof EMAILS;

async function as(who: Who, query: string, variables?: Record<string, unknown>) {
  const r = await gql(s.base, await signedIn(s.base, EMAILS[who]), query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[] };
}
const uuid = () => crypto.randomUUID();
const filesRoute = (space: string = S.engineering) => `${T}/${space}/files/${uuid()}`;

async function sign(who: Who, route: string) {
  const r = await as(who, SIGN, { filename: route, filetype: "text/plain" });
  return { ...r, urls: r.data?.signedUploadURL as { original: string; thumbnail: string } | null };
}
const put = (url: string, body: string, type = "text/plain") => fetch(url, { method: "PUT", body, headers: { "content-type": type } });

/** Uploads `text` under a fresh route of `space` and registers it for `who`. */
async function upload(who: Who, text: string, space: string = S.engineering) {
  const route = filesRoute(space);
  const { urls } = await sign(who, route);
  expect((await put(urls!.original, text)).status).toBe(200);
  const r = await as(who, SET_FILE, { name: "a.txt", code: route.split("/").pop(), type: "text/plain", size: text.length, location: route, project: space });
  expect(r.errors).toEqual([]);
  return { route, id: r.data.setFile.id as string };
}

describe("storage routes", () => {
  it.each([
    [`${T}/${S.engineering}/files/abc-1`, true],
    [`/${T}/${S.engineering}/files/abc`, false],
    [`${T}//files/abc`, false],
    [`${T}/${S.engineering}/files/`, false],
    [`${T}/${S.engineering}/../x`, false],
    [`${T}/${S.engineering}/files/a..b`, false],
    [`${T}\\${S.engineering}/files/abc`, false],
    [`${T}/${S.engineering}/files/.hidden`, false],
    ["", false],
  ])("%s is well formed: %s", (route, ok) => {
    expect(routeSegments(route) !== null).toBe(ok);
  });

  it.each<[string, Who, () => string]>([
    ["a files route of a space of the caller", "demo", () => filesRoute()],
    ["a personal space's files", "demo", () => filesRoute(S.personal)],
    ["an AI image", "alex", () => `${T}/ai-files/${uuid()}`],
    ["a private conversation's chat file", "alex", () => `${T}/privates/${SEED.privat}/${uuid()}`],
    ["a media block of the composer in a meeting room", "sam", () => `${T}/chats/${SEED.meetingroom}/${uuid()}`],
    ["a media block of a doc", "demo", () => `${T}/docs/${S.marketing}/temp/${uuid()}`],
  ])("signs %s, with its thumbnail beside it", async (_what, who, route) => {
    const r = route();
    const { urls, errors } = await sign(who, r);
    expect(errors).toEqual([]);
    expect(new URL(urls!.original).pathname).toBe(`/store/${r}`);
    expect(new URL(urls!.thumbnail).pathname).toBe(`/store/${r}_preview`);
  });

  it.each<[string, Who, () => string, string]>([
    ["another team", "demo", () => `${SEED.secondTeam}/${S.engineering}/files/${uuid()}`, FILE_ERRORS.wrongTeam],
    ["a space of another team's id", "demo", () => `${T}/${SEED.secondTeam}/files/${uuid()}`, FILE_ERRORS.wrongPlace],
    ["a space the caller is no member of", "alex", () => filesRoute(S.marketing), FILE_ERRORS.wrongPlace],
    ["someone else's personal space", "alex", () => filesRoute(S.personal), FILE_ERRORS.wrongPlace],
    ["a private conversation the caller is not in", "sam", () => `${T}/privates/${SEED.privat}/${uuid()}`, FILE_ERRORS.wrongPlace],
    ["a conversation id under the wrong kind", "demo", () => `${T}/projects/${SEED.privat}/${uuid()}`, FILE_ERRORS.wrongPlace],
    ["doc media in a space the caller is no member of", "alex", () => `${T}/docs/${S.marketing}/temp/${uuid()}`, FILE_ERRORS.wrongPlace],
    ["a route one segment short", "demo", () => `${T}/${S.engineering}/files`, FILE_ERRORS.wrongPlace],
    ["a route that climbs out", "demo", () => `${T}/${S.engineering}/files/../../${SEED.secondTeam}/x`, FILE_ERRORS.badRoute],
    ["a route with a leading slash", "demo", () => `/${filesRoute()}`, FILE_ERRORS.badRoute],
    ["a route with an empty segment", "demo", () => `${T}/${S.engineering}//${uuid()}`, FILE_ERRORS.badRoute],
  ])("refuses to sign %s", async (_what, who, route, error) => {
    const { urls, errors } = await sign(who, route());
    expect(urls).toBeNull();
    expect(errors).toEqual([error]);
  });

  it("refuses to sign without a session", async () => {
    const r = await gql(s.base, null, SIGN, { filename: filesRoute(), filetype: "text/plain" });
    expect(r.body.errors[0].message).toBe("No access token");
  });
});

describe("the file store", () => {
  it("stores a signed PUT and serves it back at a signed download address, with its type and CORS headers", async () => {
    const { route, id } = await upload("demo", "hello bytes");
    const url = (await as("demo", DOWNLOAD, { file: id })).data.signedDownloadPublicURL as string;
    const got = await fetch(url, { headers: { origin: "http://127.0.0.1:5173" } });
    expect(got.status).toBe(200);
    expect(await got.text()).toBe("hello bytes");
    expect(got.headers.get("content-type")).toBe("text/plain");
    expect(got.headers.get("access-control-allow-origin")).toBe("http://127.0.0.1:5173");
    const head = await fetch(url, { method: "HEAD" });
    expect([head.status, head.headers.get("content-type"), head.headers.get("content-length")]).toEqual([200, "text/plain", "11"]);
    const log = (await control(s.base, "log?kind=store")) as { method: string; path: string; status: number; size?: number }[];
    expect(log.map((e) => [e.method, e.path, e.status])).toEqual([["PUT", route, 200], ["GET", route, 200], ["HEAD", route, 200]]);
    expect(log[0].size).toBe(11);
  });

  it("answers the preflight of a PUT from another origin", async () => {
    const r = await fetch(`${s.storeBase}/store/${filesRoute()}`, {
      method: "OPTIONS",
      headers: { origin: "http://localhost:5173", "access-control-request-method": "PUT", "access-control-request-headers": "content-type" },
    });
    expect(r.status).toBe(204);
    expect(r.headers.get("access-control-allow-methods")).toContain("PUT");
    expect(r.headers.get("access-control-allow-headers")).toContain("content-type");
  });

  it.each([
    ["an address with a changed route", (u: URL) => (u.pathname += "x")],
    ["an address whose signature is changed", (u: URL) => u.searchParams.set("sig", "AAAA")],
    ["an address whose expiry is moved", (u: URL) => u.searchParams.set("exp", String(Date.now() + 3_600_000))],
    ["an address for another user", (u: URL) => u.searchParams.set("u", U.sam)],
    ["a download address used for an upload", (u: URL) => u.searchParams.set("op", "get")],
  ])("refuses a PUT to %s", async (_what, tamper) => {
    const { urls } = await sign("demo", filesRoute());
    const u = new URL(urls!.original);
    tamper(u);
    const before = s.files.objects.size;
    expect((await put(u.toString(), "x")).status).toBe(403);
    expect(s.files.objects.size).toBe(before);
  });

  it("refuses an expired address", async () => {
    const route = filesRoute();
    const url = s.files.sign(s.storeBase, route, "put", U.demo, -1);
    expect((await put(url, "late")).status).toBe(403);
    expect(s.files.objects.has(route)).toBe(false);
  });

  it("fails the next PUTs with the status a test asks for, and stores nothing", async () => {
    await control(s.base, "store/fail", { status: 503, times: 1 });
    const { urls } = await sign("demo", filesRoute());
    expect((await put(urls!.original, "x")).status).toBe(503);
    expect((await put(urls!.original, "x")).status).toBe(200);
  });

  it("holds a PUT back when a test slows it", async () => {
    await control(s.base, "store/slow", { ms: 300 });
    const { urls } = await sign("demo", filesRoute());
    const t0 = Date.now();
    expect((await put(urls!.original, "x")).status).toBe(200);
    expect(Date.now() - t0).toBeGreaterThanOrEqual(290);
  });

  it("signs a download of a shared file for anyone, and of a private one only for who may see it", async () => {
    const { id } = await upload("demo", "secret", S.personal);
    const anon = await gql(s.base, null, DOWNLOAD, { file: id });
    expect(anon.body.errors[0].message).toBe(FILE_ERRORS.wrongFile);
    expect((await as("alex", DOWNLOAD, { file: id })).errors).toEqual([FILE_ERRORS.wrongFile]);
    await as("demo", EDI_FILE, { file: id, shared: true });
    const url = (await gql(s.base, null, DOWNLOAD, { file: id })).body.data.signedDownloadPublicURL;
    expect(await (await fetch(url)).text()).toBe("secret");
  });
});

describe("file records", () => {
  it("refuses a location that was never signed for the caller", async () => {
    const route = filesRoute();
    await sign("alex", route);
    const r = await as("demo", SET_FILE, { name: "x", code: "c", type: "text/plain", size: 1, location: route, project: S.engineering });
    expect(r.errors).toEqual([FILE_ERRORS.unsigned]);
    expect(s.store.list("File", (f) => f.location === route)).toEqual([]);
  });

  it("refuses the location of a file the caller cannot see", async () => {
    const { route } = await upload("demo", "mine", S.personal);
    const r = await as("alex", SET_FILE, { name: "x", code: "c", type: "text/plain", size: 1, location: route, project: S.engineering });
    expect(r.errors).toEqual([FILE_ERRORS.unsigned]);
  });

  it("refuses a thumbnail route that does not lie beside the file", async () => {
    const route = filesRoute();
    await sign("demo", route);
    const r = await as("demo", SET_FILE, {
      name: "x", code: "c", type: "image/png", size: 1, location: route, project: S.engineering, base64: `${filesRoute()}_preview`,
    });
    expect(r.errors).toEqual([FILE_ERRORS.badThumbnail]);
  });

  it("lets another member copy a record of a file they can see; the copy shares the bytes until the last record goes", async () => {
    const { route, id } = await upload("demo", "shared bytes");
    const copy = await as("alex", SET_FILE, { name: "copy.txt", code: "c2", type: "text/plain", size: 12, location: route, project: S.engineering });
    expect(copy.errors).toEqual([]);
    const refs = async () => ((await control(s.base, "store")) as { route: string; refs: number }[]).find((o) => o.route === route)?.refs;
    expect(await refs()).toBe(2);

    await as("alex", DEL_FILE, { file: copy.data.setFile.id });
    expect(await refs()).toBe(1);
    const url = (await as("demo", DOWNLOAD, { file: id })).data.signedDownloadPublicURL;
    expect(await (await fetch(url)).text()).toBe("shared bytes");

    await as("demo", DEL_FILE, { file: id });
    expect(s.files.objects.has(route)).toBe(false);
  });

  it("removes the thumbnail with the last record of its file", async () => {
    const route = filesRoute();
    const { urls } = await sign("demo", route);
    await put(urls!.original, "img", "image/png");
    await put(urls!.thumbnail, "thumb", "image/jpeg");
    const r = await as("demo", SET_FILE, { name: "a.png", code: "c", type: "image/png", size: 3, location: route, project: S.engineering, base64: `${route}_preview` });
    // The reader gets the small copy's address signed for them.
    const thumb = new URL(r.data.setFile.base64);
    expect(thumb.pathname).toBe(`/store/${route}_preview`);
    expect(await (await fetch(thumb)).text()).toBe("thumb");
    await as("demo", DEL_FILE, { file: r.data.setFile.id });
    expect([s.files.objects.has(route), s.files.objects.has(`${route}_preview`)]).toEqual([false, false]);
  });
});

describe("folders", () => {
  it("lists a space's top-level folders, a folder's sub-folders, and pages when asked", async () => {
    const top = (await as("demo", GET_FOLDERS, { type: "files", project: S.engineering })).data.getFolders.map((f: { name: string }) => f.name);
    expect(top).toEqual(["Design"]);
    const design = s.store.list("Folder", (f) => f.name === "Design")[0];
    const sub = (await as("demo", GET_FOLDERS, { type: "files", project: S.engineering, folder: design.id })).data.getFolders;
    expect(sub.map((f: { name: string }) => f.name)).toEqual(["Icons"]);
    const paged = await as("demo", GET_FOLDERS, { project: S.engineering, offset: 1, limit: 20 });
    expect(paged.data.getFolders.map((f: { name: string }) => f.name)).toEqual(["Design"]);
  });
});

describe("seed", () => {
  it("stores the bytes of every seeded file at its location", () => {
    const files = s.store.list("File");
    expect(files.length).toBeGreaterThanOrEqual(5);
    for (const f of files) expect(s.files.read(f.location)?.length).toBe(f.size);
    const png = s.files.read(files.find((f) => f.name === "board-mockup.png")!.location)!;
    expect([...png.subarray(0, 4)]).toEqual([0x89, 0x50, 0x4e, 0x47]);
  });
});

describe("recordings", () => {
  const RECORDINGS = "query GetFiles($category: String) { getFiles(category: $category) { id name category report transcription meetingroom { id } } }";
  const asNoor = async (query: string, variables?: Record<string, unknown>) =>
    (await gql(s.base, await signedIn(s.base, "noor@tessarune.test"), query, variables)).body;

  it("lists the seeded recording with its report and transcription", async () => {
    const { data, errors } = await as("demo", RECORDINGS, { category: "recordings" });
    expect(errors).toEqual([]);
    expect(data.getFiles).toHaveLength(1);
    expect(data.getFiles[0]).toMatchObject({ category: "recordings", meetingroom: { id: SEED.meetingroom } });
    expect(data.getFiles[0].report).toContain("Weekly sync");
    expect(data.getFiles[0].transcription).toContain("**Sam**");
  });

  it("shows a room's recording without a space to the room's team only", async () => {
    const f = s.store.put("File", {
      name: "room-only.webm", type: "video/webm", size: 10, category: "recordings", meetingroom: SEED.meetingroom, project: null,
      author: U.alex, location: `${T}/meetingrooms/${SEED.meetingroom}/${uuid()}`, createdAt: new Date().toISOString(), deletedAt: null,
    });
    expect((await as("sam", RECORDINGS, { category: "recordings" })).data.getFiles.map((x: { id: string }) => x.id)).toContain(f.id);
    const noor = await asNoor(RECORDINGS, { category: "recordings" });
    expect(noor.data.getFiles).toEqual([]);
    expect((await asNoor("query GetFile($file: ID) { getFile(file: $file) { id } }", { file: f.id })).data.getFile).toBeNull();
  });
});

describe("reading stored files", () => {
  const READ = "query GetFile($file: ID) { getFile(file: $file) { id url base64 } }";

  it("a file's url is its bytes signed for the reader; another member reads them through their own address", async () => {
    const { id, route } = await upload("demo", "hello");
    const mine = (await as("demo", READ, { file: id })).data.getFile;
    expect(new URL(mine.url).pathname).toBe(`/store/${route}`);
    expect(new URL(mine.url).searchParams.get("u")).toBe(U.demo);
    expect(await (await fetch(mine.url)).text()).toBe("hello");
    expect(mine.base64).toBe(null);
    const theirs = (await as("alex", READ, { file: id })).data.getFile;
    expect(new URL(theirs.url).searchParams.get("u")).toBe(U.alex);
  });

  const OPAQUE = "application/octet-stream";
  it.each<[string, string, string | null, boolean]>([
    ["text/html", "text/html", "sandbox", false],
    ["text/plain", "text/plain", "sandbox", false],
    ["text/markdown", "text/markdown", "sandbox", false],
    ["text/html; charset=ISO-8859-1", "text/html", "sandbox", false],
    ["image/svg+xml", "image/svg+xml", "sandbox", false],
    ["application/xhtml+xml", OPAQUE, "sandbox", true],
    ["text/xml", OPAQUE, "sandbox", true],
    ["unknown/unknown", OPAQUE, "sandbox", true],
    ["application/octet-stream", OPAQUE, "sandbox", true],
    ["image/png", "image/png", null, false],
    ["IMAGE/PNG", "image/png", null, false],
    ["video/mp4", "video/mp4", null, false],
    ["video/webm;codecs=vp8,opus", "video/webm", null, false],
    ["audio/mpeg", "audio/mpeg", null, false],
    ["application/pdf", "application/pdf", null, false],
    // A list of types, or a parameter the store does not know, lets a browser choose what it runs: opaque bytes.
    ["image/png, text/html", OPAQUE, "sandbox", true],
    ["image/pdf, text/html", OPAQUE, "sandbox", true],
    ["application/pdf, text/html", OPAQUE, "sandbox", true],
    ["image/png;x=1, text/html", OPAQUE, "sandbox", true],
    ["image/png;;text/html", OPAQUE, "sandbox", true],
    ["image/png text/html", OPAQUE, "sandbox", true],
    ["image/", OPAQUE, "sandbox", true],
    ["", OPAQUE, "sandbox", true],
  ])("the store keeps %j and serves it as %j with the policy %j, as an attachment: %s, never sniffed", async (given, served, policy, attachment) => {
    const route = filesRoute();
    const { urls } = await sign("demo", route);
    await put(urls!.original, "<svg onload=alert(1)>", given);
    const r = await as("demo", SET_FILE, { name: "x", code: "c", type: given || "x", size: 3, location: route, project: S.engineering });
    const read = await fetch((await as("demo", READ, { file: r.data.setFile.id })).data.getFile.url);
    expect(read.headers.get("content-type")).toBe(served);
    expect(read.headers.get("content-security-policy")).toBe(policy);
    expect(read.headers.get("x-content-type-options")).toBe("nosniff");
    expect(read.headers.get("content-disposition")?.startsWith("attachment") ?? false).toBe(attachment);
  });
});

describe("the store's own origin", () => {
  it("signs addresses on the store's port, not the API's; the API's origin serves no stored bytes", async () => {
    const { id, route } = await upload("demo", "hello");
    const url = new URL((await as("demo", DOWNLOAD, { file: id })).data.signedDownloadPublicURL);
    expect(url.origin).toBe(s.storeBase);
    // Another host name than the client's: cookies ignore ports, so the client's would otherwise reach the store.
    expect(url.hostname).not.toBe(new URL(s.base).hostname);
    expect(await (await fetch(url)).text()).toBe("hello");
    const onApp = await fetch(`${s.base}${url.pathname}${url.search}`);
    expect(await onApp.text()).not.toBe("hello");
    const put = await fetch(`${s.base}/store/${route}x${url.search}`, { method: "PUT", body: "x" });
    expect(put.status).toBe(404);
    expect(s.files.objects.has(`${route}x`)).toBe(false);
  });

  it("signs addresses on the configured store, whatever host a request names", async () => {
    const { id, route } = await upload("demo", "hello");
    const jar = await signedIn(s.base, EMAILS.demo);
    /** A request to the API that names `evil.example` as its host. */
    const spoofed = (path: string, method: string, body?: string) => new Promise<{ status: number; location?: string; text: string }>((resolve, reject) => {
      const { hostname, port } = new URL(s.base);
      const req = http.request({ hostname, port, path, method, headers: { host: "evil.example:1", cookie: jar.header(), "content-type": "application/json" } }, (res) => {
        let text = "";
        res.on("data", (c) => (text += c));
        res.on("end", () => resolve({ status: res.statusCode!, location: res.headers.location, text }));
      });
      req.on("error", reject);
      req.end(body);
    });
    const cdn = await spoofed(`/cdn/${route}`, "GET");
    expect(cdn.status).toBe(302);
    expect(new URL(cdn.location!).origin).toBe(s.storeBase);
    const signedUrl = JSON.parse((await spoofed("/", "POST", JSON.stringify({ query: DOWNLOAD, variables: { file: id } }))).text).data.signedDownloadPublicURL;
    expect(new URL(signedUrl).origin).toBe(s.storeBase);
  });
});

describe("uploads write fresh routes only", () => {
  it("a second PUT to a stored route, even with a valid address, keeps the first bytes", async () => {
    const route = filesRoute();
    const { urls } = await sign("demo", route);
    expect((await put(urls!.original, "first")).status).toBe(200);
    expect((await put(urls!.original, "second")).status).toBe(409);
    expect(s.files.read(route)!.toString()).toBe("first");
  });

  it.each<[string, Who, (r: { route: string }) => string]>([
    ["a colleague's stored file", "alex", ({ route }) => route],
    ["the thumbnail route of a colleague's file", "alex", ({ route }) => `${route}_preview`],
    ["the caller's own stored file", "demo", ({ route }) => route],
  ])("refuses to sign %s again", async (_what, who, target) => {
    const up = await upload("demo", "mine");
    const before = s.files.read(up.route)!.toString();
    const { urls, errors } = await sign(who, target(up));
    expect(urls).toBeNull();
    expect(errors).toEqual([FILE_ERRORS.taken]);
    expect(s.files.read(up.route)!.toString()).toBe(before);
  });

  it("refuses to sign a route whose upload address was made for someone else, so its record cannot be taken over", async () => {
    const route = `${T}/ai-files/${uuid()}`;
    expect((await sign("demo", route)).errors).toEqual([]);
    expect((await sign("alex", route)).errors).toEqual([FILE_ERRORS.taken]);
    const r = await as("alex", SET_FILE, { name: "x", code: "c", type: "image/png", size: 1, location: route });
    expect(r.errors).toEqual([FILE_ERRORS.unsigned]);
  });

  it("refuses to sign a teammate's AI file again, so it cannot be read through a record of one's own", async () => {
    const route = `${T}/ai-files/${uuid()}`;
    const { urls } = await sign("alex", route);
    await put(urls!.original, "alex's picture", "image/png");
    const mine = await as("alex", SET_FILE, { name: "a.png", code: "c", type: "image/png", size: 14, location: route });
    expect(mine.errors).toEqual([]);
    expect((await sign("sam", route)).errors).toEqual([FILE_ERRORS.taken]);
    expect(s.files.read(route)!.toString()).toBe("alex's picture");
  });
});

describe("the store's size limit", () => {
  it("refuses a PUT larger than the limit from its headers, without waiting for the body", async () => {
    const { urls } = await sign("demo", filesRoute());
    const u = new URL(urls!.original);
    const answer = await new Promise<{ status: number; body: string }>((resolve, reject) => {
      // Only the headers go out: the answer must come without a byte of the 200 MiB body.
      const req = http.request(u, { method: "PUT", headers: { "content-type": "text/plain", "content-length": String(200 * 1024 * 1024) } }, (res) => {
        let body = "";
        res.on("data", (c) => (body += c));
        res.on("end", () => resolve({ status: res.statusCode!, body }));
      });
      req.on("error", reject);
      req.flushHeaders();
    });
    expect(answer).toEqual({ status: 413, body: "too large" });
  });

  it("refuses a PUT with a forged signature from its headers too", async () => {
    const u = new URL(s.files.sign(s.storeBase, filesRoute(), "put", U.demo));
    u.searchParams.set("sig", "AAAA");
    const status = await new Promise<number>((resolve, reject) => {
      const req = http.request(u, { method: "PUT", headers: { "content-length": String(200 * 1024 * 1024) } }, (res) => {
        res.resume();
        resolve(res.statusCode!);
      });
      req.on("error", reject);
      req.flushHeaders();
    });
    expect(status).toBe(403);
  });

  it("stops reading a body without a length once it passes the limit", async () => {
    s.files.maxObject = 1024;
    const route = filesRoute();
    const url = s.files.sign(s.storeBase, route, "put", U.demo);
    const body = new ReadableStream({
      start(c) {
        for (let i = 0; i < 64; i++) c.enqueue(new Uint8Array(1024));
        c.close();
      },
    });
    const r = await fetch(url, { method: "PUT", body, duplex: "half" } as RequestInit).catch(() => null);
    expect(r === null || r.status === 413).toBe(true);
    expect(s.files.objects.has(route)).toBe(false);
  });
});

describe("the store's bytes on disk", () => {
  it("keeps each stand-in's bytes in a folder of its own, emptied on reset and removed at close", async () => {
    const other = await boot();
    try {
      expect(other.files.dir).not.toBe(s.files.dir);
      const { route } = await upload("demo", "kept on disk");
      const obj = s.files.objects.get(route)!;
      expect(Object.keys(obj)).not.toContain("bytes");
      expect(path.dirname(obj.file)).toBe(s.files.dir);
      expect(readFileSync(obj.file, "utf8")).toBe("kept on disk");
      other.reset(false);
      expect(readdirSync(other.files.dir)).toEqual([]);
    } finally {
      await other.close();
    }
    expect(existsSync(other.files.dir)).toBe(false);
  });
});

describe("the team's storage quota", () => {
  const ROOM = 1000;
  /** A stand-in whose demo team has ROOM bytes left. */
  async function nearlyFull() {
    const probe = await boot();
    const used = probe.files.used(T);
    await probe.close();
    return boot({ teamQuota: used + ROOM });
  }
  const chunked = (n: number) => new ReadableStream({
    start(c) {
      for (let i = 0; i < n; i += 256) c.enqueue(new Uint8Array(Math.min(256, n - i)));
      c.close();
    },
  });

  it.each<[string, (url: string) => Promise<Response | null>]>([
    ["an upload whose length passes the team's room", (url) => fetch(url, { method: "PUT", body: "x".repeat(ROOM + 1) })],
    ["an upload without a length that runs past the team's room", (url) => fetch(url, { method: "PUT", body: chunked(ROOM * 4), duplex: "half" } as RequestInit).catch(() => null)],
  ])("refuses %s and keeps nothing of it", async (_what, send) => {
    const q = await nearlyFull();
    try {
      const jar = await signedIn(q.base, EMAILS.demo);
      const url = (await gql(q.base, jar, SIGN, { filename: filesRoute(), filetype: "text/plain" })).body.data.signedUploadURL.original;
      const before = JSON.stringify([...q.files.objects.keys()]);
      const r = await send(url);
      if (r) {
        expect(r.status).toBe(413);
        expect(await r.text()).toBe(STORE_ERRORS.quota);
      }
      expect(JSON.stringify([...q.files.objects.keys()])).toBe(before);
      // A refused upload leaves no part behind (the sender may have seen its connection close first).
      await vi.waitFor(() => expect(readdirSync(q.files.dir).filter((f) => f.endsWith(".part"))).toEqual([]));
    } finally {
      await q.close();
    }
  });

  it("takes uploads up to the quota, then says the storage is full before signing another", async () => {
    const q = await nearlyFull();
    try {
      const jar = await signedIn(q.base, EMAILS.demo);
      const sign = (route: string) => gql(q.base, jar, SIGN, { filename: route, filetype: "text/plain" });
      const url = (await sign(filesRoute())).body.data.signedUploadURL.original;
      expect((await fetch(url, { method: "PUT", body: "x".repeat(ROOM) })).status).toBe(200);
      const full = await sign(filesRoute());
      expect(full.body.errors.map((e: { message: string }) => e.message)).toEqual([FILE_ERRORS.quota]);
      expect(q.files.room(T)).toBe(0);
    } finally {
      await q.close();
    }
  });
});

describe("listing a space's files", () => {
  it("a space alone lists its own top level; its folders list theirs", async () => {
    const LIST = "query GetFiles($project: ID, $folder: ID) { getFiles(project: $project, folder: $folder) { name folder { id } } }";
    const top = (await as("demo", LIST, { project: S.engineering })).data.getFiles as { name: string; folder: { id: string } | null }[];
    expect(top.length).toBeGreaterThan(0);
    expect(top.every((f) => f.folder === null)).toBe(true);
    const design = s.store.list("Folder", (f) => f.name === "Design")[0];
    const inside = (await as("demo", LIST, { project: S.engineering, folder: design.id })).data.getFiles as { name: string }[];
    expect(inside.map((f) => f.name)).toContain("board-mockup.png");
  });
});

describe("covers", () => {
  const PICS = "query SuggestPics($name: String!, $value: Int) { suggestPics(name: $name, value: $value) { img name } }";
  const PUBLISH = "mutation UploadPublicFile($file: String, $fileId: ID, $folder: String, $name: String) { uploadPublicFile(file: $file, fileId: $fileId, folder: $folder, name: $name) { url path mimeType size } }";

  it("the picture search finds the drawn pictures by name, at most the count asked for, and serves them", async () => {
    const all = (await as("demo", PICS, { name: "", value: 4 })).data.suggestPics;
    expect(all).toHaveLength(4);
    const found = (await as("demo", PICS, { name: "ocean", value: 9 })).data.suggestPics;
    expect(found.map((p: { name: string }) => p.name)).toEqual(["Ocean sunset"]);
    const res = await fetch(found[0].img);
    expect([res.status, res.headers.get("content-type")]).toEqual([200, "image/png"]);
    expect((await as("demo", PICS, { name: "zebra" })).data.suggestPics).toEqual([]);
  });

  it("publishes an uploaded picture or a picture file for anyone; refuses anything else", async () => {
    const dataUrl = `data:image/png;base64,${Buffer.from("png-bytes").toString("base64")}`;
    const up = (await as("demo", PUBLISH, { file: dataUrl, folder: "covers", name: "My shot.png" })).data.uploadPublicFile;
    expect(up).toMatchObject({ mimeType: "image/png", size: 9 });
    expect(up.path).toMatch(new RegExp(`^${T}/public/covers/[0-9a-f]+-My-shot\\.png$`));
    expect(await (await fetch(up.url)).text()).toBe("png-bytes");

    const route = filesRoute();
    const { urls } = await sign("demo", route);
    await put(urls!.original, "pic", "image/jpeg");
    const f = await as("demo", SET_FILE, { name: "pic.jpg", code: "c", type: "image/jpeg", size: 3, location: route, project: S.engineering });
    const copied = (await as("demo", PUBLISH, { fileId: f.data.setFile.id, folder: "covers" })).data.uploadPublicFile;
    expect(await (await fetch(copied.url)).text()).toBe("pic");

    const html = `data:text/html;base64,${Buffer.from("<script>").toString("base64")}`;
    expect((await as("demo", PUBLISH, { file: html, folder: "covers" })).errors).toEqual([FILE_ERRORS.notPicture]);
    const { id: text } = await upload("demo", "plain");
    expect((await as("demo", PUBLISH, { fileId: text, folder: "covers" })).errors).toEqual([FILE_ERRORS.notPicture]);
  });
});
