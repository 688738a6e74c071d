import { test, expect } from "../support/fixtures.ts";

test.use({ timezoneId: "UTC", locale: "en-US" });

test.beforeEach(async ({ context, standIn }) => {
  await standIn.signIn(context);
});

const frameStyle = (page: import("@playwright/test").Page, name: string) =>
  page.getByTestId("frame").evaluate((el, n) => (el as HTMLElement).style.getPropertyValue(n), name);

test("language, dark mode and the sidebar theme chosen on the preferences tab hold after a reload", async ({ page }) => {
  await page.goto("/overview/profile");
  await expect(page.getByTestId("preferences-tab")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("profile-header")).toHaveText("My Account");

  await page.getByTestId("preferences-language").getByRole("button").click();
  await page.getByRole("menuitem", { name: "Español" }).click();
  await expect(page.getByTestId("profile-header")).toHaveText("Mi cuenta");

  await page.getByTestId("preferences-darkmode").click();
  await expect(page.locator("html")).toHaveAttribute("data-theme", "dark");
  await page.locator('[data-testid="preferences-theme"][data-theme-id="emerald"]').click();
  await expect(page.locator('[data-testid="preferences-theme"][data-theme-id="emerald"]')).toHaveAttribute("aria-pressed", "true");
  await expect.poll(() => frameStyle(page, "--theme-main")).toBe("#064E3B");

  await page.reload();
  await expect(page.getByTestId("profile-header")).toHaveText("Mi cuenta", { timeout: 15_000 });
  await expect(page.locator("html")).toHaveAttribute("data-theme", "dark");
  await expect(page.getByTestId("preferences-darkmode")).toHaveAttribute("aria-checked", "true");
  await expect(page.locator('[data-testid="preferences-theme"][data-theme-id="emerald"]')).toHaveAttribute("aria-pressed", "true");
  await expect.poll(() => frameStyle(page, "--theme-main")).toBe("#064E3B");
});

test("the profile fields save as one types, and a password change needs the current password", async ({ page, standIn }) => {
  await page.goto("/overview/profile");
  const role = page.getByTestId("preferences-role");
  await expect(role).toBeVisible({ timeout: 15_000 });
  await role.fill("Product lead");
  await expect.poll(async () => (await standIn.records<{ email: string; role?: string }>("User")).find((u) => u.email === standIn.seedInfo.demoEmail)?.role).toBe("Product lead");

  await page.getByTestId("preferences-change-password").click();
  await page.getByTestId("password-current").fill("not-my-password");
  await page.getByTestId("password-new").fill("a-new-secret-9");
  await page.getByTestId("password-confirm").fill("a-new-secret-9");
  await page.getByTestId("password-submit").click();
  await expect(page.getByTestId("password-error")).toContainText("current password");
  await page.getByTestId("password-current").fill(standIn.seedInfo.demoPassword);
  await page.getByTestId("password-submit").click();
  await expect(page.getByTestId("password-form")).toHaveCount(0);
});
