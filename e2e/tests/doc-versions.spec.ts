import { expect, test, type Browser, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { docIdOf, editorOf, openRoomAs } from "../support/editor-page.ts";

// Version snapshots on the editor harness page, against a stand-in of its own reset before each test.

const harness = useHarness("editor");

const docId = (title: string) => docIdOf(harness, title);
const openAs = (browser: Browser, email: string, room: string) => openRoomAs(harness, browser, email, room);

type Version = { document: string; content: string; kind: string; authors: string[] };

test("hiding the page writes the editing session as one version; a collaborator's open page writes none", async ({ browser }) => {
  const room = await docId("Release checklist");
  const dana = await openAs(browser, "demo@tessarune.test", room);
  const alex = await openAs(browser, "alex@tessarune.test", room);
  await editorOf(dana).click();
  await dana.keyboard.press("Control+End");
  await dana.keyboard.type("Freeze the branch");
  await expect(editorOf(alex)).toContainText("Freeze the branch");

  // Alex only received the change: hiding his page sends nothing.
  await alex.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide")));
  await dana.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide")));

  await expect.poll(async () => (await harness.standIn.records<Version>("DocumentVersion")).filter((v) => v.document === room).length).toBe(1);
  const [version] = (await harness.standIn.records<Version>("DocumentVersion")).filter((v) => v.document === room);
  expect(version.kind).toBe("edit");
  expect(version.content).toContain("Freeze the branch");
  expect(JSON.parse(version.content)[0]).toHaveProperty("type");
  await Promise.all([dana.context().close(), alex.context().close()]);
});

/** Types on the document's last line, the empty one the editor keeps at the end (so never start with Space there: it asks the assistant). */
async function typeAtEnd(page: Page, text: string) {
  await editorOf(page).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type(text);
}

/** Each block's text in a page's live editor, shown or hidden, without collaborators' carets. */
const blocksOf = (page: Page) =>
  page.locator(".bn-editor[contenteditable='true'] .bn-block-content").evaluateAll((blocks) =>
    blocks.map((block) => {
      const copy = block.cloneNode(true) as Element;
      copy.querySelectorAll(".bn-collaboration-cursor__base").forEach((caret) => caret.remove());
      return copy.textContent ?? "";
    }),
  );

/** Waits until both pages hold the same blocks, so nothing one of them wrote is still on its way to the other. */
async function inStep(a: Page, b: Page) {
  await expect.poll(async () => JSON.stringify(await blocksOf(a)) === JSON.stringify(await blocksOf(b))).toBe(true);
}

const versionsOf = async (room: string) => (await harness.standIn.records<Version>("DocumentVersion")).filter((v) => v.document === room);

test("opening history right after typing lists the new version as the current one, which cannot be restored", async ({ browser }) => {
  const room = await docId("Release checklist");
  const dana = await openAs(browser, "demo@tessarune.test", room);
  await typeAtEnd(dana, "Tag the release");
  await dana.getByRole("button", { name: "History" }).click();
  const dialog = dana.getByRole("dialog", { name: "Version history" });
  const list = dialog.getByTestId("version-list");
  await expect(list.getByRole("button").first()).toContainText("Current version");
  await expect(list.getByRole("button").first()).toContainText("Dana");
  await expect(dialog.getByRole("button", { name: "Restore this version" })).toBeDisabled();
  await expect(dialog.getByTestId("version-preview")).toContainText("Tag the release");
  expect(await versionsOf(room)).toHaveLength(1);
  await dana.context().close();
});

test("an older version is shown as its changes and restored into the live editor, reaching a collaborator", async ({ browser }) => {
  const room = await docId("Release checklist");
  const dana = await openAs(browser, "demo@tessarune.test", room);
  const alex = await openAs(browser, "alex@tessarune.test", room);
  await typeAtEnd(dana, "Alpha plan");
  await dana.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide")));
  await expect.poll(async () => (await versionsOf(room)).length).toBe(1);
  await typeAtEnd(dana, "extended");

  await dana.getByRole("button", { name: "History" }).click();
  const dialog = dana.getByRole("dialog", { name: "Version history" });
  const rows = dialog.getByTestId("version-list").getByRole("button");
  await expect(rows).toHaveCount(2);
  await expect(rows.first()).toContainText("Current version");
  // The newest shows what it changed: the added line is marked in the preview.
  await expect(dialog.getByTestId("version-preview")).toContainText("Alpha plan");
  await expect(dialog.getByTestId("version-preview")).toContainText("extended");

  await rows.nth(1).click();
  const restore = dialog.getByRole("button", { name: "Restore this version" });
  await expect(restore).toBeEnabled();
  await restore.click();
  await expect(dialog).toBeHidden();
  await expect(editorOf(dana)).not.toContainText("extended");
  await expect(editorOf(dana)).toContainText("Alpha plan");
  await expect(editorOf(alex)).not.toContainText("extended");
  await expect.poll(() => harness.standIn.collabText(room)).toBe("Alpha plan\n");
  await Promise.all([dana.context().close(), alex.context().close()]);
});

test("an AI rewrite is previewed, and discarding it keeps what the other context typed meanwhile", async ({ browser }) => {
  const room = await docId("Release checklist");
  const dana = await openAs(browser, "demo@tessarune.test", room);
  const alex = await openAs(browser, "alex@tessarune.test", room);
  await typeAtEnd(dana, "Original line");
  await expect(editorOf(alex)).toContainText("Original line");
  // Alex's editor answers what it received (its own empty last line); that must reach Dana before she asks, or it
  // would be taken for the assistant's answer.
  await inStep(dana, alex);

  // Dana asks the assistant; the rewrite reaches her over the server (written here from the other context).
  await dana.evaluate(() => (window as unknown as { harness: { expectRewrite(): void } }).harness.expectRewrite());
  // Written in one go, as the assistant's answer arrives: typed key by key, a loaded machine could space the keys
  // wider than the pause that ends a rewrite.
  await editorOf(alex).click();
  await alex.keyboard.press("Control+End");
  await alex.keyboard.insertText("rewritten by AI");
  const preview = dana.getByTestId("ai-edit-preview");
  await expect(preview).toContainText("rewritten by AI", { timeout: 10_000 });
  await expect(editorOf(dana)).toBeHidden();

  // While Dana reviews, Alex keeps typing on a new line, each step once the other side has it.
  await inStep(dana, alex);
  await alex.keyboard.press("Enter");
  await inStep(dana, alex);
  await alex.keyboard.type("Alex keeps typing");
  await expect.poll(() => harness.standIn.collabText(room)).toContain("Alex keeps typing");
  await expect.poll(() => dana.evaluate(() => document.querySelector(".bn-editor[contenteditable='true']")?.textContent ?? "")).toContain("Alex keeps typing");

  await preview.getByRole("button", { name: "Discard" }).click();
  await expect(preview).toBeHidden();
  await expect(editorOf(dana)).toBeVisible();
  await expect(editorOf(dana)).not.toContainText("rewritten by AI");
  await expect(editorOf(dana)).toContainText("Alex keeps typing");
  await expect(editorOf(alex)).not.toContainText("rewritten by AI");
  await expect.poll(() => harness.standIn.collabText(room)).toBe("Original line\nAlex keeps typing\n");
  await Promise.all([dana.context().close(), alex.context().close()]);
});
