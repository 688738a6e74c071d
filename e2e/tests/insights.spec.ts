import { test, expect } from "../support/fixtures.ts";

test.use({ timezoneId: "UTC", locale: "en-US" });

test.beforeEach(async ({ context, standIn }) => {
  await standIn.signIn(context);
});

type TaskRecord = { id: string; project: string; users?: string[]; stateProject?: string; createdAt?: string; updatedAt?: string; deletedAt?: string | null; isTemplate?: boolean };

test("the analytics tab counts the route's space's tasks of the last week and draws both charts", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const weekAgo = Date.now() - 7 * 86_400_000;
  const expected = (await standIn.records<TaskRecord>("Task")).filter(
    (t) => t.project === spaces.engineering && !t.deletedAt && !t.isTemplate && !!t.stateProject
      && [t.createdAt, t.updatedAt].some((v) => !!v && Date.parse(v) >= weekAgo),
  );
  expect(expected.length).toBeGreaterThan(0);

  await page.goto(`/${spaces.engineering}/profile/analytics`);
  await expect(page.getByTestId("analytics-tab")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("analytics-period-week")).toHaveAttribute("data-active", "true");
  await expect(page.getByTestId("analytics-space").first()).toContainText("Engineering");
  await expect(page.getByTestId("analytics-total-value")).toHaveText(String(expected.length));

  for (const chart of ["analytics-chart-state", "analytics-chart-user"]) {
    const card = page.getByTestId(chart);
    await expect(card).toBeVisible();
    await expect(card.locator(".recharts-bar-rectangle").first()).toBeVisible();
    await expect(card.locator(".recharts-legend-item").first()).toBeVisible();
  }
  // One bar per assignee in the by-user chart, labelled with the name.
  await expect(page.getByTestId("analytics-chart-user").locator(".recharts-cartesian-axis-tick-value")).toContainText(["Alex Rivera"]);
});

test("without a chosen space the analytics tab asks nothing and draws no chart, until one is chosen", async ({ page, standIn }) => {
  await page.goto("/overview/profile/analytics");
  await expect(page.getByTestId("analytics-tab")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("analytics-space")).toHaveText(["Select a Space", "Select a Space", "Select a Space"]);
  await expect(page.getByTestId("analytics-total-value")).toHaveText("0");
  await expect(page.getByTestId("analytics-chart-state")).toHaveCount(0);
  expect((await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "GetReport")).toEqual([]);

  await page.getByTestId("analytics-period-month").click();
  await expect(page.getByTestId("analytics-period-month")).toHaveAttribute("data-active", "true");
  await page.getByTestId("analytics-space").nth(1).click();
  await page.getByRole("menuitem", { name: "Engineering" }).click();
  await expect(page.getByTestId("analytics-space").nth(1)).toContainText("Engineering");
  await expect(page.getByTestId("analytics-chart-state").locator(".recharts-bar-rectangle").first()).toBeVisible();
  await expect(page.getByTestId("analytics-total-value")).not.toHaveText("0");
});

test("the reports tab shows the day's reports, the home page's report opens in its dialog", async ({ page, standIn }) => {
  await page.goto("/overview/profile/reports");
  await expect(page.getByTestId("reports-tab")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("reports-choice-name")).toHaveText(["Engineering"]);
  await expect(page.getByTestId("reports-choice")).toHaveAttribute("data-active", "true");
  await expect(page.getByTestId("reports-content")).toContainText("Alex is triaging the crash reports.");

  await page.goto("/overview");
  await expect(page.getByTestId("home-report").first()).toBeVisible({ timeout: 15_000 });
  await page.getByTestId("home-report").filter({ hasText: "Marketing" }).click();
  const dialog = page.getByTestId("report-dialog");
  await expect(dialog).toContainText("Daily Report");
  await expect(page.getByTestId("report-dialog-space")).toHaveText("Marketing");
  await expect(page.getByTestId("report-dialog-content").locator("blockquote")).toContainText("The launch post is ready for comments.");
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
});

test("a day without any report shows how reports work and says none was made", async ({ page, standIn }) => {
  for (const r of await standIn.records<{ id: string }>("Report")) await standIn.change("Report", r.id, { deletedAt: new Date().toISOString() });
  await page.goto("/overview/profile/reports");
  await expect(page.getByTestId("reports-none")).toHaveText("No reports generated on this day", { timeout: 15_000 });
  await expect(page.getByTestId("reports-content")).toContainText("The Daily Report in Tessarune is part of the AI Standups feature");
  await expect(page.getByTestId("reports-content").locator("ol > li")).toHaveCount(5);
});

test("the agents tab starts from the team's settings and a switch sends only its own", async ({ page, standIn }) => {
  const { team } = standIn.seedInfo;
  await page.goto("/overview/profile/agents");
  const card = (id: string) => page.locator(`[data-testid="agent-card"][data-agent="${id}"]`);
  await expect(card("knowledge-assistant").getByTestId("agent-switch")).toHaveAttribute("data-state", "checked", { timeout: 15_000 });
  await expect(card("daily-reporter").getByTestId("agent-switch")).toHaveAttribute("data-state", "unchecked");

  const sent = page.waitForRequest((r) => r.method() === "POST" && (r.postData() ?? "").includes("UpdateTeam"));
  await card("daily-reporter").getByTestId("agent-switch").click();
  await expect(card("daily-reporter").getByTestId("agent-switch")).toHaveAttribute("data-state", "checked");
  const variables = JSON.parse((await sent).postData()!).variables;
  expect(variables).toEqual({ team, reportsAi: true });
  await expect.poll(async () => (await standIn.records<{ id: string; reportsAi: boolean; ambientAnswers: boolean }>("Team")).find((t) => t.id === team))
    .toMatchObject({ reportsAi: true, ambientAnswers: true });

  await card("daily-reporter").getByTestId("agent-video").click();
  await expect(page.getByTestId("agent-demo")).toContainText("Daily Reporter - Demo");
  await expect(page.getByTestId("agent-demo-video")).toHaveCount(1);
  await page.keyboard.press("Escape");
  await expect(page.getByTestId("agent-demo-video")).toHaveCount(0);
});

test("a refused agent switch goes back to the team's setting and says why", async ({ page, standIn }) => {
  await page.goto("/overview/profile/agents");
  const switchOf = page.locator('[data-testid="agent-card"][data-agent="daily-reporter"]').getByTestId("agent-switch");
  await expect(switchOf).toHaveAttribute("data-state", "unchecked", { timeout: 15_000 });
  await standIn.fail("UpdateTeam", { message: "Your role in this team does not allow this" });
  await switchOf.click();
  await expect(page.getByTestId("toast").filter({ hasText: "Your role in this team does not allow this" })).toBeVisible();
  await expect(switchOf).toHaveAttribute("data-state", "unchecked");
});

test("the counts take states by their exact names, and a finished task past its deadline is both completed and overdue", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  await page.goto(`/${spaces.marketing}/profile/analytics`);
  await expect(page.getByTestId("analytics-total-value")).toHaveText("4", { timeout: 15_000 });
  await expect(page.getByTestId("analytics-backlog-value")).toHaveText("1");
  await expect(page.getByTestId("analytics-completed-value")).toHaveText("1");
  await expect(page.getByTestId("analytics-overdue-value")).toHaveText("1");
  // "Send press kit" is Sam's and Priya's: one task, a bar segment for each of them.
  await expect(page.getByTestId("analytics-chart-user").locator(".recharts-cartesian-axis-tick-value")).toContainText(["Priya Patel", "Dana Demo", "Sam Chen"]);
});
