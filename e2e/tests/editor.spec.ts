import { expect, test, type Browser, type Page } from "@playwright/test";
import { CLOSE_CODES } from "../../web/src/utils/close-codes.ts";
import { useHarness } from "../support/harness.ts";
import { docIdOf, editorOf, openRoomAs } from "../support/editor-page.ts";

// Drives the editor harness page (one body in the collaborative editor) against a stand-in of its own, reset
// before each test. Two users work in two separate browser contexts, so only the server can carry their changes.

test.describe.configure({ mode: "serial" });

const harness = useHarness("editor");

const docId = (title: string) => docIdOf(harness, title);
const openAs = (browser: Browser, email: string, room: string) => openRoomAs(harness, browser, email, room);

/** Types at the end of the body. */
async function typeAtEnd(page: Page, text: string) {
  await editorOf(page).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type(text);
}

test("two users in separate browsers edit one doc, see each other's changes and presence, and a reload shows the stored text", async ({ browser }) => {
  const room = await docId("Release checklist");
  const dana = await openAs(browser, "demo@tessarune.test", room);
  const alex = await openAs(browser, "alex@tessarune.test", room);

  await typeAtEnd(dana, "Ship on Friday");
  await expect(editorOf(alex)).toContainText("Ship on Friday");
  await editorOf(alex).getByText("Ship on Friday").click();
  await alex.keyboard.press("End");
  await alex.keyboard.press("Enter");
  await alex.keyboard.type("Docs are ready");
  await expect(editorOf(dana)).toContainText("Docs are ready");

  // Each shows the other's caret, named.
  await expect(dana.locator(".bn-collaboration-cursor__label", { hasText: "Alex Rivera" })).toBeAttached();
  await expect(alex.locator(".bn-collaboration-cursor__label", { hasText: "Dana Demo" })).toBeAttached();

  await expect.poll(() => harness.standIn.collabText(room)).toBe("Ship on Friday\nDocs are ready\n");
  await dana.reload();
  await expect(editorOf(dana)).toContainText("Ship on Friday");
  await expect(editorOf(dana)).toContainText("Docs are ready");
  await Promise.all([dana.context().close(), alex.context().close()]);
});

/** Signs in, then swaps the socket token cookie for one the server does not know. */
async function withRefusedToken(browser: Browser) {
  const context = await browser.newContext();
  await harness.standIn.signInAs(context, "demo@tessarune.test");
  const url = new URL(harness.url);
  await context.addCookies([{ name: "ws-access-token", value: "0".repeat(48), domain: url.hostname, path: "/" }]);
  return context;
}

test("a token the server refuses, and whose renewal fails, shows the retry panel, not a skeleton", async ({ browser }) => {
  const room = await docId("Release checklist");
  const context = await withRefusedToken(browser);
  await harness.standIn.fail("RefreshToken", { message: "Invalid refresh token", times: 5 });
  const page = await context.newPage();
  await page.goto(`${harness.url}/?room=${room}`);
  await expect(page.getByRole("button", { name: "Try again" })).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("editor-skeleton")).toHaveCount(0);
  const refused = await harness.standIn.log({ kind: "collab-refused" });
  expect(refused.map((e) => [e.path, e.code])).toEqual([[room, CLOSE_CODES.unauthorized]]);
  await context.close();
});

test("a refused token is renewed once and the editor opens with the new one", async ({ browser }) => {
  const room = await docId("Release checklist");
  const context = await withRefusedToken(browser);
  const page = await context.newPage();
  await page.goto(`${harness.url}/?room=${room}`);
  await expect(editorOf(page)).toBeVisible({ timeout: 15_000 });
  expect((await harness.standIn.log({ kind: "collab-refused" })).map((e) => e.code)).toEqual([CLOSE_CODES.unauthorized]);
  expect((await harness.standIn.log({ kind: "graphql" })).filter((e) => e.operation === "RefreshToken")).toHaveLength(1);
  await context.close();
});

test("a refusal after the first sync shows the retry panel, and Try again brings the editor back", async ({ browser }) => {
  const room = await docId("Release checklist");
  const page = await openAs(browser, "demo@tessarune.test", room);
  await typeAtEnd(page, "Kept on the server");
  await expect.poll(() => harness.standIn.collabText(room)).toBe("Kept on the server\n");

  await harness.standIn.collabDrop(CLOSE_CODES.forbidden, room);
  await expect(page.getByRole("button", { name: "Try again" })).toBeVisible();
  await expect(page.getByTestId("editor-skeleton")).toHaveCount(0);

  await page.getByRole("button", { name: "Try again" }).click();
  await expect(editorOf(page)).toContainText("Kept on the server");
  await page.context().close();
});

