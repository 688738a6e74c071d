import { test, expect } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

test.use({ timezoneId: "UTC", locale: "en-US" });

const NEW_TEAM = "0000000000000000000000f1";
const NEW_USER = "0000000000000000000000f2";
const NEW_SPACE = "0000000000000000000000f3";
const EMAIL = "newcomer@tessarune.test";

type TeamRecord = { id: string; onboarding?: Record<string, unknown> };

/** Nina, just signed up, alone in team Newcomers with her personal space; `team` overrides the team's fields. */
const seedNewcomers = (standIn: StandIn, team: Record<string, unknown> = {}) => {
  const at = new Date().toISOString();
  return standIn.seed({
    Team: [{ id: NEW_TEAM, name: "Newcomers", url: null, users: [NEW_USER], invited: [], author: NEW_USER, createdAt: at, ...team }],
    User: [{ id: NEW_USER, email: EMAIL, firstname: "Nina", lastname: "New", isAuth: true, logged: true, team: NEW_TEAM, language: "en", theme: "default", createdAt: at }],
    Project: [{ id: NEW_SPACE, name: "Nina's space", isPersonal: true, users: [NEW_USER], team: NEW_TEAM, position: 1, createdAt: at, deletedAt: null }],
  });
};

test("a new team goes through the first-run dialog once, and a reload does not reopen it", async ({ page, context, standIn }) => {
  // Five questions, the set-up and a reload: more than the default time on a loaded machine.
  test.setTimeout(90_000);
  await seedNewcomers(standIn);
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
  // Every tool shows its mark, drawn at 20 px.
  const logos = dialog.getByTestId("onboarding-choice").locator('[data-testid="tool-logo"]');
  await expect(logos).toHaveCount(18);
  expect(new Set(await logos.evaluateAll((marks) => marks.map((m) => `${m.getBoundingClientRect().width}x${m.getBoundingClientRect().height}`)))).toEqual(new Set(["20x20"]));
  await dialog.getByTestId("onboarding-next").click();
  await pick("features");
  // Each feature shows its icon; the loose buttons have room around their text.
  const features = dialog.getByTestId("onboarding-choice");
  await expect(features).toHaveCount(16);
  expect(await features.evaluateAll((tiles) => tiles.filter((t) => !t.querySelector("svg")).map((t) => t.getAttribute("data-choice")))).toEqual([]);
  for (const id of ["onboarding-back", "onboarding-next"]) {
    expect(await dialog.getByTestId(id).evaluate((b) => parseFloat(getComputedStyle(b).paddingLeft))).toBe(24);
  }
  await dialog.getByTestId("onboarding-select-all").click();
  // A chosen tile's check mark is 12 px.
  const check = features.first().locator("svg").last();
  expect(await check.evaluate((el) => [el.getBoundingClientRect().width, el.getBoundingClientRect().height])).toEqual([12, 12]);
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

test("the checklist's learn, agents and configure panels each count their step", async ({ page, context, standIn }) => {
  await seedNewcomers(standIn, {
    url: "newcomers",
    onboarding: { role: "founder", teamSize: "just_me", workType: ["sales"], currentTools: [], interestedFeatures: [], setupWorkspace: true, configureWorkspace: false, initialModal: true },
  });
  await standIn.signInAs(context, EMAIL);
  await page.goto("/overview");
  const checklist = page.getByTestId("checklist");
  await expect(checklist.getByTestId("checklist-count")).toHaveText("1/9", { timeout: 15_000 });

  // Learn the basics: pressing the video's cover counts the step.
  await checklist.locator('[data-item="learnBasics"]').click();
  const learn = page.getByTestId("checklist-learn");
  await expect(learn.getByTestId("learn-guide")).toHaveCount(6);
  await learn.getByTestId("learn-watch").click();
  await expect(learn.getByTestId("learn-watch")).toHaveCount(0);
  await learn.getByRole("button", { name: "Done" }).click();
  await expect(checklist.getByTestId("checklist-count")).toHaveText("2/9");
  await expect(checklist.locator('[data-item="learnBasics"]')).toHaveAttribute("data-done", "true");

  // AI agents: an agent's view and back; "Done" counts the step.
  await checklist.locator('[data-item="checkoutAiAgents"]').click();
  const agents = page.getByTestId("checklist-agents");
  await agents.locator('[data-testid="agents-card"][data-agent="knowledgeAssistant"]').click();
  await expect(agents.getByTestId("agents-view")).toContainText("Features");
  await agents.getByTestId("checklist-agents-back").click();
  await expect(agents.getByTestId("agents-card")).toHaveCount(2);
  await agents.getByRole("button", { name: "Done" }).click();
  await expect(checklist.getByTestId("checklist-count")).toHaveText("3/9");

  // Configure the workspace: a new name is saved on the team, and the team's step counts.
  await checklist.locator('[data-item="configureWorkspace"]').click();
  const configure = page.getByTestId("checklist-configure");
  await expect(configure.getByTestId("configure-name")).toHaveValue("Newcomers");
  await expect(configure.getByTestId("configure-url")).toHaveValue("newcomers");
  await configure.getByTestId("configure-name").fill("Newcomers HQ");
  await configure.getByTestId("configure-save").click();
  await expect(checklist.getByTestId("checklist-count")).toHaveText("4/9");
  await expect(checklist.locator('[data-item="configureWorkspace"]')).toHaveAttribute("data-done", "true");
  const stored = (await standIn.records<TeamRecord & { name: string }>("Team")).find((t) => t.id === NEW_TEAM)!;
  expect(stored.name).toBe("Newcomers HQ");
  expect(stored.onboarding).toMatchObject({ role: "founder", workType: ["sales"], setupWorkspace: true, configureWorkspace: true, initialModal: true });
  const me = (await standIn.records<{ id: string; onboardingChecklist?: Record<string, boolean> }>("User")).find((u) => u.id === NEW_USER)!;
  expect(me.onboardingChecklist).toMatchObject({ learnBasics: true, checkoutAiAgents: true });
});
