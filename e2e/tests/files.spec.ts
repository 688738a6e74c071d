import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { expect, test, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { png, stripes } from "../../stand-in/src/sample-files.ts";

// Drives the files harness page (a place's folders and files, the global uploader, downloads, zip archives, folder
// copy and move on plain buttons) against a stand-in of its own, reset before each test.

const seedId = (n: number) => "5eed" + n.toString(16).padStart(20, "0");
const TEAM = seedId(1);
const ENGINEERING = seedId(20);

test.describe.configure({ mode: "serial" });

const harness = useHarness("files");

type FileRec = { id: string; name: string; location: string; base64: string | null; type: string; folder: string | null; deletedAt: string | null };
type FolderRec = { id: string; name: string; upfolder: string | null; deletedAt: string | null };

const fileRow = (page: Page, name: string) => page.locator(`[data-testid="file-row"][data-name="${name}"]`);
const folderRow = (page: Page, name: string) => page.locator(`[data-testid="folder-row"][data-name="${name}"]`);
const uploadRow = (page: Page, name: string) => page.locator(`[data-testid="upload-row"][data-name="${name}"]`);
const toast = (page: Page, text: string) => page.getByTestId("toast").filter({ hasText: text });
const liveFiles = async () => (await harness.standIn.records<FileRec>("File")).filter((f) => !f.deletedAt);
const liveFolders = async () => (await harness.standIn.records<FolderRec>("Folder")).filter((f) => !f.deletedAt);

async function openPlace(page: Page, path = `/${ENGINEERING}/files`) {
  await harness.standIn.signIn(page.context());
  await page.goto(harness.url + path);
  await expect(page.locator("body[data-ready='1']")).toBeAttached({ timeout: 15_000 });
  await expect(fileRow(page, "roadmap.pdf")).toBeVisible();
}

/** Width and height of a baseline JPEG, from its start-of-frame segment. */
function jpegSize(bytes: Buffer): [number, number] {
  for (let i = 2; i < bytes.length; ) {
    const marker = bytes[i + 1];
    const length = bytes.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xc2) return [bytes.readUInt16BE(i + 7), bytes.readUInt16BE(i + 5)];
    i += 2 + length;
  }
  throw new Error("no frame header");
}

/** Entry names and contents of a zip archive on disk. */
function zipEntries(path: string): Record<string, string> {
  const script = "import json,sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\nprint(json.dumps({i.filename:[i.compress_type, z.read(i).decode('latin-1')] for i in z.infolist()}))";
  const entries = JSON.parse(execFileSync("python3", ["-c", script, path]).toString()) as Record<string, [number, string]>;
  // Every entry is deflated (method 8).
  expect(Object.values(entries).map(([method]) => method)).toEqual(Object.values(entries).map(() => 8));
  return Object.fromEntries(Object.entries(entries).map(([k, [, v]]) => [k, v]));
}

test("uploads a file and an image straight to the store, with a thumbnail, and downloads them back byte for byte", async ({ page }) => {
  await openPlace(page);
  const picture = png(800, 600, stripes([10, 120, 200], [250, 250, 250], 30));
  const since = Date.now();
  await page.getByTestId("multiple-file-upload").setInputFiles([
    { name: "hello.txt", mimeType: "text/plain", buffer: Buffer.from("hello, files") },
    { name: "photo.png", mimeType: "image/png", buffer: picture },
  ]);
  await expect(fileRow(page, "hello.txt")).toBeVisible();
  await expect(fileRow(page, "photo.png")).toBeVisible();
  await expect(toast(page, "New File Uploaded")).toContainText("2 files");
  await expect(page.getByTestId("upload-panel")).toHaveCount(0);

  const photo = (await liveFiles()).find((f) => f.name === "photo.png")!;
  expect(photo.location).toMatch(new RegExp(`^${TEAM}/${ENGINEERING}/files/[0-9a-f-]{36}$`));
  expect(photo.base64).toBe(`${photo.location}_preview`);
  const thumbnail = await harness.standIn.storeObject(photo.base64!);
  expect([...thumbnail.subarray(0, 3)]).toEqual([0xff, 0xd8, 0xff]);
  expect(jpegSize(thumbnail)).toEqual([720, 540]);
  expect((await harness.standIn.storeObject(photo.location)).equals(picture)).toBe(true);
  const text = (await liveFiles()).find((f) => f.name === "hello.txt")!;
  expect(text.base64 ?? null).toBeNull();

  // The bytes went to the file store, never through the API.
  const puts = (await harness.standIn.log({ kind: "store", since })).filter((e) => e.method === "PUT");
  expect(puts.map((e) => [e.path, e.status]).sort()).toEqual([[text.location, 200], [photo.location, 200], [photo.base64, 200]].sort());
  const graphql = await harness.standIn.log({ kind: "graphql", since });
  expect(JSON.stringify(graphql)).not.toContain("hello, files");

  for (const [name, bytes] of [["photo.png", picture], ["hello.txt", Buffer.from("hello, files")]] as const) {
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: `Download ${name}` }).click()]);
    expect(download.suggestedFilename()).toBe(name);
    expect(readFileSync((await download.path())!).equals(bytes)).toBe(true);
  }
});

