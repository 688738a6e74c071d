import { expect, test } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { caretTo, docIdOf, editorOf, openRoomAs } from "../support/editor-page.ts";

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

test("the slash menu opens below the caret at most 500 px high, as the mention menus do", async ({ browser }) => {
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  await page.setViewportSize({ width: 1280, height: 1400 });
  await editorOf(page).click();
  await page.keyboard.type("/");
  const menu = page.locator(".bn-suggestion-menu");
  await expect(menu.locator(".bn-suggestion-menu-item").first()).toBeVisible();
  // The floating box is the one the menu's placement writes its height limit on.
  const box = () =>
    menu.evaluate((el) => {
      let node: HTMLElement | null = el as HTMLElement;
      while (node && !node.style.maxHeight) node = node.parentElement;
      const caret = window.getSelection()!.getRangeAt(0).getBoundingClientRect();
      const r = (node ?? el).getBoundingClientRect();
      return { maxHeight: node?.style.maxHeight ?? "", height: r.height, top: r.top, caretBottom: caret.bottom, overflowY: node ? getComputedStyle(node).overflowY : "" };
    });
  const below = await box();
  expect(below.maxHeight).toBe("500px");
  expect(below.height).toBeLessThanOrEqual(500);
  expect(below.top).toBeGreaterThanOrEqual(below.caretBottom);
  expect(below.overflowY).toBe("auto");
  await page.context().close();
});

test("the slash menu's Ask Tessarune AI, found by its own words, opens the AI toolbar; its other items still make blocks", async ({ browser }) => {
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  await editorOf(page).click();
  await page.keyboard.type("/");
  const menu = page.locator(".bn-suggestion-menu");
  const first = menu.locator(".bn-suggestion-menu-item").first();
  await expect(first.locator(".bn-mt-suggestion-menu-item-title")).toHaveText("Ask Tessarune AI");
  await expect(first.locator(".bn-mt-suggestion-menu-item-subtitle")).toHaveText("Generate content with AI");
  // Each of its aliases, and the start of its title, finds it.
  for (const query of ["ai", "askai", "tessarune", "ask"]) {
    await page.keyboard.type(query);
    await expect(menu.locator(".bn-mt-suggestion-menu-item-title").first(), query).toHaveText("Ask Tessarune AI");
    for (let i = 0; i < query.length; i++) await page.keyboard.press("Backspace");
  }
  await page.keyboard.type("head");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Plan");
  await expect(editorOf(page).locator("h1")).toHaveText("Plan");

  await page.keyboard.press("Enter");
  await page.keyboard.type("/tessarune");
  await expect(first).toContainText("Ask Tessarune AI");
  await page.keyboard.press("Enter");
  await expect(page.getByTestId("ai-tool")).toBeVisible();
  await expect(page.getByTestId("ai-tool").getByRole("textbox")).toBeFocused();
  await expect(editorOf(page)).not.toContainText("/tessarune");

  // On a line with words, the item hands the whole line to the assistant.
  await page.getByTestId("ai-tool").getByRole("button", { name: "Back" }).click();
  await editorOf(page).locator("h1").click();
  await page.keyboard.press("End");
  await page.keyboard.type(" /askai");
  await page.keyboard.press("Enter");
  await expect(page.getByTestId("ai-tool").getByRole("menuitem").first()).toHaveText("Make shorter");
  await page.context().close();
});

test("Space at the start of any line with text opens the AI toolbar on it and types no blank; elsewhere it types one", async ({ browser }) => {
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  await editorOf(page).click();
  await page.keyboard.type("# Launch plan");
  await page.keyboard.press("Enter");
  await page.keyboard.type("- Tag the release");
  await page.keyboard.press("Enter");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Tell the team");
  const tool = page.getByTestId("ai-tool");

  for (const [kind, text] of [
    ["heading", "Launch plan"],
    ["bulletListItem", "Tag the release"],
    ["paragraph", "Tell the team"],
  ]) {
    const line = editorOf(page).locator(`[data-content-type='${kind}']`).filter({ hasText: text });
    await line.click();
    await caretTo(line, "start");
    await page.keyboard.press(" ");
    await expect(tool, kind).toBeVisible();
    await expect(tool.getByRole("textbox")).toBeFocused();
    await tool.getByRole("button", { name: "Back" }).click();
    await expect(tool).toBeHidden();
    // Not a blank more, at the start or anywhere.
    await expect.poll(() => line.textContent(), kind).toBe(text);
  }

  // Inside a line Space is left to the editor.
  const line = editorOf(page).locator("[data-content-type='paragraph']").filter({ hasText: "Tell the team" });
  await line.click();
  await caretTo(line, "end");
  await page.keyboard.press(" ");
  await page.keyboard.type("now");
  await expect.poll(() => line.textContent()).toBe("Tell the team now");
  await expect(tool).toBeHidden();
  await expect.poll(() => harness.standIn.collabText(room)).toMatch(/^Launch plan\s+Tag the release\s+Tell the team now\s*$/);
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
    await expect(menu.getByRole("menuitem")).toHaveText(["Ask AI", "Voice to Text", "Copy", "Duplicate", "Delete"]);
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

test("the formatting toolbar's Ask AI, with its Tessarune AI tooltip, marks the selected passage for the assistant until the AI form is left", async ({ browser }) => {
  const room = await docIdOf(harness, "Release checklist");
  const page = await openRoomAs(harness, browser, "demo@tessarune.test", room);
  await editorOf(page).click();
  await page.keyboard.type("Draft the launch notes");
  await page.keyboard.press("Shift+Home");
  const ask = page.getByTestId("editor-ai-button");
  await expect(ask).toHaveText("Ask AI");
  await ask.hover();
  await expect(page.locator(".bn-tooltip").filter({ hasText: "Tessarune AI" })).toBeVisible();
  await ask.click();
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
