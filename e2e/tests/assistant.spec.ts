import { expect, test, type Page } from "@playwright/test";
import { useHarness } from "../support/harness.ts";

// Drives the assistant harness page (one AI conversation, its progress display and a composer that asks
// through the conversation stream) against a stand-in of its own, reset before each test.

const harness = useHarness("assistant");

const SERVER_ID = /^[0-9a-f]{24}$/;
const ANSWER = 'The pipeline is "green".\nNothing is late.';

const messages = (page: Page) => page.getByTestId("ai-message");
const answers = (page: Page) => page.locator('[data-testid="ai-message"][data-type="ai"]');
/** What the rows show, line breaks kept. */
const shown = (page: Page) => messages(page).evaluateAll((rows) => rows.map((r) => [r.getAttribute("data-type"), (r as HTMLElement).innerText]));

async function newConversation(page: Page): Promise<string> {
  await harness.standIn.signIn(page.context());
  await page.goto(harness.url + "/");
  await expect(page.locator("body[data-ready='1']")).toBeAttached();
  await page.getByRole("button", { name: "New conversation" }).click();
  await expect(page).toHaveURL(/\?chat=[0-9a-f]{24}$/);
  return new URL(page.url()).searchParams.get("chat")!;
}

async function ask(page: Page, question: string) {
  await page.getByLabel("Question").fill(question);
  await page.getByRole("button", { name: "Ask" }).click();
}

const brainRequests = async (since: number) =>
  (await harness.standIn.log({ kind: "rest", since })).filter((e) => e.path === "/api/brain");

test("a streamed answer shows its thinking steps, then its text, and is still there after a reload", async ({ page }) => {
  const chat = await newConversation(page);
  // The stream stops after its steps until the test lets the text come.
  await harness.standIn.brain({ script: "answer", hold: true, text: ANSWER });
  const since = Date.now();
  await ask(page, "What is late?");

  await expect(messages(page).first()).toHaveText("What is late?");
  await expect.poll(() => harness.standIn.brainHolding()).toBe(1);
  const steps = page.getByTestId("thinking-step");
  await expect(steps).toHaveCount(2);
  await expect(steps.nth(0)).toHaveAttribute("data-status", "completed");
  await expect(steps.nth(0)).toContainText("Reading your workspace");
  await expect(steps.nth(0).getByTestId("thinking-source")).toHaveText(["Engineering board", "Release notes"]);
  await expect(steps.nth(0).getByTestId("thinking-step-duration")).toHaveText("1s");
  await expect(steps.nth(1)).toHaveAttribute("data-status", "active");
  await expect(steps.nth(1)).toContainText("Writing the answer");
  // The answer's place is there, still empty.
  await expect(answers(page)).toHaveCount(1);
  await expect(answers(page)).toHaveAttribute("data-id", "preview");
  await expect(answers(page)).toHaveText("");

  await harness.standIn.releaseBrain();
  await expect.poll(() => shown(page)).toEqual([["user", "What is late?"], ["ai", ANSWER]]);
  // Saved: the progress is gone and the answer has the server's id.
  await expect(page.getByTestId("thinking-steps")).toHaveCount(0);
  await expect(page.getByTestId("thinking-result")).toContainText("in 2 steps");
  await expect(answers(page)).toHaveAttribute("data-id", SERVER_ID);

  const asked = await brainRequests(since);
  expect(asked.map((e) => e.variables)).toEqual([{ message: "What is late?", conversation: chat, category: "workspace" }]);
  const saved = (await harness.standIn.records<{ conversation: string; type: string; body: string; category: string }>("MessageAI"))
    .filter((m) => m.conversation === chat)
    .map((m) => [m.type, m.body, m.category]);
  expect(saved).toEqual([["user", "What is late?", "workspace"], ["ai", ANSWER, "workspace"]]);

  await page.reload();
  await expect(page.locator("body[data-ready='1']")).toBeAttached();
  await expect.poll(() => shown(page)).toEqual([["user", "What is late?"], ["ai", ANSWER]]);
  await expect(answers(page)).toHaveAttribute("data-id", SERVER_ID);
});

test("deep thinking is sent with the question", async ({ page }) => {
  const chat = await newConversation(page);
  await harness.standIn.brain({ script: "text", text: "Short." });
  const since = Date.now();
  await page.getByLabel("Deep thinking").check();
  await ask(page, "Think hard");
  await expect.poll(() => shown(page)).toEqual([["user", "Think hard"], ["ai", "Short."]]);
  expect((await brainRequests(since)).map((e) => e.variables)).toEqual([
    { message: "Think hard", conversation: chat, category: "workspace", deepThiking: true },
  ]);
});

test("an answer that breaks off keeps the question and leaves no empty answer, also after a reload", async ({ page }) => {
  await newConversation(page);
  await harness.standIn.brain({ script: "failure", hold: true, text: "one two three four five six" });
  await ask(page, "Will it break?");
  await expect.poll(() => harness.standIn.brainHolding()).toBe(1);
  await expect(answers(page)).toHaveAttribute("data-id", "preview");
  await harness.standIn.releaseBrain();
  // Half the answer shows, then the stream breaks: the preview goes and nothing is saved for it.
  await expect(answers(page)).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Ask" })).toBeEnabled();
  await expect(page.getByTestId("thinking-steps")).toHaveCount(0);
  expect(await shown(page)).toEqual([["user", "Will it break?"]]);
  await page.reload();
  await expect.poll(() => shown(page)).toEqual([["user", "Will it break?"]]);
});

test("a rate limit shows one toast with the server's text and is not asked again", async ({ page }) => {
  await newConversation(page);
  await harness.standIn.brain({ status: 429, body: { details: { message: "Ten questions a minute" } } });
  const since = Date.now();
  await ask(page, "Again?");
  const toast = page.getByTestId("toast");
  await expect(toast).toHaveCount(1);
  await expect(toast).toContainText("Rate Limit Exceeded");
  await expect(toast).toContainText("Ten questions a minute");
  await expect(page.getByRole("button", { name: "Ask" })).toBeEnabled();
  await expect.poll(() => shown(page)).toEqual([["user", "Again?"]]);
  expect(await brainRequests(since)).toHaveLength(1);
});

test("an expired session is renewed once and the question answered", async ({ page }) => {
  await newConversation(page);
  await harness.standIn.brain({ script: "text", text: "Still here." });
  await harness.standIn.expire("access");
  // The question's save is held back on the server, so the question to the assistant is the first to find the
  // session expired (held back, it is also stored after the answer: the order of the two is not the point here).
  await harness.standIn.hold({ operation: "SetAiMessage", times: 1 });
  const since = Date.now();
  await ask(page, "Are you there?");
  await expect.poll(async () => (await brainRequests(since)).map((e) => e.status)).toEqual([401, 200]);
  await harness.standIn.release("SetAiMessage");
  await expect.poll(async () => (await shown(page)).sort()).toEqual([["ai", "Still here."], ["user", "Are you there?"]]);
  const renewals = (await harness.standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "RefreshToken");
  expect(renewals).toHaveLength(1);
});
