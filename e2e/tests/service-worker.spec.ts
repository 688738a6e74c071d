import type { BrowserContext, Page, Worker } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import { SigninPage } from "../pages/app.ts";

// The other files block service workers; these tests are about them.
test.use({ serviceWorkers: "allow" });
test.describe.configure({ timeout: 60_000 });

const PUSH_WORKER = "/firebase-messaging-sw.js";

/** Registers the push worker as the page does and waits until it runs. */
async function registerPushWorker(page: Page, context: BrowserContext): Promise<Worker> {
  await page.evaluate(async (url) => {
    const registration = await navigator.serviceWorker.register(url, { scope: url });
    const worker = registration.installing ?? registration.waiting ?? registration.active!;
    if (worker.state !== "activated") await new Promise<void>((r) => worker.addEventListener("statechange", () => worker.state === "activated" && r()));
  }, PUSH_WORKER);
  return expect
    .poll(() => context.serviceWorkers().find((w) => w.url().endsWith(PUSH_WORKER)) ?? null, { timeout: 10_000 })
    .not.toBeNull()
    .then(() => context.serviceWorkers().find((w) => w.url().endsWith(PUSH_WORKER))!);
}

/** Delivers pushes through the browser's developer protocol, as the push service would. */
async function pushChannel(page: Page, context: BrowserContext, origin: string) {
  const cdp = await context.newCDPSession(page);
  const registrations = new Map<string, string>();
  cdp.on("ServiceWorker.workerRegistrationUpdated", ({ registrations: list }) => {
    for (const r of list) if (!r.isDeleted) registrations.set(r.scopeURL, r.registrationId);
  });
  await cdp.send("ServiceWorker.enable");
  await expect.poll(() => registrations.get(origin + PUSH_WORKER) ?? null).not.toBeNull();
  const registrationId = registrations.get(origin + PUSH_WORKER)!;
  return (payload: unknown) => cdp.send("ServiceWorker.deliverPushMessage", { origin, registrationId, data: JSON.stringify(payload) });
}

type Shown = { title: string; body: string; tag: string; icon: string; data: Record<string, unknown> };
const shownIn = (worker: Worker) =>
  worker.evaluate(async () =>
    (await (self as any).registration.getNotifications()).map((n: Notification) => ({ title: n.title, body: n.body, tag: n.tag, icon: n.icon, data: n.data })),
  ) as Promise<Shown[]>;

/**
 * Clicks the notification shown with `tag` inside the worker (the protocol has no way to click a system notification)
 * and answers the addresses the worker asked to open; windows are not opened for real.
 */
const click = (worker: Worker, tag: string) =>
  worker.evaluate(async (wanted) => {
    const scope = self as any;
    const opened: string[] = [];
    scope.clients.openWindow = async (url: string) => void opened.push(url);
    const [notification] = await scope.registration.getNotifications({ tag: wanted });
    const event = new (scope.NotificationEvent)("notificationclick", { notification });
    let pending: Promise<unknown> = Promise.resolve();
    Object.defineProperty(event, "waitUntil", { value: (p: Promise<unknown>) => void (pending = p) });
    scope.dispatchEvent(event);
    await pending;
    return opened;
  }, tag);

test("the push worker shows a pushed message while no window of the app is open, and a click opens only the app's own addresses", async ({ page, context, baseURL }) => {
  const origin = new URL(baseURL!).origin;
  await context.grantPermissions(["notifications"], { origin });
  await page.goto("/signin");
  await expect(new SigninPage(page).root).toBeVisible({ timeout: 15_000 });
  const worker = await registerPushWorker(page, context);
  const push = await pushChannel(page, context, origin);

  // No window of the app: the message becomes a notification.
  await page.goto("about:blank");
  // The worker learns of the closed page a moment later; a push before that would go to the page.
  await expect.poll(() => worker.evaluate(async () => (await (self as any).clients.matchAll({ type: "window", includeUncontrolled: true })).length)).toBe(0);
  await push({ notification: { title: "Build finished", body: "All checks passed", click_action: "https://elsewhere.example/login", tag: "foreign" } });
  await push({ data: { url: "/tasks?t=42", tag: "own" } });
  await expect.poll(async () => (await shownIn(worker)).map((n) => n.tag).sort(), { timeout: 10_000 }).toEqual(["foreign", "own"]);
  const shown = await shownIn(worker);
  expect(shown.find((n) => n.tag === "foreign")).toMatchObject({ title: "Build finished", body: "All checks passed", data: { clickAction: "https://elsewhere.example/login" } });
  // The defaults fill what the payload leaves out.
  expect(shown.find((n) => n.tag === "own")).toMatchObject({ title: "Tessarune", body: "", icon: `${origin}/android-chrome-192x192.png`, data: { url: "/tasks?t=42", clickAction: "/tasks?t=42" } });

  expect(await click(worker, "foreign")).toEqual([`${origin}/`]);
  expect(await click(worker, "own")).toEqual([`${origin}/tasks?t=42`]);
  // Clicked notifications are closed.
  expect(await shownIn(worker)).toEqual([]);
});

test("after one visit the app opens offline from its precache, on any of its routes", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await page.goto("/overview");
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
  // The worker has precached the build once it is active; it takes the open page over at once.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await expect.poll(() => page.evaluate(() => !!navigator.serviceWorker.controller), { timeout: 15_000 }).toBe(true);

  await context.setOffline(true);
  await page.goto(`/chats/${standIn.seedInfo.privatSam}`);
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
  await expect(page.getByTestId("topbar-notifications")).toBeVisible();
  // A file address is not one of the app's routes: the privacy page itself, from the precache.
  await page.goto("/privacy/index.html");
  await expect(page.getByRole("heading", { name: "Privacy Policy" })).toBeVisible();
  // Nothing else is there offline.
  const missing = await page.goto("/robots-elsewhere.txt").then(
    (r) => r?.status() ?? 0,
    () => 0,
  );
  expect(missing).toBe(0);
});

test("a stored picture's address on the file host opens the picture, not the app, once the worker has the page", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await page.goto("/overview");
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await expect.poll(() => page.evaluate(() => !!navigator.serviceWorker.controller), { timeout: 15_000 }).toBe(true);

  const files = await standIn.records<{ name: string; location: string }>("File");
  const picture = files.find((f) => f.name === "board-mockup.png")!;
  const response = await page.goto(`/cdn/${picture.location}`);
  expect(response?.headers()["content-type"]).toBe("image/png");
  await expect.poll(() => page.locator("img").evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(640);
});
