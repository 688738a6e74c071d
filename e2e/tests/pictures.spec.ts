import type { Locator, Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

// The meeting room reads the camera and microphone as it opens: Chromium's fake ones stand in.
test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({ ...launchOptions, args: [...(launchOptions.args ?? []), "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] }),
});

const IPHONE_UA =
  "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1";

/** What went wrong while the page loaded: failed answers, console errors and uncaught errors. */
function watch(page: Page): string[] {
  const problems: string[] = [];
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`${r.status()} ${r.url()}`);
  });
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  return problems;
}

/** Every picture of our own origin that the page names: images, icon links and CSS backgrounds. */
function picturesNamed(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const urls = new Set<string>();
    for (const img of Array.from(document.images)) urls.add(img.currentSrc || img.src);
    for (const link of Array.from(document.querySelectorAll<HTMLLinkElement>('link[rel~="icon"], link[rel="apple-touch-icon"], link[rel="mask-icon"]'))) {
      urls.add(link.href);
    }
    for (const el of Array.from(document.querySelectorAll<HTMLElement>("*"))) {
      for (const m of getComputedStyle(el).backgroundImage.matchAll(/url\("?([^")]+)"?\)/g)) urls.add(new URL(m[1], location.href).href);
    }
    return [...urls].filter((u) => u.startsWith(location.origin));
  });
}

