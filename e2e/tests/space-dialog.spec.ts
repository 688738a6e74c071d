import { test, expect } from "../support/fixtures.ts";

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
  await expect(page).toHaveURL(new RegExp(`/${made.id}$`));
});
