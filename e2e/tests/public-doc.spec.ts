import type { APIRequestContext } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";
import { png, stripes } from "../../stand-in/src/sample-files.ts";

// The public doc page against the full client, read in a context without a session.

const seedId = (n: number) => "5eed" + n.toString(16).padStart(20, "0");
const TEAM = seedId(1);
const ENGINEERING = seedId(20);

async function docId(standIn: StandIn, title: string) {
  const docs = await standIn.records<{ id: string; title: string }>("Wall");
  return docs.find((d) => d.title === title)!.id;
}

/** Stores bytes under the doc's room the way the editor's uploads do, signed in as Dana. */
async function storeMedia(request: APIRequestContext, base: string, doc: string, bytes: Buffer, type: string) {
  const route = `${TEAM}/docs/${ENGINEERING}/${doc}/${crypto.randomUUID()}`;
  const sign = await request.post(`${base}/`, {
    data: { query: "query S($filename: String!, $filetype: String!) { signedUploadURL(filename: $filename, filetype: $filetype) { original } }", variables: { filename: route, filetype: type } },
  });
  const url = (await sign.json()).data.signedUploadURL.original as string;
  expect((await request.put(url, { data: bytes, headers: { "content-type": type } })).status()).toBe(200);
  return route;
}

test("a shared doc opens without a session, its image, video and file blocks loading through signed addresses", async ({ standIn, standInUrl, browser }) => {
  const id = await docId(standIn, "Architecture overview");
  const signer = await browser.newContext();
  await standIn.signIn(signer);
  const request = signer.request;
  const picture = await storeMedia(request, standInUrl, id, png(40, 30, stripes([200, 30, 30], [30, 30, 200])), "image/png");
  const clip = await storeMedia(request, standInUrl, id, Buffer.from("not really a video"), "video/mp4");
  const attachment = await storeMedia(request, standInUrl, id, Buffer.from("attached text"), "text/plain");
  await signer.close();
  const body = [
    { id: "p1", type: "paragraph", props: {}, content: [{ type: "text", text: "Public words", styles: {} }], children: [] },
    { id: "i1", type: "image", props: { url: picture, name: "pic.png" }, children: [] },
    { id: "v1", type: "video", props: { url: clip, name: "clip.mp4" }, children: [] },
    { id: "f1", type: "file", props: { url: attachment, name: "notes.txt" }, children: [] },
  ];
  await standIn.change("Wall", id, { shared: true, description: JSON.stringify(body) });

  const since = Date.now();
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${standInUrl}/share/doc/${id}`);
  const doc = page.getByTestId("public-doc-body");
  await expect(doc).toContainText("Public words");
  await expect(page.getByRole("heading", { name: "Architecture overview" })).toBeVisible();
  const image = doc.locator("img").first();
  await expect.poll(() => image.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(40);
  await expect(image).toHaveAttribute("src", /\/store\/.*sig=/);
  await expect(doc.locator("video")).toHaveAttribute("src", /\/store\/.*sig=/);
  // Each signed address really serves the stored bytes to a reader without a session.
  const videoSrc = await doc.locator("video").getAttribute("src");
  expect(await (await context.request.get(videoSrc!)).text()).toBe("not really a video");
  const signed = (await standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "SignedDownloadPublicURLDoc");
  expect(signed).toHaveLength(3);
  await context.close();
});

test("a private doc's public address says it is private, and no answer carries its body", async ({ standIn, standInUrl, browser }) => {
  const id = await docId(standIn, "Architecture overview");
  const secret = "Confidential roadmap sentence";
  await standIn.change("Wall", id, {
    shared: false,
    description: JSON.stringify([{ type: "paragraph", props: {}, content: [{ type: "text", text: secret, styles: {} }], children: [] }]),
  });
  const context = await browser.newContext();
  const page = await context.newPage();
  const answers: string[] = [];
  page.on("response", async (r) => {
    if (r.request().method() === "POST") answers.push(await r.text().catch(() => ""));
  });
  await page.goto(`${standInUrl}/share/doc/${id}`);
  await expect(page.getByRole("heading", { name: "Document is private" })).toBeVisible();
  await expect(page.getByText("This document is not publicly shared. Please contact the owner for access.")).toBeVisible();
  expect(answers.length).toBeGreaterThan(0);
  expect(answers.join("\n")).not.toContain(secret);
  await expect(page.locator("body")).not.toContainText(secret);
  await context.close();
});

test("the full-page editor mirrors the body's state into its hidden element, for a doc and for a draft", async ({ standIn, standInUrl, page }) => {
  await page.goto(`${standInUrl}/doceditor`);
  const mirror = page.locator("#webview-data");
  await expect(mirror).toHaveText("[]");
  const editor = page.locator(".bn-editor[contenteditable='true']");
  await editor.click();
  await page.keyboard.type("Draft words");
  await expect(mirror).not.toHaveText("[]");
  expect(await mirror.textContent()).toMatch(/^[A-Za-z0-9+/=]+$/);

  const id = await docId(standIn, "Architecture overview");
  await standIn.signIn(page.context());
  await page.goto(`${standInUrl}/doceditor/${id}`);
  await expect(page.locator(".bn-editor[contenteditable='true']")).toBeVisible({ timeout: 15_000 });
  await expect(mirror).toHaveText("[]");
  await page.locator(".bn-editor[contenteditable='true']").click();
  await page.keyboard.type("Phone edit");
  await expect.poll(() => standIn.collabText(id)).toContain("Phone edit");
  await expect(mirror).not.toHaveText("[]");
});

test("a shared file's public page shows the picture to a reader without a session; an unshared one is not found", async ({ standIn, standInUrl, browser }) => {
  const files = await standIn.records<{ id: string; name: string }>("File");
  const picture = files.find((f) => f.name === "board-mockup.png")!;
  const notes = files.find((f) => f.name === "release-notes.md")!;
  await standIn.change("File", picture.id, { shared: true });
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${standInUrl}/share/media/${picture.id}`);
  const image = page.getByRole("img", { name: "Shared file" });
  await expect.poll(() => image.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(640);
  await page.goto(`${standInUrl}/share/media/${notes.id}`);
  await expect(page.getByRole("heading", { name: "File not found" })).toBeVisible();
  await context.close();
});

test("the full-page editor of a doc that does not exist shows the editor's load failure at once, with its picture", async ({ standIn, standInUrl, page }) => {
  await standIn.signIn(page.context());
  await page.goto(`${standInUrl}/doceditor/${seedId(0xfffff)}`);
  const failure = page.getByTestId("editor-retry");
  // Well before the editor's own wait for a first sync would give up.
  await expect(failure).toBeVisible({ timeout: 5_000 });
  await expect(failure.locator("img")).toHaveJSProperty("complete", true);
  expect(await failure.locator("img").evaluate((img: HTMLImageElement) => img.naturalWidth)).toBeGreaterThan(0);
  await expect(page.getByTestId("doc-editor")).toBeVisible();
});
