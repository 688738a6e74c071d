import type { Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import { handled } from "../support/settle.ts";

const ACCENTS: Record<string, [string, string]> = {
  overview: ["#05D677", "#04995f"],
  tasks: ["#FFB400", "#CC9100"],
  docs: ["#0fc8ef", "#0894b0"],
  files: ["#ff4570", "#cc1a45"],
  meets: ["#0fc8ef", "#0894b0"],
  askai: ["#b78cff", "#7c5cdb"],
  chats: ["#05D677", "#04995f"],
};

class Frame {
  constructor(readonly page: Page) {}
  rail = (key: string) => this.page.getByTestId(`rail-${key}`);
  get panel() {
    return this.page.getByTestId("secondary-panel");
  }
  get title() {
    return this.page.getByTestId("panel-title");
  }
  get hint() {
    return this.page.getByTestId("panel-preview-hint");
  }
  get drawer() {
    return this.page.getByTestId("slidebar");
  }
  get main() {
    return this.page.getByTestId("mainscreen");
  }
  async open(path = "/overview") {
    await this.page.goto(path);
    await expect(this.page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
  }
  async width(locator = this.panel) {
    return locator.evaluate((el) => Math.round(el.getBoundingClientRect().width));
  }
  async center(key: string) {
    const box = (await this.rail(key).boundingBox())!;
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }
  /** Drags from the middle of `handle` to the page x `toX`. */
  async drag(handle: string, toX: number) {
    const box = (await this.page.getByTestId(handle).boundingBox())!;
    const y = box.y + box.height / 2;
    await this.page.mouse.move(box.x + box.width / 2, y);
    await this.page.mouse.down();
    await this.page.mouse.move(toX, y, { steps: 8 });
    await this.page.mouse.up();
  }
  store<T>(fn: string, ...args: unknown[]) {
    return this.page.evaluate(
      ([fn, args]) => {
        const { store } = (window as any).__frame;
        return store.getState()[fn as string](...(args as unknown[])) as T;
      },
      [fn, args] as const,
    );
  }
}

test.beforeEach(async ({ context, standIn }) => {
  await standIn.signIn(context);
});

const PAGE_MARKS: Record<string, string | undefined> = {
  home: '[data-testid="home-greeting"]',
  chat: '[data-testid="chat-page"], [data-testid="chat-page-empty"]',
  meets: '[data-testid="meets-page"]',
  files: '[data-testid="files-page"]',
  docs: '[data-testid="docs-page"]',
  tasks: '[data-testid="tasks-page"]',
};

test("each rail key switches the section, its page and its accent", async ({ page }) => {
  // Seven sections, each loading its own page and data: a loaded machine needs more than one page's time.
  test.setTimeout(90_000);
  const frame = new Frame(page);
  await frame.open("/overview/tasks");
  const sections: [string, RegExp, string, string][] = [
    ["docs", /\/overview\/docs$/, "docs", "Docs"],
    ["files", /\/overview\/files$/, "files", "Files"],
    ["meets", /\/overview\/meets$/, "meets", "Meets"],
    ["tasks", /\/overview\/tasks$/, "tasks", "Tasks"],
    ["overview", /\/overview\/$/, "home", "Home"],
    ["chats", /\/chats(\/[^?]+)?\?type=all$|\/chats(\/[^?]+)?$/, "chat", "Chats"],
  ];
  for (const [key, url, pageKey, title] of sections) {
    await frame.rail(key).click();
    await expect(page).toHaveURL(url);
    await expect(frame.rail(key)).toHaveAttribute("data-active", "true");
    await expect(frame.rail(key)).toHaveAttribute("data-accent-from", ACCENTS[key][0]);
    await expect(frame.rail(key)).toHaveAttribute("data-accent-to", ACCENTS[key][1]);
    await expect(page.locator("[data-testid^=rail-][data-active]")).toHaveCount(1);
    await expect(frame.main).toHaveAttribute("data-page", pageKey);
    // A section whose page has landed shows it; the others keep their loader.
    const shown = PAGE_MARKS[pageKey] ? page.getByTestId(`loader-${pageKey}`).or(page.locator(PAGE_MARKS[pageKey]!)) : page.getByTestId(`loader-${pageKey}`);
    await expect(shown.first()).toBeVisible();
    await expect(frame.title).toHaveText(title);
  }
  // The icon itself takes the accent gradient.
  const stop = await frame.rail("chats").locator("linearGradient stop").first().evaluate((el) => getComputedStyle(el).stopColor);
  expect(stop).toBe("rgb(5, 214, 119)");

  await frame.rail("askai").click();
  await expect(frame.rail("askai")).toHaveAttribute("data-active", "true");
  await expect(frame.rail("askai")).toHaveAttribute("data-accent-from", ACCENTS.askai[0]);
  await expect(frame.title).toHaveText("Ask AI");
  await expect(page.getByTestId("panel-lists")).toHaveAttribute("data-list", "chat");
});

test("Ask AI without an unused AI conversation creates one and opens it; a second click reuses it", async ({ page, standIn }) => {
  const frame = new Frame(page);
  await frame.open("/overview/tasks");
  // The chat list takes the kind out of the address once it has read it: every address shown is kept.
  const seen: string[] = [];
  page.on("framenavigated", (f) => {
    if (f === page.mainFrame()) seen.push(f.url());
  });
  const aiAddress = (id = "[0-9a-f]{24}") => new RegExp(`/chats/(${id})\\?type=ai$`);
  const before = (await standIn.records("ConversationAi")).map((c) => c.id);
  await frame.rail("askai").click();
  await expect.poll(() => seen.find((u) => aiAddress().test(u)), { timeout: 15_000 }).toBeTruthy();
  const opened = aiAddress().exec(seen.find((u) => aiAddress().test(u))!)![1]!;
  expect(before).not.toContain(opened);
  expect((await standIn.records("ConversationAi")).map((c) => c.id)).toContain(opened);
  await expect(page).toHaveURL(new RegExp(`/chats/${opened}(\\?type=ai)?$`));
  await expect(frame.rail("askai")).toHaveAttribute("data-active", "true");

  // The next page is the route's section again.
  await frame.rail("tasks").click();
  await expect(page).toHaveURL(/\/overview\/tasks$/);
  await expect(frame.rail("tasks")).toHaveAttribute("data-active", "true");
  await expect(page.locator("[data-testid^=rail-][data-active]")).toHaveCount(1);

  seen.length = 0;
  await frame.rail("askai").click();
  await expect.poll(() => seen.some((u) => aiAddress(opened).test(u))).toBe(true);
  await expect(page).toHaveURL(new RegExp(`/chats/${opened}(\\?type=ai)?$`));
  expect(await standIn.records("ConversationAi")).toHaveLength(before.length + 1);
});

test("the rail and the page's card have 12 px corners, the card at its top only", async ({ page }) => {
  const frame = new Frame(page);
  await frame.open("/overview");
  const corners = (testId: string) =>
    page.getByTestId(testId).evaluate((el) => {
      const s = getComputedStyle(el);
      return [s.borderTopLeftRadius, s.borderTopRightRadius, s.borderBottomRightRadius, s.borderBottomLeftRadius];
    });
  expect(await corners("rail")).toEqual(["12px", "12px", "12px", "12px"]);
  expect(await corners("frame-card")).toEqual(["12px", "12px", "0px", "0px"]);
});

test("hovering the rail 150 ms previews a section's panel; leaving restores the route's", async ({ page }) => {
  const frame = new Frame(page);
  await page.clock.install();
  await frame.open("/overview/tasks");
  await expect(frame.title).toHaveText("Tasks");
  const away = { x: 900, y: 400 };
  // The page's clock stands still from here: the hover's wait is measured in the page's own time.
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));

  // 149 ms is not enough, and leaving drops the hover for good.
  let at = await frame.center("files");
  await page.mouse.move(at.x, at.y);
  await page.clock.runFor(149);
  await handled(page);
  await expect(frame.hint).toHaveCount(0);
  await page.mouse.move(away.x, away.y);
  await page.clock.runFor(1000);
  await handled(page);
  await expect(frame.hint).toHaveCount(0);
  await expect(frame.title).toHaveText("Tasks");

  // 150 ms is.
  await page.mouse.move(at.x, at.y);
  await page.clock.runFor(149);
  await handled(page);
  await expect(frame.hint).toHaveCount(0);
  await page.clock.runFor(1);
  await page.clock.resume();
  await expect(frame.hint).toHaveText("Preview");
  await expect(frame.title).toHaveText("Files");
  await expect(page.locator("[data-slot=spaces-tree]")).toHaveAttribute("data-category", "files");
  await expect(frame.rail("files")).toHaveAttribute("data-previewed", "true");
  await expect(frame.rail("tasks")).toHaveAttribute("data-active", "true");
  await expect(page).toHaveURL(/\/overview\/tasks$/);

  // An open preview switches at once.
  at = await frame.center("chats");
  await page.mouse.move(at.x, at.y);
  await expect(frame.title).toHaveText("Chats", { timeout: 100 });
  await expect(page.getByTestId("panel-lists")).toHaveAttribute("data-list", "chat");
  await expect(page.locator("[data-slot=chat-list]")).toHaveAttribute("data-mode", "people");

  // Straight across into the panel keeps it; out of the sidebar restores the route's section.
  const panel = (await frame.panel.boundingBox())!;
  await page.mouse.move(panel.x + 40, at.y, { steps: 4 });
  await expect(frame.title).toHaveText("Chats");
  await page.mouse.move(away.x, away.y, { steps: 4 });
  await expect(frame.hint).toHaveCount(0);
  await expect(frame.title).toHaveText("Tasks");
  await expect(page.getByTestId("panel-lists")).toHaveAttribute("data-list", "spaces");
});

