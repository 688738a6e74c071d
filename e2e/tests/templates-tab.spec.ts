import { test, expect } from "../support/fixtures.ts";

test.use({ timezoneId: "UTC", locale: "en-US" });

type TemplateRecord = { id: string; name: string; deletedAt?: string | null };

// The demo team has seen its welcome dialog, so nothing covers the page.
test.beforeEach(async ({ standIn, context }) => {
  await standIn.welcomeSeen();
  await standIn.signIn(context);
});

test("a space template is created from the templates tab, listed in its section, and deleted after confirming", async ({ page, standIn }) => {
  await page.goto("/overview/profile/templates");
  const spaces = page.locator('[data-testid="templates-section"][data-kind="space"]');
  await expect(spaces).toBeVisible({ timeout: 15_000 });
  await expect(spaces.locator("li")).toHaveText(["No templates yet"]);

  await spaces.getByTestId("templates-create").click();
  await page.getByTestId("space-template-name").fill("Client onboarding");
  // A new space template starts with the default workflow.
  await expect(page.getByPlaceholder("State name")).toHaveCount(4);
  expect(await page.getByPlaceholder("State name").evaluateAll((xs) => xs.map((x) => (x as HTMLInputElement).value))).toEqual(["Backlog", "In Progress", "Reviewing", "Done"]);
  await page.getByText("Add state").click();
  await page.getByPlaceholder("State name").last().fill("Kick-off");
  await page.getByRole("button", { name: "Create", exact: true }).click();

  const row = spaces.getByTestId("template-row");
  await expect(row.getByTestId("template-name")).toHaveText("Client onboarding");
  await expect.poll(async () => (await standIn.records<TemplateRecord>("Template")).filter((x) => x.name === "Client onboarding" && !x.deletedAt)).toHaveLength(1);

  await row.hover();
  await row.getByTestId("template-delete").click();
  await expect(page.getByText("This template will be moved to Recently Deleted and permanently deleted after 30 days.")).toBeVisible();
  await page.getByRole("button", { name: "Delete", exact: true }).click();
  await expect(spaces.locator("li")).toHaveText(["No templates yet"]);
  await expect.poll(async () => (await standIn.records<TemplateRecord>("Template")).find((x) => x.name === "Client onboarding")?.deletedAt ?? null).not.toBeNull();
});