test("a draft without a room edits locally: no socket opens and the mirror carries the body", async ({ browser }) => {
  const context = await browser.newContext();
  await harness.standIn.signInAs(context, "demo@tessarune.test");
  const page = await context.newPage();
  await page.goto(`${harness.url}/`);
  await expect(editorOf(page)).toBeVisible({ timeout: 15_000 });
  await typeAtEnd(page, "A draft");
  await expect(page.getByTestId("mirror")).not.toHaveAttribute("data-length", "0");
  expect(await harness.standIn.log({ kind: "collab-connect" })).toEqual([]);
  expect(await harness.standIn.log({ kind: "collab-refused" })).toEqual([]);
  await context.close();
});

test("a member mentioned through the @ menu stays a mention after a reload", async ({ browser }) => {
  const room = await docId("Release checklist");
  const page = await openAs(browser, "demo@tessarune.test", room);
  await typeAtEnd(page, "Ask @Al");
  const item = page.getByRole("option", { name: /Alex Rivera/ });
  await expect(item).toBeVisible();
  await item.click();
  const mention = editorOf(page).locator("[data-mention='user']");
  await expect(mention).toHaveText("@Alex Rivera");
  await expect(editorOf(page)).not.toContainText("@Al@");
  await expect.poll(() => harness.standIn.collabText(room)).toBe("Ask @Alex Rivera \n");

  await page.reload();
  await expect(editorOf(page).locator("[data-mention='user']")).toHaveText("@Alex Rivera");
  await page.context().close();
});

// A 1x1 PNG.
const PIXEL = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=", "base64");

test("an image picked in the editor goes to the file store under the doc's room and the block takes its address", async ({ browser }) => {
  const room = await docId("Release checklist");
  const { team, spaces } = harness.standIn.seedInfo;
  const context = await browser.newContext();
  await harness.standIn.signInAs(context, "demo@tessarune.test");
  const page = await context.newPage();
  await page.goto(`${harness.url}/?room=${room}&space=${spaces.engineering}`);
  await expect(editorOf(page)).toBeVisible({ timeout: 15_000 });
  await typeAtEnd(page, "/image");
  await page.keyboard.press("Enter");
  await page.locator("input[type=file]").setInputFiles({ name: "pixel.png", mimeType: "image/png", buffer: PIXEL });

  const route = new RegExp(`^${team}/docs/${spaces.engineering}/${room}/[0-9a-f-]{36}$`);
  await expect.poll(async () => (await harness.standIn.storeObjects()).filter((o) => route.test(o.route)).map((o) => [o.type, o.size])).toEqual([
    ["image/png", PIXEL.length],
  ]);
  const stored = (await harness.standIn.storeObjects()).find((o) => route.test(o.route))!;
  await expect(editorOf(page).locator("img")).toHaveAttribute("src", new RegExp(`${stored.route}$`));
  // No file record is made for an editor upload.
  expect((await harness.standIn.records<{ location?: string }>("File")).some((f) => f.location === stored.route)).toBe(false);
  await context.close();
});

test("a dropped connection shows the skeleton until the provider is back, and the body is still there", async ({ browser }) => {
  const room = await docId("Release checklist");
  const page = await openAs(browser, "demo@tessarune.test", room);
  await typeAtEnd(page, "Before the drop");
  await expect.poll(() => harness.standIn.collabText(room)).toBe("Before the drop\n");
  // The server is gone for a while: every reconnection is refused at the upgrade.
  await harness.standIn.collabRefuse();
  await harness.standIn.collabDrop(undefined, room);
  await expect(page.getByTestId("editor-skeleton")).toBeAttached();
  await expect(editorOf(page)).toHaveCount(0);
  await expect.poll(async () => (await harness.standIn.log({ kind: "collab-refused" })).length).toBeGreaterThan(1);
  await harness.standIn.collabRefuse(false);
  await expect(editorOf(page)).toContainText("Before the drop");
  await expect(page.getByRole("button", { name: "Try again" })).toHaveCount(0);
  await page.context().close();
});

test("focusing the end does nothing on an empty body and puts the caret after the last block otherwise", async ({ browser }) => {
  const room = await docId("Release checklist");
  const page = await openAs(browser, "demo@tessarune.test", room);
  const focusEnd = page.getByRole("button", { name: "Focus the end" });
  await focusEnd.click();
  await expect(focusEnd).toBeFocused();

  await editorOf(page).click();
  await page.keyboard.type("First");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Last");
  await page.keyboard.press("ArrowUp");
  await focusEnd.click();
  await page.keyboard.type("!");
  await expect(editorOf(page).locator("[data-content-type='paragraph']")).toHaveText(["First", "Last!"]);
  await page.context().close();
});

