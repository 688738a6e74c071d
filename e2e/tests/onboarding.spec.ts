import { test, expect } from "../support/fixtures.ts";

test.use({ timezoneId: "UTC", locale: "en-US" });

const NEW_TEAM = "0000000000000000000000f1";
const NEW_USER = "0000000000000000000000f2";
const NEW_SPACE = "0000000000000000000000f3";
const EMAIL = "newcomer@tessarune.test";

type TeamRecord = { id: string; onboarding?: Record<string, unknown> };

test("a new team goes through the first-run dialog once, and a reload does not reopen it", async ({ page, context, standIn }) => {
  // Five questions, the set-up and a reload: more than the default time on a loaded machine.
  test.setTimeout(90_000);
  const at = new Date().toISOString();
  await standIn.seed({
    Team: [{ id: NEW_TEAM, name: "Newcomers", url: null, users: [NEW_USER], invited: [], createdAt: at }],
    User: [{ id: NEW_USER, email: EMAIL, firstname: "Nina", lastname: "New", isAuth: true, logged: true, team: NEW_TEAM, language: "en", theme: "default", createdAt: at }],
    Project: [{ id: NEW_SPACE, name: "Nina's space", isPersonal: true, users: [NEW_USER], team: NEW_TEAM, position: 1, createdAt: at, deletedAt: null }],
  });
  await standIn.signInAs(context, EMAIL);
  await page.goto("/overview");

  const dialog = page.locator("#onboarding-modal");
  await expect(dialog.getByTestId("onboarding-greeting")).toHaveText("Hi Nina! Welcome to Tessarune", { timeout: 15_000 });
  await dialog.getByTestId("onboarding-start").click();

  const pick = async (question: string, ...choices: string[]) => {
    await expect(dialog.getByTestId("onboarding-question")).toHaveAttribute("data-question", question);
    for (const c of choices) await dialog.locator(`[data-testid="onboarding-choice"][data-choice="${c}"]`).click();
  };
  await pick("role", "founder");
  await dialog.getByTestId("onboarding-next").click();
  await pick("teamSize", "just_me");
  await dialog.getByTestId("onboarding-next").click();
  await expect(dialog.getByTestId("onboarding-next")).toBeDisabled();
  await pick("workType", "marketing", "sales");
  await dialog.getByTestId("onboarding-next").click();
  await pick("tools", "slack");
  await dialog.getByTestId("onboarding-next").click();
  await pick("features");
  await dialog.getByTestId("onboarding-select-all").click();
  await expect(dialog.getByTestId("onboarding-select-all")).toHaveText("Deselect All");
  await expect(dialog.getByTestId("onboarding-next")).toHaveText("Setup Workspace");
  await dialog.getByTestId("onboarding-next").click();

  await expect(dialog).toHaveCount(0, { timeout: 15_000 });
  // The questionnaire is the team's first step of the getting-started checklist.
  const checklist = page.getByTestId("checklist");
  await expect(checklist.getByTestId("checklist-count")).toHaveText("1/9");
  await expect(checklist.locator('[data-item="setupWorkspace"]')).toHaveAttribute("data-done", "true");
  const team = async () => (await standIn.records<TeamRecord>("Team")).find((t) => t.id === NEW_TEAM)!.onboarding ?? {};
  await expect.poll(team).toMatchObject({
    role: "founder", teamSize: "just_me", workType: ["marketing", "sales"], currentTools: ["slack"], setupWorkspace: true, initialModal: true,
  });
  expect(((await team()).interestedFeatures as string[]).length).toBe(16);

  await page.reload();
  await expect(page.getByTestId("panel-team-name")).toHaveText("Newcomers", { timeout: 15_000 });
  await expect(page.getByTestId("mainscreen")).toBeVisible();
  await expect(checklist.getByTestId("checklist-count")).toHaveText("1/9");
  await expect(dialog).toHaveCount(0);

  // Skipping the invitation step counts a personal step; hiding the checklist asks first.
  await checklist.locator('[data-item="inviteTeam"]').click();
  await page.getByTestId("checklist-invite").getByRole("button", { name: "Skip" }).click();
  await expect(checklist.getByTestId("checklist-count")).toHaveText("2/9");
  await checklist.getByTestId("checklist-hide").click();
  await page.getByRole("button", { name: "Hide", exact: true }).click();
  await expect(checklist).toHaveCount(0);
  await page.reload();
  await expect(page.getByTestId("panel-team-name")).toHaveText("Newcomers", { timeout: 15_000 });
  await expect(checklist).toHaveCount(0);
});