test("unpinned, the panel floats over the page only while the pointer is on the sidebar", async ({ page }) => {
  const frame = new Frame(page);
  await frame.open("/overview/docs");
  await page.getByTestId("sidebar-pin").click();
  await expect(frame.panel).toHaveAttribute("data-floating", "true");
  await page.mouse.move(1200, 400, { steps: 6 });
  await expect(frame.panel).toHaveCSS("opacity", "0");
  const at = await frame.center("docs");
  await page.mouse.move(at.x, at.y);
  await expect(frame.panel).toHaveCSS("opacity", "1");
  await page.mouse.move(1200, 400, { steps: 6 });
  await expect(frame.panel).toHaveCSS("opacity", "0");
});

test("the panel and the drawer resize within their bounds, and the widths survive a reload", async ({ page }) => {
  // The tasks page, the drawer's calendar and a reload: a loaded machine needs more than one page's time.
  test.setTimeout(90_000);
  const frame = new Frame(page);
  await frame.open("/overview/tasks");
  expect(await frame.width()).toBe(260);
  const left = (await frame.panel.boundingBox())!.x;

  await frame.drag("sidebar-resize-handle", left + 150);
  await expect.poll(() => frame.width()).toBe(220);
  expect(await page.evaluate(() => localStorage.getItem("sidebar-width"))).toBe("220");
  await frame.drag("sidebar-resize-handle", left + 900);
  await expect.poll(() => frame.width()).toBe(400);
  await frame.drag("sidebar-resize-handle", left + 330);
  await expect.poll(() => frame.width()).toBe(330);

  await page.getByTestId("topbar-calendar").click();
  await expect(frame.drawer).toHaveAttribute("data-open", "true");
  await expect.poll(() => frame.width(frame.drawer)).toBe(440);
  const right = (await frame.drawer.boundingBox())!;
  const edge = right.x + right.width;
  await frame.drag("slidebar-resize-handle", edge - 200);
  await expect.poll(() => frame.width(frame.drawer)).toBe(350);
  await frame.drag("slidebar-resize-handle", 100);
  await expect.poll(() => frame.width(frame.drawer)).toBe(600);
  await frame.drag("slidebar-resize-handle", edge - 480);
  await expect.poll(() => frame.width(frame.drawer)).toBe(480);
  expect(await page.evaluate(() => localStorage.getItem("slidebar-width"))).toBe("480");

  await page.reload();
  await expect(page.getByTestId("frame")).toBeVisible();
  await expect.poll(() => frame.width()).toBe(330);
  // The drawer itself stays closed after a reload; its width is kept.
  await expect(frame.drawer).toHaveAttribute("data-open", "false");
  await page.getByTestId("topbar-calendar").click();
  await expect.poll(() => frame.width(frame.drawer)).toBe(480);
  await page.getByTestId("topbar-calendar").click();
  await expect.poll(() => frame.width(frame.drawer)).toBe(0);
});