test("a draft's starting text is laid out once from markdown; a body with text is never seeded", async ({ browser }) => {
  const context = await browser.newContext();
  await harness.standIn.signInAs(context, "demo@tessarune.test");
  const page = await context.newPage();
  await page.goto(`${harness.url}/?seed=${encodeURIComponent("# Plan\n\n- one\n- two")}`);
  await expect(editorOf(page).locator("[data-content-type='heading']")).toHaveText("Plan");
  await expect(editorOf(page).locator("[data-content-type='bulletListItem']")).toHaveText(["one", "two"]);

  const room = await docId("Release checklist");
  const writer = await openAs(browser, "alex@tessarune.test", room);
  await typeAtEnd(writer, "Existing words");
  await expect.poll(() => harness.standIn.collabText(room)).toBe("Existing words\n");
  await page.goto(`${harness.url}/?room=${room}&seed=${encodeURIComponent("# Plan")}`);
  await expect(editorOf(page)).toContainText("Existing words");
  await expect(editorOf(page).locator("[data-content-type='heading']")).toHaveCount(0);
  await Promise.all([context.close(), writer.context().close()]);
});

test("the side menu beside a heading meets the heading's first line and tells its level", async ({ browser }) => {
  const context = await browser.newContext();
  await harness.standIn.signInAs(context, "demo@tessarune.test");
  const page = await context.newPage();
  await page.goto(`${harness.url}/?seed=${encodeURIComponent("# Plan\n\nSome words")}`);
  const heading = editorOf(page).locator("[data-content-type='heading']");
  await heading.hover();
  const menu = page.locator("[data-heading-level='1'] .bn-side-menu");
  await expect(menu).toBeVisible();
  const [m, h] = [await menu.boundingBox(), await heading.boundingBox()];
  expect(Math.abs(m!.y - h!.y)).toBeLessThan(8);
  await editorOf(page).getByText("Some words").hover();
  await expect(page.locator(".bn-side-menu")).toBeVisible();
  await expect(page.locator("[data-heading-level] .bn-side-menu")).toHaveCount(0);
  await context.close();
});

test("a long body lays out only the blocks near the view; one scrolled to shows and takes typing; a caret's name over a block's first line is drawn whole", async ({ browser }) => {
  const room = await docId("Architecture overview");
  const alex = await openAs(browser, "alex@tessarune.test", room);
  await alex.evaluate(() => (window as unknown as { harness: { fill: (n: number) => void } }).harness.fill(300));
  await expect(editorOf(alex).getByText("Block 300", { exact: true })).toBeAttached();
  const shown = (page: Page, text: string) =>
    page.evaluate((text) => {
      const outer = [...document.querySelectorAll(".bn-editor > .bn-block-group > .bn-block-outer")].find((b) => b.textContent === text)!;
      // A block whose rendering is skipped still stands in the page as an empty box; its content is what is skipped.
      return outer.querySelector(".bn-block-content")!.checkVisibility({ contentVisibilityAuto: true });
    }, text);
  // The first screen is laid out; the end of the body is not, though it is in the page.
  await expect.poll(() => shown(alex, "Block 300")).toBe(false);
  expect(await shown(alex, "Block 1")).toBe(true);

  // The caret taken to the end brings the last block into view, laid out, and typing lands there.
  await editorOf(alex).getByText("Block 1", { exact: true }).click();
  await alex.keyboard.press("Control+End");
  await alex.keyboard.type(" reached");
  await expect(editorOf(alex).getByText("Block 300 reached", { exact: true })).toBeInViewport();
  expect(await shown(alex, "Block 300 reached")).toBe(true);
  await expect.poll(async () => (await harness.standIn.collabText(room))?.endsWith("Block 300 reached\n")).toBe(true);

  // Dana's caret at the start of block 5: its name label stands above the line, over block 4, and is not cut off
  // at block 5's edge (hit-tested at its top, as drawn).
  const dana = await openAs(browser, "demo@tessarune.test", room);
  await editorOf(dana).getByText("Block 5", { exact: true }).click();
  await dana.keyboard.press("Home");
  const label = alex.locator(".bn-collaboration-cursor__label", { hasText: "Dana Demo" });
  await expect(label).toBeAttached();
  await label.evaluate((el) => el.scrollIntoView({ block: "center" }));
  const hit = await label.evaluate((el) => {
    const label = el as HTMLElement;
    label.closest(".bn-collaboration-cursor__base")!.setAttribute("data-active", "");
    Object.assign(label.style, { transition: "none", pointerEvents: "auto" });
    const box = label.getBoundingClientRect();
    const block = label.closest(".bn-block-outer")!.getBoundingClientRect();
    const at = document.elementFromPoint(box.left + box.width / 2, box.top + 2);
    return { above: box.top < block.top, hit: at === label || label.contains(at) };
  });
  expect(hit).toEqual({ above: true, hit: true });
  await Promise.all([alex.context().close(), dana.context().close()]);
});
