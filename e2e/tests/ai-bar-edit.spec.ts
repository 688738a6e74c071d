import { expect, test, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";
import { docIdOf, editorOf } from "../support/editor-page.ts";

// The AI bar over a doc on the editor harness page (opened at the doc's route), against a stand-in of its own
// reset before each test: a rewrite of a selected passage is shown as a difference and reaches the body only on
// accept.

const harness = useHarness("editor");
// Each test loads the page, types, waits for the answer and for the body to reach the server.
test.describe.configure({ timeout: 90_000 });

const ORIGINAL = "Teh plan are good";
const REWRITE = "The plan is good.";

/** Dana on the doc's page with the bar, the body holding one line, that line selected. */
async function selectLine(page: Page) {
  const { spaces } = harness.standIn.seedInfo;
  const room = await docIdOf(harness, "Release checklist");
  await harness.standIn.signIn(page.context());
  await page.goto(`${harness.url}/${spaces.engineering}/docs/d/${room}?room=${room}&bar=1`);
  await expect(editorOf(page)).toBeVisible({ timeout: 15_000 });
  await editorOf(page).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type(ORIGINAL);
  await expect.poll(() => harness.standIn.collabText(room)).toContain(ORIGINAL);
  await page.keyboard.press("Shift+Home");
  await expect(page.getByTestId("ai-bar-quote")).toContainText(ORIGINAL);
  await expect(page.getByTestId("ai-bar")).toHaveAttribute("data-scope", "selection");
  return room;
}

async function askImprove(page: Page) {
  await harness.standIn.brain({ script: "text", text: REWRITE });
  await page.getByTestId("ai-bar").locator('[data-action="selection-improve"]').click();
  const preview = page.getByTestId("ai-edit-preview");
  await expect(preview).toBeVisible({ timeout: 15_000 });
  return preview;
}

test("a rewrite of the selection is shown as a difference, and reaches the body only when accepted", async ({ page }) => {
  const room = await selectLine(page);
  const before = await harness.standIn.collabText(room);
  expect(before).toContain(ORIGINAL);
  const since = Date.now();
  const preview = await askImprove(page);

  // The marked-up copy stands in for the editor: the old line struck through, the answer added.
  await expect(editorOf(page)).toBeHidden();
  await expect(preview).toContainText("TehThe plan areis good.");
  const words = async (selector: string) => (await preview.locator(selector).allTextContents()).map((w) => w.trim()).filter(Boolean);
  expect(await words("s")).toEqual(["Teh", "are"]);
  expect(await words('[data-style-type="backgroundColor"][data-value="green"]')).toEqual(["The", "is", "."]);
  // Nothing of it has reached the shared body while it waits.
  expect(await harness.standIn.collabText(room)).toBe(before);
  const asked = (await harness.standIn.log({ kind: "rest", since })).filter((e) => e.path === "/api/brain").map((e) => e.variables as Record<string, string>);
  expect(asked).toHaveLength(1);
  expect(asked[0]).toMatchObject({ action: "selection-improve", itemId: room, category: "docs", spaceId: harness.standIn.seedInfo.spaces.engineering });
  expect(asked[0].message).toBe(
    'Improve the writing of this text without changing its meaning. Reply with the rewritten text only, with no explanation or preamble.\n\n' +
      `Apply this to the selected text below, and only to it:\n"""\n${ORIGINAL}\n"""`,
  );

  await page.getByTestId("ai-bar-bubble").getByRole("button", { name: "Accept" }).click();
  await expect(preview).toBeHidden();
  await expect(editorOf(page)).toBeVisible();
  await expect(editorOf(page)).toContainText(REWRITE);
  await expect(editorOf(page)).not.toContainText(ORIGINAL);
  await expect.poll(() => harness.standIn.collabText(room)).toBe(before!.replace(ORIGINAL, REWRITE));
  // The bubble is done with.
  await expect(page.getByTestId("ai-bar-bubble")).toHaveCount(0);
});

test("discarding the rewrite leaves the body as it was", async ({ page }) => {
  const room = await selectLine(page);
  const before = await harness.standIn.collabText(room);
  const preview = await askImprove(page);
  await preview.getByRole("button", { name: "Discard" }).click();
  await expect(preview).toBeHidden();
  await expect(editorOf(page)).toContainText(ORIGINAL);
  await expect(editorOf(page)).not.toContainText(REWRITE);
  await expect(page.getByTestId("ai-bar-bubble")).toHaveCount(0);
  expect(await harness.standIn.collabText(room)).toBe(before);
});

test("unscripted, the stand-in's assistant answers a spelling fix with the selected text corrected", async ({ page }) => {
  const room = await selectLine(page);
  const before = await harness.standIn.collabText(room);
  await page.getByTestId("ai-bar").locator('[data-action="selection-spelling"]').click();
  const preview = page.getByTestId("ai-edit-preview");
  await expect(preview).toBeVisible({ timeout: 15_000 });
  await page.getByTestId("ai-bar-bubble").getByRole("button", { name: "Accept" }).click();
  await expect(editorOf(page)).toContainText("The plan are good.");
  await expect.poll(() => harness.standIn.collabText(room)).toBe(before!.replace(ORIGINAL, "The plan are good."));
});
