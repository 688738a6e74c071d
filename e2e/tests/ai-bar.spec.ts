import type { Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

// The AI bar on the dashboard, against the stand-in's scripted answers.

// Each test loads the dashboard and waits for a streamed answer: slow on a loaded machine.
test.describe.configure({ timeout: 90_000 });

const bar = (page: Page) => page.getByTestId("ai-bar");
const input = (page: Page) => bar(page).getByRole("textbox");
const bubble = (page: Page) => page.getByTestId("ai-bar-bubble");

async function open(page: Page, path: string) {
  await page.goto(path);
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
  await expect(bar(page)).toBeVisible();
}

async function ask(page: Page, question: string) {
  await page.keyboard.press("Control+k");
  await expect(input(page)).toBeFocused();
  await input(page).fill(question);
  await input(page).press("Enter");
}

/** Scripts the answer `text`, asks `question` on the home page and gives the finished answer's markdown. */
async function finishedAnswer(page: Page, standIn: StandIn, text: string, question: string) {
  await standIn.brain({ script: "text", text });
  await open(page, "/overview");
  await ask(page, question);
  await expect(bubble(page)).toHaveAttribute("data-state", "done", { timeout: 15_000 });
  return bubble(page).getByTestId("markdown");
}

const brainRequests = async (standIn: StandIn, since: number) =>
  (await standIn.log({ kind: "rest", since })).filter((e) => e.path === "/api/brain").map((e) => e.variables);

test.beforeEach(async ({ context, standIn }) => {
  await standIn.signIn(context);
});

test("Ctrl-K opens the bar from three sections with that section's scope; on the chats pages there is no bar", async ({ page, standIn }) => {
  // Four page loads.
  test.setTimeout(120_000);
  const { engineering } = standIn.seedInfo.spaces;
  const sections = [
    ["/overview", "workspace", "Ask anything about your workspace", "Workspace · All spaces"],
    [`/${engineering}/tasks`, "tasks", "Ask about your tasks", "Tasks · Engineering"],
    [`/${engineering}/files`, "files", "Ask about your files", "Files · Engineering"],
  ] as const;
  for (const [path, section, placeholder, chip] of sections) {
    await open(page, path);
    await expect(bar(page)).toHaveAttribute("data-expanded", "false");
    // From the page itself, not from a field.
    await page.getByTestId("topbar").click({ position: { x: 600, y: 5 } });
    await page.keyboard.press("Control+k");
    await expect(input(page)).toBeFocused();
    await expect(bar(page)).toHaveAttribute("data-expanded", "true");
    await expect(bar(page)).toHaveAttribute("data-section", section);
    await expect(input(page)).toHaveAttribute("placeholder", placeholder);
    await expect(page.getByTestId("ai-bar-target-chip")).toHaveText(chip);
    await expect(page.getByTestId("ai-bar-action").first()).toBeVisible();
    // Escape closes it again.
    await input(page).press("Escape");
    await expect(bar(page)).toHaveAttribute("data-expanded", "false");
    await expect(input(page)).not.toBeFocused();
  }

  await page.goto(`/chats/${standIn.seedInfo.aiConversation}`);
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
  await page.keyboard.press("Control+k");
  await expect(bar(page)).toHaveCount(0);
});

test("an answer about a task links into the workspace: a doc link navigates in place, a task link opens its dialog, a script link is text", async ({ page, standIn }) => {
  const { engineering } = standIn.seedInfo.spaces;
  const task = (await standIn.records<{ id: string; name: string; project: string }>("Task")).find((t) => t.project === engineering)!;
  const doc = (await standIn.records<{ id: string; title: string; project: string }>("Wall")).find((d) => d.project === engineering)!;
  await standIn.brain({
    script: "text",
    text: `**${task.name}** is late. Read [the plan](/${engineering}/docs/d/${doc.id}), open [the task](?t=${task.id}), see [the site](https://example.com/x) or [this](javascript:alert(1)).`,
  });
  await open(page, `/${engineering}/tasks`);
  const since = Date.now();
  await ask(page, `What is the state of ${task.name}?`);

  await expect(bubble(page)).toHaveAttribute("data-state", "done", { timeout: 15_000 });
  await expect(bubble(page).getByTestId("ai-bar-question")).toHaveText(`What is the state of ${task.name}?`);
  const answer = bubble(page).getByTestId("markdown");
  await expect(answer).toContainText(`${task.name} is late.`);
  await expect(answer.getByTestId("link-as-text")).toHaveText("this");
  await expect(answer.locator("a")).toHaveCount(3);
  await expect(answer.locator('a[data-link="external"]')).toHaveAttribute("rel", /noopener/);
  const asked = await brainRequests(standIn, since);
  expect(asked).toEqual([expect.objectContaining({ message: `What is the state of ${task.name}?`, spaceId: engineering, category: "tasks" })]);

  // The doc link stays in this page: the address changes without a reload, and the bubble is still there.
  await page.evaluate(() => ((window as unknown as { __sameDocument: boolean }).__sameDocument = true));
  await answer.getByRole("link", { name: "the plan" }).click();
  await expect(page).toHaveURL(new RegExp(`/${engineering}/docs/d/${doc.id}$`));
  expect(await page.evaluate(() => (window as unknown as { __sameDocument?: boolean }).__sameDocument)).toBe(true);
  await expect(bubble(page)).toBeVisible();

  await answer.getByRole("link", { name: "the task" }).click();
  await expect
    .poll(() => page.evaluate(() => (window as unknown as { __frame: { store: { getState(): { modal?: unknown } } } }).__frame.store.getState().modal))
    .toEqual({ type: "task", file: { id: task.id } });
});

test("an answer that breaks off shows the failure and keeps the text that arrived", async ({ page, standIn }) => {
  await standIn.brain({
    parts: [
      { send: 'loading: Searching your workspace\n' },
      { send: 'data: "The first half "\ndata: "of the answer"\n' },
      // Held until the text is shown; then the connection drops.
      { hold: true },
      { fail: true },
    ],
  });
  await open(page, "/overview");
  await ask(page, "Will it break?");
  await expect(bubble(page).getByTestId("markdown")).toHaveText("The first half of the answer");
  expect(await standIn.releaseBrain()).toMatchObject({ released: 1 });
  await expect(bubble(page)).toHaveAttribute("data-state", "failed", { timeout: 15_000 });
  await expect(bubble(page).getByTestId("markdown")).toHaveText("The first half of the answer");
  await expect(bubble(page).getByRole("alert")).toHaveText("The answer broke off. What arrived is kept above; ask again to get the rest.");
  // The question stays saved; no answer is.
  const saved = (await standIn.records<{ type: string; body: string }>("MessageAI")).filter((m) => m.body.includes("first half") || m.body === "Will it break?");
  expect(saved.map((m) => m.type)).toEqual(["user"]);
});

test("an answer's inline code, code block and image have their own corner radii", async ({ page, standIn }) => {
  const answer = await finishedAnswer(page, standIn, "Run `make` first.\n\n```\nmake all\n```\n\n![logo](/android-chrome-192x192.png)", "How do I build it?");
  const radius = (selector: string) => answer.locator(selector).first().evaluate((el) => getComputedStyle(el).borderTopLeftRadius);
  await expect(answer.locator("img").first()).toBeVisible();
  expect({ code: await radius(":not(pre) > code"), block: await radius("pre"), image: await radius('[data-testid="ai-image"]') }).toEqual({
    code: "6px",
    block: "12px",
    image: "8px",
  });
});

test("an answer's heading has only the answer's own margins, and a single line break shows as two lines", async ({ page, standIn }) => {
  const answer = await finishedAnswer(page, standIn, "Intro.\n\n## The plan\n\nFirst line\nsecond line", "What is the plan?");
  const heading = answer.locator("h2");
  await expect(heading).toHaveText("The plan");
  const margins = await heading.evaluate((el) => {
    const s = getComputedStyle(el);
    return [s.marginTop, s.marginRight, s.marginBottom, s.marginLeft];
  });
  expect(margins).toEqual(["28px", "0px", "10px", "0px"]);
  const lines = answer.locator("p").filter({ hasText: "First line" });
  await expect(lines.locator("br")).toHaveCount(1);
  // Each text of the paragraph sits on a line of its own.
  const tops = await lines.evaluate((p) =>
    [...p.childNodes]
      .filter((n) => n.nodeType === Node.TEXT_NODE && n.textContent!.trim())
      .map((n) => {
        const range = document.createRange();
        range.selectNodeContents(n);
        return Math.round(range.getBoundingClientRect().top);
      }),
  );
  expect(tops).toHaveLength(2);
  expect(tops[1]).toBeGreaterThan(tops[0]);
});

test("unscripted, the assistant answers from the asker's workspace with links that open the items", async ({ page, standIn }) => {
  const { engineering } = standIn.seedInfo.spaces;
  const doc = (await standIn.records<{ id: string; title: string }>("Wall")).find((d) => d.title === "Release checklist")!;
  const task = (await standIn.records<{ id: string; name: string }>("Task")).find((t) => t.name === "Triage the crash reports")!;
  await open(page, "/overview");
  await ask(page, "Where are the release checklist and the crash reports?");
  await expect(bubble(page)).toHaveAttribute("data-state", "done", { timeout: 15_000 });
  const answer = bubble(page).getByTestId("markdown");
  await expect(answer).toContainText("Here is what I found in your workspace");
  await answer.getByRole("link", { name: "Release checklist" }).click();
  await expect(page).toHaveURL(new RegExp(`/${engineering}/docs/d/${doc.id}$`));
  await answer.getByRole("link", { name: "Triage the crash reports" }).click();
  await expect
    .poll(() => page.evaluate(() => (window as unknown as { __frame: { store: { getState(): { modal?: unknown } } } }).__frame.store.getState().modal))
    .toEqual({ type: "task", file: { id: task.id } });
});

test("a bubble closed before its answer arrives loses nothing: the answer is saved and shows in the conversation", async ({ page, standIn }) => {
  await standIn.brain({ script: "text", text: "Saved although nobody watched.", hold: true });
  await open(page, "/overview");
  await ask(page, "Is anyone watching?");
  await expect(bubble(page)).toHaveAttribute("data-state", "streaming", { timeout: 15_000 });
  await expect.poll(() => standIn.brainHolding()).toBe(1);
  await bubble(page).getByRole("button", { name: "Close" }).click();
  await expect(bubble(page)).toHaveCount(0);
  await standIn.releaseBrain();

  const answerOf = async () => (await standIn.records<{ type: string; body: string; conversation: string }>("MessageAI")).find((m) => m.type === "ai" && m.body === "Saved although nobody watched.");
  await expect.poll(answerOf, { timeout: 15_000 }).toBeTruthy();
  await page.goto(`/chats/${(await answerOf())!.conversation}`);
  await expect(page.getByText("Saved although nobody watched.")).toBeVisible({ timeout: 15_000 });
});

test("an answer closes when another page is opened; the bar rides over a task dialog and stays below any other dialog's overlay", async ({ page, standIn }) => {
  const { engineering } = standIn.seedInfo.spaces;
  const task = (await standIn.records<{ id: string; project: string }>("Task")).find((t) => t.project === engineering)!;
  await standIn.brain({ script: "text", text: "All on track." });
  await open(page, `/${engineering}/tasks`);
  await ask(page, "How are we doing?");
  await expect(bubble(page)).toHaveAttribute("data-state", "done", { timeout: 15_000 });
  await page.getByTestId("rail-docs").click();
  await expect(page).toHaveURL(new RegExp(`/${engineering}/docs$`));
  await expect(bubble(page)).toHaveCount(0);

  // What the pointer meets at the middle of the bar: the bar itself, or something laid over it.
  const barOnTop = () =>
    page.evaluate(() => {
      const r = document.querySelector('[data-testid="ai-bar"]')!.getBoundingClientRect();
      return !!document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2)?.closest('[data-testid="ai-bar"]');
    });
  await page.getByTestId("create-button").click();
  await page.getByTestId("create-space").click();
  await expect(page.getByTestId("space-dialog")).toBeVisible();
  await expect(page.getByTestId("ai-bar-area")).toHaveAttribute("data-covered", "true");
  expect(await barOnTop()).toBe(false);
  await page.keyboard.press("Escape");
  await expect(page.getByTestId("space-dialog")).toHaveCount(0);

  await page.goto(`/${engineering}/tasks?t=${task.id}`);
  await expect(page.getByTestId("task-dialog")).toHaveAttribute("data-task", task.id, { timeout: 15_000 });
  await expect(page.getByTestId("ai-bar-area")).not.toHaveAttribute("data-covered", "true");
  await expect.poll(barOnTop).toBe(true);
});
