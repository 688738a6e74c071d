import { test, expect } from "../support/fixtures.ts";
import type { Page } from "@playwright/test";

test.use({ timezoneId: "UTC", locale: "en-US" });

type SpaceRecord = { id: string; name: string; logo: string | null; color: string | null; users: string[] };

const PIXEL = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=", "base64");

// The demo team has seen its welcome dialog, so nothing covers the page.
test.beforeEach(async ({ standIn, context }) => {
  await standIn.welcomeSeen();
  await standIn.signIn(context);
});

test("a new space is created with a cropped logo, and a blank name is refused first", async ({ page, standIn }) => {
  await page.goto("/overview");
  await page.getByTestId("create-button").click({ timeout: 15_000 });
  await page.getByTestId("create-space").click();
  const dialog = page.getByTestId("space-dialog");
  await expect(dialog).toBeVisible();

  await dialog.getByTestId("space-name").fill("   ");
  await dialog.getByTestId("space-submit").click();
  await expect(dialog.getByTestId("space-name-error")).toHaveText("Enter a space name");

  await dialog.getByTestId("space-logo-input").setInputFiles({ name: "logo.png", mimeType: "image/png", buffer: PIXEL });
  const cropper = page.locator("#image-update-modal");
  await expect(cropper).toBeVisible();
  await cropper.getByRole("button", { name: "Accept" }).click();
  await expect(dialog.getByTestId("space-logo-image")).toHaveAttribute("src", /^data:image\/png/);

  await dialog.getByTestId("space-name").fill("Launch");
  await dialog.getByTestId("space-submit").click();
  await expect(dialog).toHaveCount(0);
  await expect
    .poll(async () => (await standIn.records<SpaceRecord>("Project")).find((p) => p.name === "Launch")?.logo ?? "")
    .toMatch(/^(data:image\/png|\/|http)/);
  const made = (await standIn.records<SpaceRecord>("Project")).find((p) => p.name === "Launch")!;
  expect(made.users).toContain(standIn.seedInfo.users.demo);
  // The stored logo is the cropper's square output, not the picked file.
  const size = await page.evaluate(
    (src) =>
      new Promise<number[]>((resolve, reject) => {
        const img = new Image();
        img.onload = () => resolve([img.naturalWidth, img.naturalHeight]);
        img.onerror = reject;
        img.src = src;
      }),
    made.logo!,
  );
  expect(size).toEqual([150, 150]);
  await expect(page).toHaveURL(new RegExp(`/${made.id}$`));
});

test("a new space shown before the server has answered sends nothing under its temporary id", async ({ page, standIn }) => {
  await page.goto("/overview");
  await page.getByTestId("create-button").click({ timeout: 15_000 });
  await page.getByTestId("create-space").click();
  const dialog = page.getByTestId("space-dialog");
  await dialog.getByTestId("space-name").fill("Pending");
  await standIn.hold({ operation: "setProject", times: 1 });
  const since = Date.now();
  await dialog.getByTestId("space-submit").click();
  // The optimistic row is on the side panel while the answer is held.
  const pendingRow = page.locator('[data-testid="space-row"][data-space^="temp-"]');
  await expect(pendingRow).toBeVisible();
  await expect.poll(() => standIn.holding()).toEqual(["SetProject"]);
  await standIn.release();

  await expect(dialog).toHaveCount(0);
  await expect.poll(async () => (await standIn.records<SpaceRecord>("Project")).some((p) => p.name === "Pending")).toBe(true);
  const made = (await standIn.records<SpaceRecord>("Project")).find((p) => p.name === "Pending")!;
  await expect(page).toHaveURL(new RegExp(`/${made.id}$`));
  await expect
    .poll(async () => (await standIn.log({ kind: "graphql", since })).some((e) => e.operation === "GetStatesProject" && e.variables?.project === made.id))
    .toBe(true);
  const named = (await standIn.log({ kind: "graphql", since })).filter((e) => JSON.stringify(e.variables ?? {}).includes('"temp-'));
  expect(named.map((e) => e.operation)).toEqual([]);
  await expect(page.getByTestId("toast")).toHaveCount(0);
});

type SpaceRow = SpaceRecord & { deletedAt: string | null };

async function openSpaceSettings(page: Page, spaceId: string) {
  const row = page.locator(`[data-testid="space-row"][data-space="${spaceId}"]`);
  await row.hover({ timeout: 15_000 });
  await row.getByTestId("row-menu-button").first().click();
  await page.getByRole("menuitem", { name: "Edit Space" }).click();
  const dialog = page.getByRole("dialog", { name: "Space settings" });
  await expect(dialog).toBeVisible();
  return dialog;
}