test("the drawer opens above a dialog, which stays open while the drawer is used", async ({ page }) => {
  const frame = new Frame(page);
  await frame.open("/overview/tasks");
  await page.evaluate(() => (window as any).__frame.openKitDialog());
  const dialog = page.locator('[role="dialog"][data-state="open"]');
  await expect(dialog).toBeVisible();

  await frame.store("setChat", "quick-chat-1");
  await expect(frame.drawer).toHaveAttribute("data-open", "true");
  await expect(frame.drawer).toHaveAttribute("data-raised", "true");
  await expect(page.getByTestId("drawer-chat")).toHaveAttribute("data-chat-id", "quick-chat-1");
  await expect.poll(() => frame.width(frame.drawer)).toBe(440);

  // The drawer is what the pointer hits, not the dialog's overlay.
  const box = (await frame.drawer.boundingBox())!;
  const hit = await page.evaluate(
    ([x, y]) => !!document.elementFromPoint(x, y)?.closest('[data-testid="slidebar"]'),
    [box.x + box.width / 2, box.y + box.height - 30],
  );
  expect(hit).toBe(true);

  await page.mouse.click(box.x + box.width / 2, box.y + box.height - 30);
  await page.keyboard.type("typed");
  await frame.drag("slidebar-resize-handle", box.x - 60);
  await expect.poll(() => frame.width(frame.drawer)).toBe(500);
  await expect(dialog).toBeVisible();

  await frame.store("setChat");
  await expect(frame.drawer).toHaveAttribute("data-open", "false");
  // The quick chat slides out with its content before it unmounts.
  await expect(page.getByTestId("drawer-chat")).toHaveCount(0);
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
  await expect(frame.drawer).not.toHaveAttribute("data-raised", "true");
});