/** Waits until every image of the page has finished, then checks that each picture it names is served as an image. */
async function expectPicturesServed(page: Page, problems: string[], atLeast: string[] = []) {
  // A busy machine can show an image as complete a moment before it has its size: wait until every one draws.
  await expect
    .poll(
      () =>
        page.evaluate(() =>
          Array.from(document.images)
            .filter((img) => !img.complete || img.naturalWidth === 0)
            .map((img) => img.src),
        ),
      { message: "images that did not draw" },
    )
    .toEqual([]);
  const named = await picturesNamed(page);
  for (const path of atLeast) expect(named.map((u) => new URL(u).pathname), `the page names ${path}`).toContain(path);
  for (const url of named) {
    const res = await page.request.get(url);
    expect(res.status(), url).toBe(200);
    expect(res.headers()["content-type"], url).toMatch(/^image\//);
  }
  expect(problems).toEqual([]);
}

type SignedOut = { path: string; ready: (page: Page) => Locator; pictures: string[] };

const SIGNED_OUT: Array<SignedOut & { name: string }> = [
  {
    name: "sign-in",
    path: "/signin",
    ready: (p) => p.getByRole("heading", { name: "Sign in to your account" }),
    pictures: ["/images/background/Tessarune21x.png", "/images/basicqv/Petals.png"],
  },
  {
    name: "registration",
    path: "/signup/user/",
    ready: (p) => p.getByRole("heading", { name: "Create a new account" }),
    pictures: ["/images/background/Tessarune21x.png", "/images/basicqv/Petals.png"],
  },
  {
    name: "code entry",
    path: "/signup/finish?email=new%40tessarune.test",
    ready: (p) => p.getByRole("heading", { name: "Check your email" }),
    pictures: ["/images/background/Tessarune21x.png", "/images/complex/CheckEmail.svg"],
  },
  {
    name: "verification without a token",
    path: "/signup/verify",
    ready: (p) => p.getByRole("heading", { name: "Invalid verification link" }),
    pictures: ["/images/complex/PasswordRecovery.svg"],
  },
  {
    name: "password reset request",
    path: "/signup/forgot",
    ready: (p) => p.getByRole("heading", { name: "Reset Password" }),
    pictures: ["/images/complex/PasswordRecovery.svg"],
  },
  {
    name: "new password",
    path: "/signup/recover?email=demo%40tessarune.test&token=t",
    ready: (p) => p.getByRole("heading", { name: "Set New Password" }),
    pictures: ["/images/complex/PasswordRecovery.svg"],
  },
  {
    name: "hand-off on a desktop",
    path: "/redirect",
    ready: (p) => p.getByRole("heading", { name: "Sign in to your account" }),
    pictures: ["/images/basicqv/Petals.png"],
  },
];

test.describe("pictures of the signed-out pages", () => {
  test.describe.configure({ mode: "parallel" });

  test.beforeEach(async ({ page }) => {
    // Wide enough for the left panel.
    await page.setViewportSize({ width: 1280, height: 800 });
  });

  for (const { name, path, ready, pictures } of SIGNED_OUT) {
    test(`${name} loads every picture and reports no error`, async ({ page }) => {
      const problems = watch(page);
      await page.goto(path);
      await expect(ready(page)).toBeVisible();
      await expectPicturesServed(page, problems, pictures);
    });
  }

  test("the invitation page loads the team picture", async ({ page, standIn }) => {
    const problems = watch(page);
    await page.goto(`/signup/invite/${standIn.seedInfo.spaces.engineering}`);
    await expect(page.getByRole("heading", { name: /^Sign in to join/ })).toBeVisible();
    await expectPicturesServed(page, problems, ["/images/collages/Team.png", "/images/background/Tessarune21x.png"]);
  });

  test("the hand-off page on a phone shows its picture", async ({ browser, standIn }) => {
    const context = await browser.newContext({ userAgent: IPHONE_UA, baseURL: standIn.baseURL });
    const page = await context.newPage();
    const problems = watch(page);
    // Keep the page from leaving for the store while it is checked.
    await page.addInitScript(() => Object.defineProperty(document, "hidden", { get: () => true }));
    await page.goto("/redirect");
    await expect(page.getByRole("heading", { name: "Open Tessarune" })).toBeVisible();
    await expectPicturesServed(page, problems, ["/images/complex/PasswordRecovery.svg"]);
    await context.close();
  });
});

const UNKNOWN = "5eed00000000000000000999";

const BUILT: Array<{ name: string; path: (s: StandIn) => string; ready: string }> = [
  { name: "home", path: () => "/overview", ready: "frame" },
  { name: "tasks", path: () => "/overview/tasks", ready: "frame" },
  { name: "docs", path: () => "/overview/docs", ready: "frame" },
  { name: "files", path: () => "/overview/files", ready: "frame" },
  { name: "meetings", path: () => "/overview/meets", ready: "frame" },
  { name: "a space's tasks", path: (s) => `/${s.seedInfo.spaces.engineering}/tasks`, ready: "frame" },
  { name: "chats", path: () => "/chats", ready: "frame" },
  { name: "settings", path: () => "/overview/profile", ready: "frame" },
  { name: "meeting room", path: (s) => `/meetingroom/${s.seedInfo.meetingroom}`, ready: "meeting-room" },
  { name: "shared file", path: () => `/share/media/${UNKNOWN}`, ready: "share-media" },
  { name: "shared document", path: () => `/share/doc/${UNKNOWN}`, ready: "share-doc" },
  { name: "document editor", path: () => `/doceditor/${UNKNOWN}`, ready: "doc-editor" },
];

test.describe("pictures of the signed-in pages", () => {
  test.describe.configure({ mode: "parallel" });

  for (const { name, path, ready } of BUILT) {
    test(`${name} loads every picture and reports no error`, async ({ page, context, standIn }) => {
      await standIn.signIn(context);
      const problems = watch(page);
      await page.goto(path(standIn));
      await expect(page.getByTestId(ready)).toBeVisible({ timeout: 15_000 });
      await expectPicturesServed(page, problems);
    });
  }

  test("unread items switch the favicons to the unread set, and each of them is served", async ({ page, context, standIn }) => {
    await standIn.signIn(context);
    const problems = watch(page);
    await page.goto("/overview");
    await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
    await expect(page.locator("link#favicon")).toHaveAttribute("href", "/favicon2.ico");
    await expect(page.locator("link#favicon16")).toHaveAttribute("href", "/favicon2-16x16.png");
    await expect(page.locator("link#favicon32")).toHaveAttribute("href", "/favicon2-32x32.png");
    await expectPicturesServed(page, problems, ["/favicon2.ico", "/favicon2-16x16.png", "/favicon2-32x32.png"]);
  });
});