test("an existing space is edited from its menu: renamed, a member swapped, a logo given and changed", async ({ page, standIn }) => {
  // Two crops and a save in one flow: room for a loaded machine.
  test.setTimeout(60_000);
  const { spaces, users } = standIn.seedInfo;
  const engineering = async () => (await standIn.records<SpaceRow>("Project")).find((p) => p.id === spaces.engineering)!;
  await page.goto("/overview");
  const dialog = await openSpaceSettings(page, spaces.engineering);
  await expect(dialog.getByTestId("space-name")).toHaveValue("Engineering");
  await expect(dialog.getByTestId("space-member")).toHaveCount(4);

  await dialog.getByTestId("space-name").fill("Platform");
  await dialog.locator(`[data-testid="space-member"][data-id="${users.sam}"]`).getByRole("button", { name: "remove" }).click();
  await dialog.getByTestId("space-add-member").click();
  await page.getByTestId("users-search").fill("sam");
  await page.getByTestId("user-option").filter({ hasText: "Sam Chen" }).click();
  await page.keyboard.press("Escape");
  await expect(dialog.locator(`[data-testid="space-member"][data-id="${users.sam}"]`)).toHaveCount(1);
  await dialog.locator(`[data-testid="space-member"][data-id="${users.alex}"]`).getByRole("button", { name: "remove" }).click();

  await dialog.getByTestId("space-logo-input").setInputFiles({ name: "logo.png", mimeType: "image/png", buffer: PIXEL });
  await page.locator("#image-update-modal").getByRole("button", { name: "Accept" }).click();
  await expect(dialog.getByTestId("space-logo-image")).toBeVisible();
  // With a logo shown, the square still opens the file choice; the trash is a button of its own.
  const chooser = page.waitForEvent("filechooser");
  await dialog.getByTestId("space-logo").click();
  await (await chooser).setFiles({ name: "other.png", mimeType: "image/png", buffer: PIXEL });
  await page.locator("#image-update-modal").getByRole("button", { name: "Accept" }).click();
  await expect(page.locator("#image-update-modal")).toHaveCount(0);
  await dialog.getByRole("button", { name: "Save changes" }).click();
  await expect(dialog).toHaveCount(0);
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}$`));
  await expect.poll(async () => (await engineering()).name).toBe("Platform");
  const saved = await engineering();
  expect([...saved.users].sort()).toEqual([users.demo, users.sam, users.priya].sort());
  expect(saved.logo).toBeTruthy();

});

test("clearing the logo of a space with one saves an empty logo", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  await standIn.change("Project", spaces.marketing, { logo: `data:image/png;base64,${PIXEL.toString("base64")}` });
  await page.goto("/overview");
  const dialog = await openSpaceSettings(page, spaces.marketing);
  await expect(dialog.getByTestId("space-logo-image")).toBeVisible();
  await dialog.getByTestId("space-logo").hover();
  await dialog.getByTestId("space-logo-clear").click();
  await expect(dialog.getByTestId("space-logo-image")).toHaveCount(0);
  await expect(dialog.getByTestId("space-logo")).toHaveText("M");
  await dialog.getByRole("button", { name: "Save changes" }).click();
  await expect(dialog).toHaveCount(0);
  await expect.poll(async () => (await standIn.records<SpaceRow>("Project")).find((p) => p.id === spaces.marketing)!.logo).toBe("");
});

test("leaving a space from its settings asks first, then takes only the leaver out: the others keep it, live", async ({ page, standIn, browser }) => {
  // Two browsers on a loaded machine: more than the default time.
  test.setTimeout(90_000);
  const { spaces, users } = standIn.seedInfo;
  // Priya, another member of Marketing, has it open in her own browser.
  const priyaContext = await browser.newContext();
  await standIn.signInAs(priyaContext, "priya@tessarune.test");
  const priya = await priyaContext.newPage();
  await priya.goto(`/${spaces.marketing}`);
  const priyaRow = priya.locator(`[data-testid="space-row"][data-space="${spaces.marketing}"]`);
  await expect(priyaRow).toBeVisible({ timeout: 15_000 });

  await page.goto(`/${spaces.marketing}`);
  const dialog = await openSpaceSettings(page, spaces.marketing);
  await dialog.getByRole("button", { name: "Leave space" }).click();
  const confirm = page.getByRole("dialog").filter({ hasText: "Are you sure you want to leave this Space?" });
  await expect(confirm).toBeVisible();
  await confirm.getByRole("button", { name: "Leave", exact: true }).click();
  await expect(page.getByRole("dialog")).toHaveCount(0);
  await expect(page.locator(`[data-testid="space-row"][data-space="${spaces.marketing}"]`)).toHaveCount(0);
  await expect(page).not.toHaveURL(new RegExp(spaces.marketing));
  await expect(page).toHaveURL(new RegExp(`/(${spaces.engineering}|${spaces.personal})$`));
  const marketing = async () => (await standIn.records<SpaceRow>("Project")).find((p) => p.id === spaces.marketing)!;
  await expect.poll(async () => (await marketing()).users).not.toContain(users.demo);
  expect((await marketing()).deletedAt ?? null).toBeNull();
  expect((await marketing()).users).toEqual(expect.arrayContaining([users.priya, users.sam]));

  // Priya still has Marketing, and she is still in it after a reload.
  await expect(priyaRow).toBeVisible();
  await priya.reload();
  await expect(priyaRow).toBeVisible({ timeout: 15_000 });
  await priyaContext.close();
});