test("on the chats page a quick chat does not open the drawer; on profile there is no panel", async ({ page, standIn }) => {
  const frame = new Frame(page);
  await page.clock.install();
  await frame.open(`/chats/${standIn.seedInfo.privat}`);
  await expect(frame.main).toHaveAttribute("data-page", "chat");
  await frame.store("setChat", standIn.seedInfo.privat);
  await handled(page);
  await expect(frame.drawer).toHaveAttribute("data-open", "false");
  await expect(page.getByTestId("drawer-chat")).toHaveCount(0);

  await frame.open("/overview/profile");
  await expect(page.getByTestId("sidebar")).toBeVisible();
  await expect(frame.panel).toHaveCount(0);
  // Unpinned, not even the floating panel comes when the pointer is on the rail.
  await page.getByTestId("sidebar-pin").click();
  await expect(page.getByTestId("sidebar")).toHaveAttribute("data-pinned", "false");
  // The page's clock runs past the hover's wait, then the page has handled all it was given.
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  const at = await frame.center("tasks");
  await page.mouse.move(at.x, at.y);
  await page.clock.runFor(1000);
  await handled(page);
  await expect(frame.panel).toHaveCount(0);
});

// The files page and the editor show the failure view when their data fail to load; the story
// page runs the workspace's files query the same way, against the stand-in.
for (const [name, fault] of [
  ["an answer with an error", { message: "files are unavailable" }],
  ["a server failure", { status: 503 }],
] as const) {
  test(`the failure view shows for a page whose query fails: ${name}`, async ({ page, standIn }) => {
    // Fails until cleared: the start-up prefetch asks for the files too.
    await standIn.fail("getFiles", { ...fault, times: 1000 });
    await page.goto("/__story?drawings=off&failure=on");
    const view = page.getByTestId("failure-view");
    await expect(view).toBeVisible({ timeout: 15_000 });
    await expect(view.getByText("Oops! Something went wrong.", { exact: true })).toBeVisible();
    await expect(
      view.getByText("Please try again in a few moments. If the problem persists, please contact our support team.", { exact: true }),
    ).toBeVisible();
    // The picture is really served and is a picture: at its 250 px width it stands well above the text.
    await expect.poll(() => view.locator("img").evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBeGreaterThanOrEqual(250);
    expect((await view.locator("img").boundingBox())!.height).toBeGreaterThan(100);
    expect(await page.getByTestId("story-files").count()).toBe(0);

    await standIn.clearFails();
    await view.getByRole("button", { name: "Try again" }).click();
    // The demo team's files, whatever their number, arrive once the query succeeds.
    await expect(page.getByTestId("story-files")).toHaveText(/^[1-9]\d* files$/);
    await expect(view).toHaveCount(0);
  });
}

test.describe("benchmark", () => {
  // Navigation start to the frame's first paint, in page time.
  const measure = () => {
    (window as any).__framePaint = null;
    const check = () => {
      if ((window as any).__framePaint !== null || !document.querySelector('[data-testid="frame"]')) return;
      (window as any).__framePaint = -1;
      requestAnimationFrame(() => requestAnimationFrame(() => ((window as any).__framePaint = performance.now())));
    };
    new MutationObserver(check).observe(document, { childList: true, subtree: true });
  };
  const median = (xs: number[]) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  };
  const paintTime = async (page: Page) => {
    await page.waitForFunction(() => ((window as any).__framePaint ?? -1) > 0, undefined, { timeout: 20_000 });
    return page.evaluate(() => (window as any).__framePaint as number);
  };

  test("navigation to the frame's first paint, cold and warm", async ({ browser, standIn }) => {
    test.setTimeout(120_000);
    const RUNS = 5;
    const cold: number[] = [];
    const warm: number[] = [];
    for (let i = 0; i < RUNS; i++) {
      const context = await browser.newContext({ baseURL: standIn.baseURL });
      await standIn.signIn(context);
      await context.addInitScript(measure);
      const page = await context.newPage();
      await page.goto("/overview");
      cold.push(await paintTime(page));
      // Same context: HTTP cache and the persisted GraphQL cache are warm.
      await page.goto("/overview/tasks");
      warm.push(await paintTime(page));
      await context.close();
    }
    const line = `frame first paint (ms): cold median ${median(cold).toFixed(0)} [${cold.map((x) => x.toFixed(0)).join(", ")}]; warm median ${median(warm).toFixed(0)} [${warm.map((x) => x.toFixed(0)).join(", ")}]`;
    console.log(line);
    test.info().annotations.push({ type: "benchmark", description: line });
    expect(cold.every((x) => x > 0) && warm.every((x) => x > 0)).toBe(true);
  });
});
