import { test, expect } from "../support/fixtures.ts";
import type { Locator, Page } from "@playwright/test";

// The files page of the demo team: its folders and files, the drag system (into a folder, onto a space of the side
// panel), the gallery opened by the address, and pages or drawings someone uploads, which never run as the app.

type FileRec = { id: string; name: string; project: string; folder: string | null; deletedAt: string | null };
type FolderRec = { id: string; name: string; project: string; upfolder: string | null };

const item = (page: Page, name: string) => page.locator(`[data-testid="file-item"][data-name="${name}"], [data-testid="folder-item"][data-name="${name}"]`);
const toast = (page: Page, text: string) => page.getByTestId("toast").filter({ hasText: text });

/** A row's menu, opened from its dots or by a right click. */
const rowMenus = (page: Page) => ({
  byDots: async (name: string) => {
    await item(page, name).hover();
    await item(page, name).getByRole("button", { name: "Menu" }).click();
  },
  byRightClick: (name: string) => item(page, name).click({ button: "right" }),
});

test.beforeEach(async ({ context, standIn }) => {
  // Whole pages with their side panel, on a shared machine: more time than a small check needs.
  test.setTimeout(60_000);
  await standIn.signIn(context);
});

async function fileNamed(standIn: { records: <T>(type: string) => Promise<T[]> }, name: string) {
  return (await standIn.records<FileRec>("File")).find((f) => f.name === name && !f.deletedAt)!;
}

