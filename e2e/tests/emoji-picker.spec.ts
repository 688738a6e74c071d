import type { Page } from "@playwright/test";
import { expect, test } from "../support/fixtures.ts";

// The emoji picker loads its code and emoji with the first opening, from the app's own server and nowhere else.

type WallRec = { id: string; title: string; emoji: string | null };

/** Every request the page makes, so a test can tell what left for where and when. */
function recordRequests(page: Page) {
  const urls: string[] = [];
  page.on("request", (r) => urls.push(r.url()));
  return urls;
}

function expectOnlyOwnHost(urls: string[], baseURL: string) {
  const own = new URL(baseURL).host;
  const away = urls.filter((u) => /^(https?|wss?):/.test(u) && new URL(u).host !== own);
  expect(away).toEqual([]);
}

const pickerChunk = (urls: string[]) => urls.filter((u) => /\/Picker-[^/]*\.js$/.test(u));

test.beforeEach(async ({ context, standIn }) => {
  test.setTimeout(60_000);
  // The demo team has seen its welcome dialog, so nothing covers the page.
  await standIn.welcomeSeen();
  await standIn.signIn(context);
});

test("an emoji picked in the composer goes into the message and is sent", async ({ page, standIn, baseURL }) => {
  const urls = recordRequests(page);
  await page.goto(`/chats/${standIn.seedInfo.privat}`);
  await expect(page.getByTestId("message-row").first()).toBeVisible({ timeout: 15_000 });
  const editor = page.getByTestId("composer-editor").locator("[contenteditable=true]");
  await editor.click();
  await page.keyboard.type("Ship it ");
  // Not part of the page's first load.
  expect(pickerChunk(urls)).toEqual([]);

  await page.getByTestId("composer").getByRole("button", { name: "Emoji", exact: true }).click();
  const picker = page.getByTestId("emoji-picker");
  await picker.getByRole("searchbox").fill("rocket");
  await picker.getByRole("gridcell", { name: "Rocket", exact: true }).click();
  await expect(picker).toHaveCount(0);
  await expect(editor).toHaveText("Ship it 🚀");
  // The editor has the focus back: typing goes on after the emoji.
  await page.keyboard.type("!");
  await page.keyboard.press("Enter");

  await expect(page.getByTestId("message-row").filter({ hasText: "Ship it 🚀!" })).toHaveCount(1);
  expect(pickerChunk(urls)).toHaveLength(1);
  expectOnlyOwnHost(urls, baseURL!);
});

test("a reaction picked from the row's picker shows as a pill, and picking it again takes it back", async ({ page, standIn }) => {
  await page.goto(`/chats/${standIn.seedInfo.privat}`);
  const last = page.getByTestId("message-row").last();
  await expect(last).toBeVisible({ timeout: 15_000 });
  const party = last.getByTestId("reaction").filter({ hasText: "🎉" });

  const pick = async (opener: () => Promise<void>) => {
    await opener();
    const picker = page.getByTestId("emoji-picker");
    await picker.getByRole("searchbox").fill("party popper");
    await picker.getByRole("gridcell", { name: "Party popper", exact: true }).click();
    await expect(picker).toHaveCount(0);
  };
  await pick(async () => {
    await last.hover();
    await last.getByTestId("message-toolbar").getByRole("button", { name: "Emoji", exact: true }).click();
  });
  await expect(party).toHaveText("🎉1");
  await expect(party).toHaveAttribute("aria-pressed", "true");
  // The picker after the pills toggles too.
  await pick(() => party.locator("xpath=..").getByRole("button", { name: "Emoji", exact: true }).click());
  await expect(party).toHaveCount(0);
});

test("a doc's icon starts at random with the picker open, and is then chosen or removed", async ({ page, standIn, baseURL }) => {
  const urls = recordRequests(page);
  const doc = (await standIn.records<WallRec>("Wall")).find((w) => w.title === "Architecture overview")!;
  await standIn.change("Wall", doc.id, { emoji: null });
  await page.goto(`/${standIn.seedInfo.spaces.engineering}/docs/d/${doc.id}`);
  await expect(page.locator("#doc-title-area")).toHaveText("Architecture overview", { timeout: 15_000 });

  await page.locator("#doc-title-area").hover();
  await page.getByRole("button", { name: "Add icon" }).click();
  const icon = page.getByTestId("doc-emoji");
  await expect(icon).not.toBeEmpty();
  const picker = page.getByTestId("emoji-picker");
  await picker.getByRole("searchbox").fill("red apple");
  await picker.getByRole("gridcell", { name: "Red apple", exact: true }).click();
  await expect(picker).toHaveCount(0);
  await expect(icon).toHaveText("🍎");
  await expect.poll(async () => (await standIn.records<WallRec>("Wall")).find((w) => w.id === doc.id)!.emoji).toBe("🍎");

  await icon.click();
  await page.getByRole("button", { name: "Remove", exact: true }).click();
  await expect(icon).toHaveCount(0);
  await expect.poll(async () => (await standIn.records<WallRec>("Wall")).find((w) => w.id === doc.id)!.emoji).toBeNull();
  expectOnlyOwnHost(urls, baseURL!);
});

test("an emoji picked on a docs card is saved without opening the doc", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const doc = (await standIn.records<WallRec>("Wall")).find((w) => w.title === "Architecture overview")!;
  await page.goto(`/${spaces.engineering}/docs`);
  const card = page.locator('[data-testid="docs-doc"][data-title="Architecture overview"]');
  await card.getByRole("button", { name: "Emoji", exact: true }).click();
  const picker = page.getByTestId("emoji-picker");
  await picker.getByRole("searchbox").fill("red apple");
  await picker.getByRole("gridcell", { name: "Red apple", exact: true }).click();
  await expect(card.getByRole("button", { name: "Emoji", exact: true })).toHaveText("🍎");
  await expect.poll(async () => (await standIn.records<WallRec>("Wall")).find((w) => w.id === doc.id)!.emoji).toBe("🍎");
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/docs$`));
});
