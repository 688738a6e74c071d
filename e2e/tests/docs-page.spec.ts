import { test, expect } from "../support/fixtures.ts";
import type { Page } from "@playwright/test";
import { png, stripes } from "../../stand-in/src/sample-files.ts";
import { editorOf } from "../support/editor-page.ts";

// The documents page of the demo team: cards of folders and docs that open, and covers set from the picture search
// and from an upload.

type WallRec = { id: string; title: string; cover: string | null; folder: string | null };
const card = (page: Page, title: string) => page.locator(`[data-testid="docs-doc"][data-title="${title}"]`);

test.beforeEach(async ({ context, standIn }) => {
  // Whole pages with their side panel, on a shared machine: more time than a small check needs.
  test.setTimeout(60_000);
  await standIn.signIn(context);
});

async function docNamed(standIn: { records: <T>(type: string) => Promise<T[]> }, title: string) {
  return (await standIn.records<WallRec>("Wall")).find((w) => w.title === title)!;
}

/** Opens the engineering space's "Architecture overview" in its page and waits for the editable body. */
async function openOverview(page: Page, standIn: Parameters<typeof docNamed>[0] & { seedInfo: { spaces: { engineering: string } } }) {
  const doc = await docNamed(standIn, "Architecture overview");
  const address = `/${standIn.seedInfo.spaces.engineering}/docs/d/${doc.id}`;
  await page.goto(address);
  const editor = editorOf(page);
  await expect(editor).toBeVisible({ timeout: 15_000 });
  return { doc, address, editor };
}

