import { test, expect } from "../support/fixtures.ts";
import type { Page } from "@playwright/test";

// The files page of the demo team: its folders and files, the drag system (into a folder, onto a space of the side
// panel), the gallery opened by the address, and pages or drawings someone uploads, which never run as the app.

type FileRec = { id: string; name: string; project: string; folder: string | null; deletedAt: string | null };
type FolderRec = { id: string; name: string; project: string; upfolder: string | null };

const item = (page: Page, name: string) => page.locator(`[data-testid="file-item"][data-name="${name}"], [data-testid="folder-item"][data-name="${name}"]`);
const toast = (page: Page, text: string) => page.getByTestId("toast").filter({ hasText: text });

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
  await expect(preview).toHaveAttribute("sandbox", "");
  await page.waitForTimeout(500);
  expect(await page.evaluate(() => (window as any).__heard)).toEqual([]);
  expect(await page.title()).not.toBe("taken");

  // Opened on its own, straight from the store, it still gets no cookie of the app.
  const file = await fileNamed(standIn, "evil.html");
  const address = await page.evaluate(async (id) => {
    const r = await fetch("/", { method: "POST", headers: { "content-type": "application/json" }, credentials: "include", body: JSON.stringify({ query: "query GetFile($file: ID) { getFile(file: $file) { url } }", variables: { file: id } }) });
    return (await r.json()).data.getFile.url as string;
  }, file.id);
  // The store is an origin of its own, not the app's.
  expect(new URL(address).origin).not.toBe(new URL(page.url()).origin);
  const alone = await context.newPage();
  await alone.goto(address);
  await expect(alone.locator("p")).toHaveText("hello");
  expect(await alone.title()).not.toContain("cookie:");
});

test("a file opened by the address from another page pages through its own place, wrapping around, and closes", async ({ page, standIn }) => {
  const roadmap = await fileNamed(standIn, "roadmap.pdf");
  await page.goto(`/overview?f=${roadmap.id}`);
  const title = page.getByTestId("gallery-title");
  await expect(title).toContainText("roadmap.pdf", { timeout: 15_000 });
  // Its place is its space's top level: four files (one of them the story shared in the space's conversation).
  await expect(title).toHaveText(/^\d of 4\s+roadmap\.pdf$/);
  const at = Number((await title.textContent())!.charAt(0));
  await page.keyboard.press("ArrowRight");
  await expect(title).toHaveText(new RegExp(`^${(at % 4) + 1} of 4`));
  await page.getByRole("button", { name: "Next" }).click();
  await expect(title).toHaveText(new RegExp(`^${((at + 1) % 4) + 1} of 4`));
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowLeft");
  await expect(title).toHaveText(/roadmap\.pdf$/);
  await expect(page).toHaveURL(/\/overview$/);
  // A click on the dark backdrop closes it.
  await page.locator("#gallery-modal").click({ position: { x: 5, y: 5 } });
  await expect(page.locator("#gallery-modal")).toHaveCount(0);
});
