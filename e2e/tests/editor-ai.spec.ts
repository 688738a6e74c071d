import { expect, test } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { docIdOf, editorOf, openRoomAs } from "../support/editor-page.ts";

// The editor's AI toolbar on the editor harness page, against a stand-in of its own reset before each test.

const harness = useHarness("editor");
test.describe.configure({ timeout: 90_000 });

test("Space on an empty line opens the AI toolbar with the writing actions; an answer is streamed and inserted below as blocks", async ({ browser }) => {
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  // The doc's body is empty: its one line is empty.
  await editorOf(page).click();
  await page.keyboard.press(" ");

  const tool = page.getByTestId("ai-tool");
  await expect(tool).toBeVisible();
  await expect(tool.getByRole("textbox")).toBeFocused();
  await expect(tool.getByRole("menuitem")).toHaveText([
    "Write an article about title",
    "Write documentation about title",
    "Write an email about title",
    "Write a letter about title",
    "Write a report about title",
    "Write a social media post about title",
  ]);

  await harness.standIn.brain({ script: "text", text: '# Launch "day"\n\n- Tag the release\n- Announce it\n' });
  const since = Date.now();
  await tool.getByRole("menuitem", { name: "Write an article about title" }).click();
  await expect(tool.getByTestId("ai-tool-answer")).toContainText('Launch "day"');
  await expect(tool.getByRole("menuitem")).toHaveText(["Replace", "Insert below", "Continue", "Cancel"]);
  const asked = (await harness.standIn.log({ kind: "rest", since })).filter((e) => e.path === "/api/brain").map((e) => e.variables as Record<string, unknown>);
  expect(asked).toHaveLength(1);
  expect(asked[0]).toMatchObject({ action: "writearticle", itemId: room });
  expect(Array.isArray((asked[0].context as { blocks: unknown[] }).blocks)).toBe(true);

  await tool.getByRole("menuitem", { name: "Insert below" }).click();
  await expect(tool).toBeHidden();
  await expect(editorOf(page).locator("h1")).toHaveText('Launch "day"');
  await expect(editorOf(page).locator("li, [data-content-type='bulletListItem']").filter({ hasText: "Tag the release" }).first()).toBeVisible();
  await expect.poll(() => harness.standIn.collabText(room)).toContain("Announce it");
  await page.context().close();
});

test("Cancel while the answer streams stops it and leaves the body alone", async ({ browser }) => {
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  const before = await harness.standIn.collabText(room);
  // The doc's body is empty: its one line is empty.
  await editorOf(page).click();
  await page.keyboard.press(" ");
  const tool = page.getByTestId("ai-tool");
  await harness.standIn.brain({ script: "slow", delayMs: 400, text: "one two three four five six seven eight nine ten" });
  await tool.getByRole("menuitem", { name: "Write a report about title" }).click();
  await expect(tool.getByTestId("ai-tool-answer")).toContainText("one");
  await tool.getByRole("menuitem", { name: "Cancel" }).click();
  await expect(tool).toBeHidden();
  // Nothing of the answer reaches the body (only the new line and the one blank the toolbar opened on).
  await expect(editorOf(page)).not.toContainText("one two");
  await expect.poll(async () => ((await harness.standIn.collabText(room)) ?? "").trim()).toBe((before ?? "").trim());
  await expect(editorOf(page)).not.toContainText("three");
  await page.context().close();
});

test("the slash menu's first item opens the AI toolbar; its other items still make blocks", async ({ browser }) => {
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  await editorOf(page).click();
  await page.keyboard.type("/");
  const menu = page.locator(".bn-suggestion-menu");
  await expect(menu.locator(".bn-suggestion-menu-item").first()).toContainText("Ask AI");
  await page.keyboard.type("head");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Plan");
  await expect(editorOf(page).locator("h1")).toHaveText("Plan");

  await page.keyboard.press("Enter");
  await page.keyboard.type("/ai");
  await expect(menu.locator(".bn-suggestion-menu-item").first()).toContainText("Ask AI");
  await page.keyboard.press("Enter");
  await expect(page.getByTestId("ai-tool")).toBeVisible();
  await expect(page.getByTestId("ai-tool").getByRole("textbox")).toBeFocused();
  await expect(editorOf(page)).not.toContainText("/ai");

  // On a line with words, the item hands the whole line to the assistant.
  await page.getByTestId("ai-tool").getByRole("button", { name: "Back" }).click();
  await editorOf(page).locator("h1").click();
  await page.keyboard.press("End");
  await page.keyboard.type(" /ai");
  await page.keyboard.press("Enter");
  await expect(page.getByTestId("ai-tool").getByRole("menuitem").first()).toHaveText("Make shorter");
  await page.context().close();
});

test("the side menu's Ask AI hands the whole block to the AI toolbar; its Duplicate and Delete act on the block", async ({ browser }) => {
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  await editorOf(page).click();
  await page.keyboard.type("Ship the build");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Tell the team");

  const openBlockMenu = async (text: string) => {
    await editorOf(page).getByText(text).first().hover();
    await page.locator(".bn-side-menu [draggable='true']").click();
    const menu = page.locator(".bn-drag-handle-menu");
    await expect(menu.getByRole("menuitem")).toHaveText(["Ask AI", "Copy", "Duplicate", "Delete"]);
    return menu;
  };

  await (await openBlockMenu("Ship the build")).getByRole("menuitem", { name: "Duplicate" }).click();
  await expect(editorOf(page).getByText("Ship the build")).toHaveCount(2);
  await (await openBlockMenu("Tell the team")).getByRole("menuitem", { name: "Delete" }).click();
  await expect(editorOf(page).getByText("Tell the team")).toHaveCount(0);

  await (await openBlockMenu("Ship the build")).getByRole("menuitem", { name: "Ask AI" }).first().click();
  const tool = page.getByTestId("ai-tool");
  await expect(tool).toBeVisible();
  // The block's text is the passage: marked, and selected (the rewriting actions are offered for a selection).
  await expect(editorOf(page).locator("[data-style-type='backgroundColor'][data-value='hblue']").first()).toHaveText("Ship the build");
  await expect(tool.getByRole("menuitem").first()).toHaveText("Make shorter");
  // Leaving the AI form takes the mark off again, for everyone.
  await tool.getByRole("button", { name: "Back" }).click();
  await expect(tool).toBeHidden();
  await expect(editorOf(page).locator("[data-value='hblue']")).toHaveCount(0);
  await expect(editorOf(page).getByText("Ship the build")).toHaveCount(2);
  await page.context().close();
});

test("the formatting toolbar's Ask AI marks the selected passage for the assistant until the AI form is left", async ({ browser }) => {
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  await editorOf(page).click();
  await page.keyboard.type("Draft the launch notes");
  await page.keyboard.press("Shift+Home");
  await page.getByTestId("editor-ai-button").click();
  const tool = page.getByTestId("ai-tool");
  await expect(tool).toBeVisible();
  await expect(editorOf(page).locator("[data-style-type='backgroundColor'][data-value='hblue']")).toHaveText("Draft the launch notes");
  await expect(tool.getByRole("menuitem").first()).toHaveText("Make shorter");

  await tool.getByRole("button", { name: "Back" }).click();
  await expect(tool).toBeHidden();
  await expect(editorOf(page).locator("[data-value='hblue'], [data-value='white']")).toHaveCount(0);
  await expect.poll(() => harness.standIn.collabText(room)).toContain("Draft the launch notes");
  await page.context().close();
});