test("files move by dragging: onto a folder of the page, then two selected ones onto another space of the side panel", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const design = (await standIn.records<FolderRec>("Folder")).find((f) => f.name === "Design")!;
  await page.goto(`/${spaces.engineering}/files`);
  await expect(item(page, "roadmap.pdf")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("page-header").getByRole("button", { name: "Display" })).toBeVisible();

  await item(page, "roadmap.pdf").dragTo(item(page, "Design"));
  await expect(toast(page, "Moved to Design")).toBeVisible();
  await expect(item(page, "roadmap.pdf")).toHaveCount(0);
  expect((await fileNamed(standIn, "roadmap.pdf")).folder).toBe(design.id);

  await item(page, "Design").click();
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/files/${design.id}$`));
  await expect(item(page, "board-mockup.png")).toBeVisible();
  for (const name of ["roadmap.pdf", "board-mockup.png"]) {
    await item(page, name).hover();
    await item(page, name).getByRole("checkbox").check();
  }
  await expect(page.getByTestId("files-bulk-bar")).toContainText("2 selected");
  const marketing = page.locator(`[data-testid="space-row"][data-space="${spaces.marketing}"] [role="button"]`).first();
  await item(page, "board-mockup.png").dragTo(marketing);
  await expect(toast(page, "Moved to Marketing")).toContainText("2 items");
  await expect(item(page, "board-mockup.png")).toHaveCount(0);
  for (const name of ["roadmap.pdf", "board-mockup.png"]) {
    expect(await fileNamed(standIn, name)).toMatchObject({ project: spaces.marketing, folder: null });
  }
});

test("an uploaded HTML page runs neither in its tile, nor in the preview, nor opened from the store: no cookies, no reach into the app", async ({ page, standIn, context }) => {
  const { spaces } = standIn.seedInfo;
  await page.goto(`/${spaces.engineering}/files`);
  await expect(item(page, "roadmap.pdf")).toBeVisible({ timeout: 15_000 });
  const evil = `<!doctype html><title>page</title><script>
    try { parent.postMessage("cookie:" + document.cookie, "*"); } catch (e) {}
    try { parent.document.title = "taken"; } catch (e) {}
    try { document.title = "cookie:" + document.cookie; } catch (e) { document.title = "refused"; }
  </script><p>hello</p>`;
  await page.getByTestId("multiple-file-upload").setInputFiles({ name: "evil.html", mimeType: "text/html", buffer: Buffer.from(evil) });
  const tile = item(page, "evil.html");
  await expect(tile).toBeVisible({ timeout: 15_000 });

  // The list shows rows; the grid's tile draws the page.
  await page.evaluate((key) => localStorage.setItem(key, JSON.stringify({ grid: true })), `filters_${spaces.engineering}_files`);
  await page.reload();
  await page.evaluate(() => {
    (window as any).__heard = [];
    window.addEventListener("message", (e) => (window as any).__heard.push(String(e.data)));
  });
  const frame = item(page, "evil.html").locator("iframe");
  await expect(frame).toHaveAttribute("sandbox", "");
  await item(page, "evil.html").click();
  const preview = page.locator("#gallery-modal iframe");
  // The preview runs the page's script, but in an origin of its own: no cookie, no reach into the app.
  await expect(preview).toHaveAttribute("sandbox", "allow-scripts allow-popups");
  // Each frame has drawn the paragraph after the page's script, then posts a marker from inside itself: messages
  // from one frame arrive in order, so once both markers are heard anything the script sent would be too.
  for (const [at, element] of [["tile", frame], ["preview", preview]] as const) {
    await expect(element.contentFrame().locator("p")).toHaveText("hello");
    const inside = (await (await element.elementHandle())!.contentFrame())!;
    await inside.evaluate((marker) => parent.postMessage(marker, "*"), `done:${at}`);
  }
  await expect.poll(() => page.evaluate(() => ((window as any).__heard as string[]).filter((m) => m.startsWith("done:")).length)).toBe(2);
  expect(await page.evaluate(() => ((window as any).__heard as string[]).toSorted())).toEqual(["done:preview", "done:tile"]);
  expect(await page.title()).not.toBe("taken");

  // Opened on its own, straight from the store, it still gets no cookie of the app.
  const file = await fileNamed(standIn, "evil.html");
  const address = await page.evaluate(async (id) => {
    const r = await fetch("/", { method: "POST", headers: { "content-type": "application/json" }, credentials: "include", body: JSON.stringify({ query: "query GetFile($file: ID) { getFile(file: $file) { url } }", variables: { file: id } }) });
    return (await r.json()).data.getFile.url as string;
  }, file.id);
  // The store is an origin of its own, on a host name of its own: the app's cookies ignore ports, not host names.
  expect(new URL(address).hostname).not.toBe(new URL(page.url()).hostname);
  const alone = await context.newPage();
  await alone.goto(address);
  await expect(alone.locator("p")).toHaveText("hello");
  expect(await alone.title()).not.toContain("cookie:");
});

test("a file opened by the address alone shows that file without arrows or position; opened from its page it pages through the place", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const roadmap = await fileNamed(standIn, "roadmap.pdf");
  await page.goto(`/overview?f=${roadmap.id}`);
  const title = page.getByTestId("gallery-title");
  await expect(title).toHaveText(/^\s*roadmap\.pdf$/, { timeout: 15_000 });
  await expect(page.getByRole("button", { name: "Next" })).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Previous" })).toHaveCount(0);
  await page.keyboard.press("ArrowRight");
  await expect(title).toHaveText(/^\s*roadmap\.pdf$/);
  // A click on the dark backdrop closes it.
  await page.locator("#gallery-modal").click({ position: { x: 5, y: 5 } });
  await expect(page.locator("#gallery-modal")).toHaveCount(0);
  await expect(page).toHaveURL(/\/overview$/);

  // From the files page the file pages through its place, wrapping around: the space's top level holds four files.
  await page.goto(`/${spaces.engineering}/files`);
  await item(page, "roadmap.pdf").click();
  await expect(title).toHaveText(/^\d of 4\s+roadmap\.pdf$/);
  const at = Number((await title.textContent())!.charAt(0));
  await page.keyboard.press("ArrowRight");
  await expect(title).toHaveText(new RegExp(`^${(at % 4) + 1} of 4`));
  await page.getByRole("button", { name: "Next" }).click();
  await expect(title).toHaveText(new RegExp(`^${((at + 1) % 4) + 1} of 4`));
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowLeft");
  await expect(title).toHaveText(/roadmap\.pdf$/);
});

test("a file's menu opens from its dots and by right click, never the page's, and every item works", async ({ page, standIn, context }) => {
  test.setTimeout(240_000);
  const { spaces } = standIn.seedInfo;
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.goto(`/${spaces.engineering}/files`);
  await expect(item(page, "roadmap.pdf")).toBeVisible({ timeout: 15_000 });
  const fileMenu = page.getByTestId("file-menu");
  const { byDots, byRightClick } = rowMenus(page);
  const choose = (menu: typeof fileMenu, label: string) => menu.getByRole("menuitem", { name: label, exact: true }).click();

  // The dots open the file's own menu, never the page's.
  await byDots("roadmap.pdf");
  await expect(fileMenu).toBeVisible();
  for (const label of ["Open", "Rename", "Move to Folder", "Move to Space", "Download", "Share", "Duplicate", "Copy Link", "Delete"]) {
    await expect(fileMenu.getByRole("menuitem", { name: label, exact: true })).toBeVisible();
  }
  await expect(page.getByRole("menuitem", { name: "Upload Files" })).toHaveCount(0);
  const [download] = await Promise.all([page.waitForEvent("download"), choose(fileMenu, "Download")]);
  expect(download.suggestedFilename()).toBe("roadmap.pdf");

  await byRightClick("roadmap.pdf");
  await expect(page.getByRole("menuitem", { name: "Upload Files" })).toHaveCount(0);
  await choose(fileMenu, "Duplicate");
  await expect(item(page, "roadmap copy.pdf")).toBeVisible();

  await byRightClick("roadmap.pdf");
  await choose(fileMenu, "Copy Link");
  const roadmap = await fileNamed(standIn, "roadmap.pdf");
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(`${new URL(page.url()).origin}/${spaces.engineering}/files/?f=${roadmap.id}`);

  await byDots("roadmap.pdf");
  await choose(fileMenu, "Share");
  await expect(page.getByTestId("sharing-body")).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(page.getByTestId("sharing-body")).toHaveCount(0);

  await byRightClick("roadmap.pdf");
  await choose(fileMenu, "Open");
  await expect(page.getByTestId("gallery-title")).toContainText("roadmap.pdf");
  await page.keyboard.press("Escape");
  await expect(page.locator("#gallery-modal")).toHaveCount(0);

  await byRightClick("roadmap copy.pdf");
  await choose(fileMenu, "Rename");
  const title = page.locator(`#text-dashboard-${(await fileNamed(standIn, "roadmap copy.pdf")).id}`);
  await expect(title).toBeFocused();
  await page.keyboard.press("ControlOrMeta+a");
  await page.keyboard.type("plan.pdf");
  await page.keyboard.press("Enter");
  await expect(item(page, "plan.pdf")).toBeVisible();
  await expect.poll(async () => (await fileNamed(standIn, "plan.pdf"))?.project).toBe(spaces.engineering);

  await byDots("plan.pdf");
  await fileMenu.getByRole("menuitem", { name: "Move to Folder" }).hover();
  await page.getByRole("menuitem", { name: "Design" }).click();
  await expect(item(page, "plan.pdf")).toHaveCount(0);
  const design = (await standIn.records<FolderRec>("Folder")).find((f) => f.name === "Design")!;
  await expect.poll(async () => (await fileNamed(standIn, "plan.pdf")).folder).toBe(design.id);

  await byRightClick("release-notes.md");
  await fileMenu.getByRole("menuitem", { name: "Move to Space" }).hover();
  await page.getByRole("menuitem", { name: "Marketing" }).click();
  await expect(item(page, "release-notes.md")).toHaveCount(0);
  await expect.poll(async () => (await fileNamed(standIn, "release-notes.md")).project).toBe(spaces.marketing);

  await byRightClick("roadmap.pdf");
  await choose(fileMenu, "Delete");
  await page.locator("#theme-dialog").getByRole("button", { name: "Delete" }).click();
  await expect(item(page, "roadmap.pdf")).toHaveCount(0);
  await expect.poll(async () => (await standIn.records<FileRec>("File")).find((f) => f.id === roadmap.id)?.deletedAt).toBeTruthy();
});