test("a PUT the store refuses registers nothing and leaves a failed row with Retry and Remove", async ({ page }) => {
  await openPlace(page);
  await harness.standIn.failPut(500);
  const since = Date.now();
  await page.getByTestId("multiple-file-upload").setInputFiles({ name: "broken.txt", mimeType: "text/plain", buffer: Buffer.from("not stored") });

  const row = uploadRow(page, "broken.txt");
  await expect(row).toHaveAttribute("data-state", "failed");
  await expect(row.getByRole("button", { name: "Retry" })).toBeVisible();
  await expect(row.getByRole("button", { name: "Remove" })).toBeVisible();
  await expect(toast(page, "Upload failed")).toContainText("broken.txt");
  expect((await harness.standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "SetFile")).toEqual([]);
  expect((await liveFiles()).some((f) => f.name === "broken.txt")).toBe(false);
  await expect(toast(page, "New File Uploaded")).toHaveCount(0);
  await expect(fileRow(page, "broken.txt")).toHaveCount(0);

  // Retry sends the bytes again; this time they are stored and registered.
  await row.getByRole("button", { name: "Retry" }).click();
  await expect(fileRow(page, "broken.txt")).toBeVisible();
  await expect(toast(page, "New File Uploaded")).toContainText("broken.txt");
  await expect(uploadRow(page, "broken.txt")).toHaveCount(0);
  const stored = (await liveFiles()).find((f) => f.name === "broken.txt")!;
  expect((await harness.standIn.storeObject(stored.location)).toString()).toBe("not stored");

  // Remove takes a failed row away.
  await harness.standIn.failPut(503);
  await page.getByTestId("multiple-file-upload").setInputFiles({ name: "again.txt", mimeType: "text/plain", buffer: Buffer.from("x") });
  await expect(uploadRow(page, "again.txt")).toHaveAttribute("data-state", "failed");
  await uploadRow(page, "again.txt").getByRole("button", { name: "Remove" }).click();
  await expect(page.getByTestId("upload-panel")).toHaveCount(0);
});

test("downloads three files as one zip archive: same names numbered, the toast counting what was added", async ({ page }) => {
  await openPlace(page);
  // A second file named like a seeded one.
  await page.getByTestId("multiple-file-upload").setInputFiles({ name: "roadmap.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4 second") });
  await expect(fileRow(page, "roadmap.pdf")).toHaveCount(2);

  await fileRow(page, "release-notes.md").getByRole("checkbox").check();
  await fileRow(page, "roadmap.pdf").nth(0).getByRole("checkbox").check();
  await fileRow(page, "roadmap.pdf").nth(1).getByRole("checkbox").check();
  // The toast comes with the download and closes after a few seconds, so it is watched for from the click on.
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    expect(toast(page, "Successfully downloaded 3 files")).toBeVisible(),
    page.getByRole("button", { name: "Download as zip" }).click(),
  ]);
  expect(download.suggestedFilename()).toMatch(/^files-\d{4}-\d{2}-\d{2}\.zip$/);
  const entries = zipEntries((await download.path())!);
  expect(Object.keys(entries).sort()).toEqual(["release-notes.md", "roadmap (2).pdf", "roadmap.pdf"]);

  const records = await liveFiles();
  const bytesOf = async (name: string) => Promise.all(records.filter((f) => f.name === name).map(async (f) => (await harness.standIn.storeObject(f.location)).toString("latin1")));
  expect([entries["roadmap.pdf"], entries["roadmap (2).pdf"]].sort()).toEqual((await bytesOf("roadmap.pdf")).sort());
  expect(entries["release-notes.md"]).toBe((await bytesOf("release-notes.md"))[0]);
  // The selection is cleared.
  await expect(page.getByRole("checkbox", { checked: true })).toHaveCount(0);
});

test("copies a folder, then moves the copy into another folder: records follow, bytes are shared, the old folder goes", async ({ page }) => {
  await openPlace(page);
  const mockup = (await liveFiles()).find((f) => f.name === "board-mockup.png")!;

  await folderRow(page, "Design").getByRole("button", { name: "Duplicate Design" }).click();
  await expect(toast(page, 'Duplicated "Design"')).toBeVisible();
  await expect(folderRow(page, "Design copy")).toBeVisible();
  const copy = (await liveFolders()).find((f) => f.name === "Design copy")!;
  expect(copy.upfolder).toBeNull();
  const mockups = (await liveFiles()).filter((f) => f.name === "board-mockup.png");
  expect(mockups.map((f) => [f.location, f.folder]).sort()).toEqual([[mockup.location, mockup.folder], [mockup.location, copy.id]].sort());
  const icons = (await liveFolders()).filter((f) => f.name === "Icons");
  expect(icons.map((f) => f.upfolder).sort()).toEqual([mockup.folder, copy.id].sort());
  expect((await harness.standIn.storeObjects()).find((o) => o.route === mockup.location)?.refs).toBe(2);

  await folderRow(page, "Design copy").getByRole("button", { name: "Move Design copy into Design" }).click();
  await expect(toast(page, 'Moved "Design copy"')).toBeVisible();
  await expect(folderRow(page, "Design copy")).toHaveCount(0);
  const moved = (await liveFolders()).find((f) => f.name === "Design copy")!;
  expect(moved.id).not.toBe(copy.id);
  expect(moved.upfolder).toBe(mockup.folder);
  expect((await liveFolders()).some((f) => f.id === copy.id)).toBe(false);
  expect((await liveFiles()).filter((f) => f.name === "board-mockup.png").map((f) => f.folder).sort()).toEqual([mockup.folder, moved.id].sort());
  expect((await liveFolders()).filter((f) => f.name === "Icons").map((f) => f.upfolder).sort()).toEqual([mockup.folder, moved.id].sort());

  await folderRow(page, "Design").getByRole("link", { name: "Open Design" }).click();
  await expect(folderRow(page, "Design copy")).toBeVisible();
  await folderRow(page, "Design copy").getByRole("link", { name: "Open Design copy" }).click();
  await expect(fileRow(page, "board-mockup.png")).toBeVisible();
  await expect(folderRow(page, "Icons")).toBeVisible();
});
