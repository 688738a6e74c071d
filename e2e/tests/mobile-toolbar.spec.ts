import { devices, type Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";

// The full-page editor on a phone: the toolbar pinned at the bottom while the editor has focus, driven by taps.

test.use({ ...devices["Pixel 5"], viewport: { width: 360, height: 740 } });

const editorOf = (page: Page) => page.locator(".bn-editor[contenteditable='true']");
const editorFocused = (page: Page) => page.evaluate(() => !!document.activeElement?.closest(".bn-editor"));

async function openDraft(page: Page, standInUrl: string) {
  await page.goto(`${standInUrl}/doceditor`);
  await editorOf(page).tap();
  await expect(page.getByTestId("mobile-toolbar")).toBeVisible();
}

test("the toolbar shows only while the editor has focus, at the bottom of the screen", async ({ standInUrl, page }) => {
  await page.goto(`${standInUrl}/doceditor`);
  await expect(editorOf(page)).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("mobile-toolbar")).toHaveCount(0);
  await editorOf(page).tap();
  const bar = page.getByTestId("mobile-toolbar");
  await expect(bar).toBeVisible();
  const box = (await bar.boundingBox())!;
  expect(Math.round(box.y + box.height)).toBe(740);
  expect(Math.round(box.width)).toBe(360);
  // The link button is desktop only; the five inserts follow the formatting items.
  await expect(bar.locator("[data-test='createLink']")).toHaveCount(0);
  for (const kind of ["table", "image", "video", "audio", "file"]) await expect(page.getByTestId(`mobile-insert-${kind}`)).toBeAttached();

  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  await expect(bar).toHaveCount(0);
});

test("tapping the insert buttons adds empty blocks after the caret's block and keeps the editor focused", async ({ standInUrl, page }) => {
  await openDraft(page, standInUrl);
  await page.keyboard.type("First line");
  await page.getByTestId("mobile-insert-table").tap();
  const table = editorOf(page).locator("table");
  await expect(table.locator("tr")).toHaveCount(2);
  await expect(table.locator("tr").first().locator("td, th")).toHaveCount(3);
  expect(await editorFocused(page)).toBe(true);
  await expect(page.getByTestId("mobile-toolbar")).toBeVisible();

  await editorOf(page).getByText("First line").tap();
  await page.getByTestId("mobile-insert-image").tap();
  await expect(editorOf(page).locator("[data-content-type='image']")).toHaveCount(1);
  // The image comes right after the line, before the table.
  const order = await editorOf(page).locator("[data-content-type]").evaluateAll((els) => els.map((e) => e.getAttribute("data-content-type")));
  expect(order.slice(0, 3)).toEqual(["paragraph", "image", "table"]);
});

test("the colour and block-type menus open above the toolbar and act on the selection", async ({ standInUrl, page }) => {
  await openDraft(page, standInUrl);
  await page.keyboard.type("Coloured words");
  await page.keyboard.press("ControlOrMeta+a");

  await page.getByTestId("mobile-colour").tap();
  const menu = page.getByTestId("mobile-colour-menu");
  await expect(menu).toBeVisible();
  const menuBox = (await menu.boundingBox())!;
  const barBox = (await page.getByTestId("mobile-toolbar").boundingBox())!;
  expect(menuBox.y + menuBox.height).toBeLessThanOrEqual(barBox.y);
  expect(menuBox.width).toBe(224);
  await page.getByTestId("mobile-colour-textColor-red").tap();
  await expect(menu).toHaveCount(0);
  await expect(editorOf(page).locator("[data-style-type='textColor'][data-value='red']")).toHaveText("Coloured words");
  expect(await editorFocused(page)).toBe(true);

  await page.getByTestId("mobile-colour").tap();
  await page.getByTestId("mobile-colour-textColor-default").tap();
  await expect(editorOf(page).locator("[data-style-type='textColor']")).toHaveCount(0);

  await page.getByTestId("mobile-block-type").tap();
  await page.getByTestId("mobile-block-type-menu").getByRole("menuitem").nth(1).tap();
  await expect(editorOf(page).locator("[data-content-type='heading']")).toHaveText("Coloured words");
  expect(await editorFocused(page)).toBe(true);

  // A press outside closes an open menu.
  await page.getByTestId("mobile-block-type").tap();
  await expect(page.getByTestId("mobile-block-type-menu")).toBeVisible();
  await editorOf(page).tap();
  await expect(page.getByTestId("mobile-block-type-menu")).toHaveCount(0);
});

test("a finger dragged along the strip scrolls it twice as far and leaves the caret where it was; a 5 px wobble is a tap", async ({ standInUrl, page }) => {
  await openDraft(page, standInUrl);
  await page.keyboard.type("Caret stays here");
  const caret = () => page.evaluate(() => ({ text: document.getSelection()?.focusNode?.textContent, at: document.getSelection()?.focusOffset }));
  const before = await caret();
  const strip = page.getByTestId("mobile-toolbar-strip").locator("> div").first();
  const box = (await strip.boundingBox())!;
  const cdp = await page.context().newCDPSession(page);
  const touch = async (type: "touchStart" | "touchMove" | "touchEnd", x: number) =>
    cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y: box.y + box.height / 2 }] });

  const startX = box.x + box.width - 20;
  await touch("touchStart", startX);
  for (let step = 1; step <= 5; step++) await touch("touchMove", startX - step * 10);
  await touch("touchEnd", startX - 50);
  await expect.poll(() => strip.evaluate((el) => el.scrollLeft)).toBe(100);
  expect(await editorFocused(page)).toBe(true);
  expect(await caret()).toEqual(before);

  // A tap that wobbles 5 px still presses the button under it.
  const table = page.getByTestId("mobile-insert-table");
  await table.scrollIntoViewIfNeeded();
  const t = (await table.boundingBox())!;
  await touch("touchStart", t.x + t.width / 2 - 2);
  await touch("touchMove", t.x + t.width / 2 + 3);
  await touch("touchEnd", t.x + t.width / 2 + 3);
  await expect(editorOf(page).locator("table")).toHaveCount(1);
});