test("a folder's menu opens from its dots and by right click, and its items work", async ({ page, standIn }) => {
  test.setTimeout(150_000);
  const { spaces } = standIn.seedInfo;
  await page.goto(`/${spaces.engineering}/files`);
  await expect(item(page, "Design")).toBeVisible({ timeout: 15_000 });
  const folderMenu = page.getByTestId("folder-menu");
  const { byDots, byRightClick } = rowMenus(page);
  const choose = (label: string) => folderMenu.getByRole("menuitem", { name: label, exact: true }).click();
  const design = (await standIn.records<FolderRec>("Folder")).find((f) => f.name === "Design")!;

  await byDots("Design");
  await expect(folderMenu).toBeVisible();
  for (const label of ["Open", "Edit", "Move to Folder", "Move to Space", "Duplicate", "Download", "Delete"]) {
    await expect(folderMenu.getByRole("menuitem", { name: label, exact: true })).toBeVisible();
  }
  const [zip] = await Promise.all([page.waitForEvent("download"), choose("Download")]);
  expect(zip.suggestedFilename()).toBe("Design.zip");

  await byRightClick("Design");
  await expect(page.getByRole("menuitem", { name: "Upload Files" })).toHaveCount(0);
  await choose("Duplicate");
  await expect(item(page, "Design copy")).toBeVisible({ timeout: 15_000 });

  await byRightClick("Design");
  await choose("Open");
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/files/${design.id}$`));
  await expect(item(page, "Icons")).toBeVisible({ timeout: 15_000 });

  await byRightClick("Icons");
  await folderMenu.getByRole("menuitem", { name: "Move to Space" }).hover();
  await page.getByRole("menuitem", { name: "Marketing" }).click();
  await expect(item(page, "Icons")).toHaveCount(0, { timeout: 20_000 });
  await expect.poll(async () => (await standIn.records<FolderRec>("Folder")).some((f) => f.name === "Icons" && f.project === spaces.marketing)).toBe(true);

  await page.goBack();
  await byRightClick("Design copy");
  await choose("Delete");
  await page.locator("#theme-dialog").getByRole("button", { name: "Delete" }).click();
  await expect(item(page, "Design copy")).toHaveCount(0);
});

/**
 * Drags `source` onto the side-panel row `target` and holds it there until `opened` passes. A held drag keeps telling
 * the page where it is: a small move now and then, as a hand does. The button stays down for the drop.
 */
async function holdDragOver(page: Page, source: Locator, target: Locator, opened: () => Promise<void>) {
  await source.hover();
  await page.mouse.down();
  const box = (await target.getByRole("button").first().boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 5 });
  let nudge = 0;
  await expect(async () => {
    nudge = 1 - nudge;
    await page.mouse.move(box.x + box.width / 2 + nudge, box.y + box.height / 2);
    await opened();
  }).toPass({ timeout: 15_000 });
}

test("a file held over a side-panel folder for a second opens that folder; dropping moves the file there", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const design = (await standIn.records<FolderRec>("Folder")).find((f) => f.name === "Design")!;
  await page.goto(`/${spaces.engineering}/files`);
  await expect(item(page, "roadmap.pdf")).toBeVisible({ timeout: 15_000 });
  const folder = page.locator(`[data-testid="nav-folder"][data-folder="${design.id}"]`);
  await expect(folder).toBeVisible();
  await expect(folder).not.toHaveAttribute("data-open");

  await holdDragOver(page, item(page, "roadmap.pdf"), folder, () => expect(folder).toHaveAttribute("data-open", "true", { timeout: 300 }));
  await expect(folder.locator('[data-testid="nav-folder"]').filter({ hasText: "Icons" })).toBeVisible();
  await page.mouse.up();
  await expect(toast(page, "Moved to Design")).toBeVisible();
  await expect.poll(async () => (await fileNamed(standIn, "roadmap.pdf")).folder).toBe(design.id);
});

test("a file held over a collapsed space in the side panel for a second opens that space; dropping moves the file there", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  await page.goto(`/${spaces.engineering}/files`);
  await expect(item(page, "roadmap.pdf")).toBeVisible({ timeout: 15_000 });
  const marketing = page.locator(`[data-testid="space-row"][data-space="${spaces.marketing}"]`);
  await expect(marketing).toBeVisible();
  await expect(marketing).not.toHaveAttribute("data-expanded");

  await holdDragOver(page, item(page, "roadmap.pdf"), marketing, () => expect(marketing).toHaveAttribute("data-expanded", "true", { timeout: 300 }));
  await expect(marketing.getByTestId("content-space")).toBeVisible();
  await page.mouse.up();
  await expect(toast(page, "Moved to Marketing")).toBeVisible();
  await expect.poll(async () => (await fileNamed(standIn, "roadmap.pdf")).project).toBe(spaces.marketing);
});

test("downloading an empty folder says it is empty and leaves no preparing toast behind", async ({ page, standIn }) => {
  const { spaces, users } = standIn.seedInfo;
  const at = new Date().toISOString();
  await standIn.seed({ Folder: [{ name: "Empty", type: "files", level: 0, upfolder: null, project: spaces.engineering, author: users.demo, createdAt: at, updatedAt: at, deletedAt: null }] });
  await page.goto(`/${spaces.engineering}/files`);
  await expect(item(page, "Empty")).toBeVisible({ timeout: 15_000 });
  await item(page, "Empty").click({ button: "right" });
  await page.getByTestId("folder-menu").getByRole("menuitem", { name: "Download", exact: true }).click();
  await expect(toast(page, "This folder has no files to download.")).toBeVisible();
  await expect(toast(page, "Preparing")).toHaveCount(0);
});