test("a space's documents page shows its folders and top-level docs as cards; a card opens its doc, a folder its docs", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  await page.goto(`/${spaces.engineering}/docs`);
  await expect(card(page, "Architecture overview")).toBeVisible({ timeout: 15_000 });
  // The doc inside the folder waits there.
  await expect(card(page, "Release checklist")).toHaveCount(0);
  const specs = page.locator('[data-testid="docs-folder"][data-name="Specs"]');
  await expect(specs).toContainText("folder");

  const doc = await docNamed(standIn, "Architecture overview");
  await card(page, "Architecture overview").click();
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/docs/d/${doc.id}$`));
  await expect(page.locator("#doc-title-area")).toHaveText("Architecture overview");

  // All spaces: every doc, with its space on its card; the demo's cover shows.
  await page.goto("/overview/docs");
  await expect(card(page, "Launch messaging")).toContainText("Marketing");
  await expect(card(page, "Launch messaging").getByTestId("cover-image")).toHaveAttribute("src", "/pictures/sunrise-gradient.png");

  await page.goto(`/${spaces.engineering}/docs`);
  await specs.click();
  const inner = await docNamed(standIn, "Release checklist");
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/docs/${inner.folder}$`));
  await card(page, "Release checklist").click();
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/docs/${inner.folder}/d/${inner.id}$`));
  await expect(page.locator("#doc-title-area")).toHaveText("Release checklist");
});

test("a doc's cover comes from the picture search, then from an uploaded picture", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const doc = await docNamed(standIn, "Architecture overview");
  await page.goto(`/${spaces.engineering}/docs/d/${doc.id}`);
  await expect(page.locator("#doc-title-area")).toHaveText("Architecture overview", { timeout: 15_000 });

  await page.locator("#doc-title-area").hover();
  await page.getByRole("button", { name: "Add cover" }).click();
  const picker = page.getByTestId("search-cover");
  await expect(picker).toContainText("Select a cover for your doc");
  // The search starts from the title's first word.
  const search = picker.getByPlaceholder("Search a cover");
  await expect(search).toHaveValue("Architecture");
  await expect(picker).toContainText("No images found");
  await search.fill("ocean");
  await picker.getByTestId("cover-pic").first().click();
  const cover = page.getByTestId("cover-image");
  await expect(cover).toHaveAttribute("src", /\/pictures\/ocean-sunset\.png$/);
  await expect.poll(async () => (await docNamed(standIn, "Architecture overview")).cover).toMatch(/\/pictures\/ocean-sunset\.png$/);

  await cover.hover();
  await page.getByRole("button", { name: "Change cover" }).click();
  await picker.getByRole("tab", { name: "Upload" }).click();
  await picker.getByTestId("cover-file-input").setInputFiles({ name: "team photo.png", mimeType: "image/png", buffer: png(320, 180, stripes([5, 214, 162], [255, 255, 255], 20)) });
  await expect(cover).toHaveAttribute("src", /\/store\/[0-9a-f]+\/public\/covers\/[0-9a-f]+-team-photo\.png$/);
  const saved = await docNamed(standIn, "Architecture overview");
  expect(saved.cover).toMatch(/\/public\/covers\//);
  // The published copy is for anyone, signed in or not.
  const anyone = await page.context().request.fetch(saved.cover!, { headers: { cookie: "" } });
  expect(anyone.status()).toBe(200);
});

test("a title being typed is saved when the page goes back or moves to another doc", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const doc = await docNamed(standIn, "Architecture overview");
  const other = await docNamed(standIn, "Launch messaging");
  await page.goto(`/${spaces.engineering}/docs`);
  await card(page, "Architecture overview").click();
  const title = page.locator("#doc-title-area");
  await expect(title).toHaveText("Architecture overview", { timeout: 15_000 });
  await title.click();
  await page.keyboard.press("End");
  await page.keyboard.type(" v2");
  await page.goBack();
  await expect(card(page, "Architecture overview v2")).toBeVisible();
  await expect.poll(async () => (await standIn.records<WallRec>("Wall")).find((w) => w.id === doc.id)?.title).toBe("Architecture overview v2");

  await page.goto(`/${spaces.engineering}/docs/d/${doc.id}`);
  await expect(title).toHaveText("Architecture overview v2", { timeout: 15_000 });
  await title.click();
  await page.keyboard.press("End");
  await page.keyboard.type(" final");
  // The page moves to another doc while the title still has the caret: it is saved against this doc, not the next.
  await page.evaluate((to) => {
    const idx = (window.history.state?.idx ?? 0) + 1;
    window.history.pushState({ usr: null, key: "moved", idx }, "", to);
    window.dispatchEvent(new PopStateEvent("popstate", { state: window.history.state }));
  }, `/${spaces.marketing}/docs/d/${other.id}`);
  await expect(title).toHaveText("Launch messaging", { timeout: 15_000 });
  await expect.poll(async () => (await standIn.records<WallRec>("Wall")).find((w) => w.id === doc.id)?.title).toBe("Architecture overview v2 final");
  expect((await standIn.records<WallRec>("Wall")).find((w) => w.id === other.id)?.title).toBe("Launch messaging");
});

test("a doc opened under another space's address moves to its own space's address and top bar", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const doc = await docNamed(standIn, "Launch messaging");
  await page.goto(`/${spaces.engineering}/docs/d/${doc.id}`);
  await expect(page).toHaveURL(new RegExp(`/${spaces.marketing}/docs/d/${doc.id}$`), { timeout: 30_000 });
  await expect(page.locator("#doc-title-area")).toHaveText("Launch messaging");
  await expect(page.getByTestId("topbar")).toContainText("Marketing");
  await expect(page.getByTestId("topbar")).not.toContainText("Engineering");
});

test("a doc printed to PDF leaves out the page's buttons", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const doc = await docNamed(standIn, "Architecture overview");
  // The print dialog is the browser's: here it only keeps what the page handed to it.
  await page.addInitScript(() => {
    window.print = () => {
      const root = document.getElementById("qjv-print-root")!;
      const style = document.getElementById("qjv-print-style")!;
      (window as unknown as { printed: { html: string; css: string } }).printed = { html: root.innerHTML, css: style.textContent ?? "" };
    };
  });
  await page.goto(`/${spaces.engineering}/docs/d/${doc.id}`);
  await expect(page.locator("#doc-title-area")).toHaveText("Architecture overview", { timeout: 15_000 });
  await expect(page.locator("#full-document button").first()).toBeAttached();
  await page.getByTestId("page-header").getByRole("button", { name: "Menu" }).click();
  await page.getByRole("menuitem", { name: "Export" }).hover();
  await page.getByRole("menuitem", { name: "Export to PDF" }).click();
  await expect.poll(() => page.evaluate(() => !!(window as unknown as { printed?: unknown }).printed)).toBe(true);

  // What was handed to the printer, laid out for print.
  await page.evaluate(() => {
    const { html, css } = (window as unknown as { printed: { html: string; css: string } }).printed;
    const root = document.createElement("div");
    root.id = "qjv-print-root";
    root.innerHTML = html;
    document.body.appendChild(root);
    const style = document.createElement("style");
    style.textContent = css;
    document.head.appendChild(style);
  });
  await page.emulateMedia({ media: "print" });
  const root = page.locator("#qjv-print-root").last();
  await expect(root.locator("#doc-title-area")).toBeVisible();
  await expect(root.locator("button, [role=button]").first()).toBeAttached();
  for (const el of await root.locator("button, [role=button]").all()) await expect(el).toBeHidden();
});

test("a picture added to a doc loads for another member editing it, and on the doc's public page", async ({ page, standIn, standInUrl, browser }) => {
  // Three cold starts of the app (one joining the document's session) and an upload: slow on a loaded machine.
  test.slow();
  const picture = (p: Page) => p.locator("[data-content-type='image'] img");
  const loaded = (p: Page) => expect.poll(() => picture(p).evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth), { timeout: 15_000 }).toBe(40);

  const { doc, address, editor } = await openOverview(page, standIn);
  await editor.click();
  await page.keyboard.type("/image");
  await page.keyboard.press("Enter");
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Upload image" }).click();
  await (await chooser).setFiles({ name: "stripes.png", mimeType: "image/png", buffer: png(40, 30, stripes([200, 30, 30], [30, 30, 200])) });
  await loaded(page);
  const src = (await picture(page).getAttribute("src"))!;

  // Alex, in his own browser, opens the doc Dana added the picture to.
  const alex = await browser.newContext();
  await standIn.signInAs(alex, "alex@tessarune.test");
  const alexPage = await alex.newPage();
  await alexPage.goto(`${standInUrl}${address}`);
  // His editor first joins the document's session, a cold start; only then is the picture's own load timed.
  await expect(editorOf(alexPage)).toBeVisible({ timeout: 30_000 });
  await loaded(alexPage);
  await alex.close();

  // Shared, the doc's public page shows the same picture to a reader without a session.
  await expect.poll(async () => (await standIn.records<WallRec & { description: string }>("Wall")).find((w) => w.id === doc.id)?.description).toContain(src);
  await standIn.change("Wall", doc.id, { shared: true });
  const reader = await browser.newContext();
  const readerPage = await reader.newPage();
  await readerPage.goto(`${standInUrl}/share/doc/${doc.id}`);
  await loaded(readerPage);
  await reader.close();
});

test("Escape closes the doc's sharing dialog, wherever it was opened from", async ({ page, standIn }) => {
  const { doc } = await openOverview(page, standIn);
  const dialog = page.getByRole("dialog").filter({ hasText: "Share to Public" });
  // From the page header's menu.
  await page.getByTestId("page-header").getByRole("button", { name: "Menu" }).click();
  await page.getByRole("menuitem", { name: "Share" }).click();
  await expect(dialog).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
  // With its switch just used.
  await page.getByTestId("page-header").getByRole("button", { name: "Menu" }).click();
  await page.getByRole("menuitem", { name: "Share" }).click();
  await page.getByRole("switch", { name: "Public sharing" }).click();
  await expect.poll(async () => (await standIn.records<WallRec & { shared: boolean }>("Wall")).find((w) => w.id === doc.id)?.shared).toBe(true);
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
});

test("a shared doc's public page shows what was typed into it, and a later change on reload", async ({ page, standIn, standInUrl, browser }) => {
  const { doc, editor } = await openOverview(page, standIn);
  await editor.click();
  await page.keyboard.type("Written for everyone");
  await expect.poll(() => standIn.collabText(doc.id)).toBe("Written for everyone\n");

  await page.getByTestId("page-header").getByRole("button", { name: "Menu" }).click();
  await page.getByRole("menuitem", { name: "Share" }).click();
  await page.getByRole("switch", { name: "Public sharing" }).click();
  await expect.poll(async () => (await standIn.records<WallRec & { shared: boolean }>("Wall")).find((w) => w.id === doc.id)?.shared).toBe(true);
  await page.getByRole("button", { name: "Done" }).click();

  const reader = await browser.newContext();
  const readerPage = await reader.newPage();
  await readerPage.goto(`${standInUrl}/share/doc/${doc.id}`);
  const body = readerPage.getByTestId("public-doc-body");
  await expect(body).toContainText("Written for everyone", { timeout: 15_000 });

  await editor.getByText("Written for everyone").click();
  await page.keyboard.press("End");
  await page.keyboard.type(" and then changed");
  await expect.poll(() => standIn.collabText(doc.id)).toBe("Written for everyone and then changed\n");
  await readerPage.reload();
  await expect(body).toContainText("Written for everyone and then changed", { timeout: 15_000 });
  await reader.close();
});

test("the body's slash menu opens the app's emoji picker at the caret and puts the chosen emoji there", async ({ page, standIn }) => {
  const { doc, editor } = await openOverview(page, standIn);
  await editor.click();
  await page.keyboard.type("Ship it today");
  const line = editor.locator(".bn-block-content").filter({ hasText: "Ship it" });
  await page.keyboard.press("Home");
  for (let i = 0; i < "Ship it ".length; i++) await page.keyboard.press("ArrowRight");
  const caret = await page.evaluate(() => {
    const r = window.getSelection()!.getRangeAt(0).getBoundingClientRect();
    return { x: r.left, top: r.top, bottom: r.bottom };
  });
  const picker = page.getByTestId("emoji-picker");
  /** The picker lies just above or below `top`..`bottom`, within 20 px. */
  const nextTo = async (top: number, bottom: number) => {
    const box = (await picker.boundingBox())!;
    expect(Math.min(Math.abs(box.y - bottom), Math.abs(top - (box.y + box.height)))).toBeLessThan(20);
    return box;
  };

  await page.keyboard.type("/emoji");
  await page.keyboard.press("Enter");
  await expect(picker).toBeVisible();
  // No colon is typed: the editor component's own emoji menu stays shut.
  await expect(line).toHaveText("Ship it today");
  const box = await nextTo(caret.top, caret.bottom);
  expect(caret.x).toBeGreaterThan(box.x);
  expect(caret.x).toBeLessThan(box.x + box.width);
  await picker.getByRole("searchbox").fill("rocket");
  await picker.getByRole("gridcell", { name: "Rocket", exact: true }).click();
  await expect(picker).toHaveCount(0);
  await expect(line).toHaveText("Ship it 🚀today");
  // The caret is back in the editor, after the emoji.
  await page.keyboard.type("!");
  await expect(line).toHaveText("Ship it 🚀!today");

  // On an empty line the picker hangs on the line itself; Escape gives the caret back untouched.
  await page.keyboard.press("End");
  await page.keyboard.press("Enter");
  await page.keyboard.type("/emoji");
  await page.keyboard.press("Enter");
  await expect(picker).toBeVisible();
  const empty = editor.locator(".bn-block-content").last();
  const l = (await empty.boundingBox())!;
  await nextTo(l.y, l.y + l.height);
  await page.keyboard.press("Escape");
  await expect(picker).toHaveCount(0);
  await page.keyboard.type("Done");
  await expect(empty).toHaveText("Done");
  await expect.poll(() => standIn.collabText(doc.id)).toBe("Ship it 🚀!today\nDone\n");
});
