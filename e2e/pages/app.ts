import type { Locator, Page, Request } from "@playwright/test";

/** Moments of the start-up, recorded in the page (performance.now() milliseconds). */
export type Timeline = {
  splashSeenAt: number | null;
  splashFadingAt: number | null;
  splashRemovedAt: number | null;
  dashboardAt: number | null;
  dashboardPaintedAt: number | null;
};

/** Records the splash and the dashboard as the page builds them; installed before any page script runs. */
function recordTimeline() {
  const tl: Timeline = { splashSeenAt: null, splashFadingAt: null, splashRemovedAt: null, dashboardAt: null, dashboardPaintedAt: null };
  (window as unknown as { __timeline: Timeline }).__timeline = tl;
  const check = () => {
    const t = performance.now();
    const splash = document.querySelector('[data-testid="splash"]');
    if (splash && tl.splashSeenAt === null) tl.splashSeenAt = t;
    if (splash?.getAttribute("data-state") === "fading" && tl.splashFadingAt === null) tl.splashFadingAt = t;
    if (!splash && tl.splashSeenAt !== null && tl.splashRemovedAt === null) tl.splashRemovedAt = t;
    if (document.querySelector('[data-testid="dashboard"]') && tl.dashboardAt === null) {
      tl.dashboardAt = t;
      // The frame after the one that holds the dashboard: it has been painted by then.
      requestAnimationFrame(() => requestAnimationFrame(() => (tl.dashboardPaintedAt = performance.now())));
    }
  };
  new MutationObserver(check).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["data-state"] });
}

export class AppPage {
  readonly splash: Locator;

  constructor(readonly page: Page) {
    this.splash = page.getByTestId("splash");
  }

  async recordStartUp() {
    await this.page.addInitScript(recordTimeline);
  }

  timeline(): Promise<Timeline> {
    return this.page.evaluate(() => (window as unknown as { __timeline: Timeline }).__timeline);
  }

  historyLength(): Promise<number> {
    return this.page.evaluate(() => history.length);
  }

  /** Counts the main frame's page loads (first load and reloads). */
  countLoads(): { readonly count: number } {
    const counter = { count: 0 };
    this.page.on("load", () => counter.count++);
    return counter;
  }

  /**
   * Serves the JavaScript chunks whose file name starts with `name` through `decide`, which may fail a request.
   * Returns the times at which the chunk was asked for.
   */
  async interceptChunk(name: string, decide: (attempt: number) => "fail" | "serve"): Promise<{ requests: number[] }> {
    const seen = { requests: [] as number[] };
    await this.page.route(new RegExp(`/assets/${name}-[^/]+\\.js$`), async (route) => {
      seen.requests.push(Date.now());
      if (decide(seen.requests.length) === "fail") await route.abort("failed");
      else await route.continue();
    });
    return seen;
  }
}

export class SigninPage {
  readonly root: Locator;

  constructor(readonly page: Page) {
    this.root = page.getByTestId("signin");
  }
}

export class WorkspacePage {
  readonly root: Locator;
  readonly title: Locator;
  readonly gettingStarted: Locator;

  constructor(readonly page: Page) {
    this.root = page.getByTestId("dashboard");
    this.title = this.root.getByRole("heading", { level: 1 });
    this.gettingStarted = page.getByTestId("getting-started");
  }
}

export class MeetingRoomPage {
  readonly root: Locator;
  /** The room's address, shown in the lobby. */
  readonly address: Locator;
  readonly joinButton: Locator;
  readonly guestName: Locator;
  readonly requestButton: Locator;
  readonly waitingRoom: Locator;
  readonly liveRoom: Locator;
  readonly tiles: Locator;
  readonly guestRequests: Locator;

  constructor(readonly page: Page) {
    this.root = page.getByTestId("meeting-room");
    this.address = page.getByTestId("meeting-address");
    this.joinButton = page.getByRole("button", { name: "Join meeting" });
    this.guestName = page.getByLabel("Your name");
    this.requestButton = page.getByRole("button", { name: "Request access" });
    this.waitingRoom = page.getByTestId("waiting-room");
    this.liveRoom = page.getByTestId("live-room");
    this.tiles = page.getByTestId("participant-tile");
    this.guestRequests = page.getByTestId("guest-request");
  }

  goto(room: string) {
    return this.page.goto(`/meetingroom/${room}`);
  }

  tileOf(attendeeId: string): Locator {
    return this.page.locator(`[data-testid="participant-tile"][data-attendee="${attendeeId}"]`);
  }

  /** Opens the settings menu of the live room's control bar. */
  async openSettings() {
    await this.liveRoom.getByRole("button", { name: "Meeting settings" }).click();
    return this.page.getByRole("menu");
  }
}

/** The failure view shown when a screen's code cannot be loaded. */
export class FailureView {
  readonly root: Locator;
  readonly button: Locator;

  constructor(readonly page: Page) {
    this.root = page.getByRole("alert").filter({ hasText: "Oops! Something went wrong." });
    this.button = this.root.getByRole("button", { name: "Try again" });
  }
}

export const isChunkRequest = (r: Request, name: string) => new RegExp(`/assets/${name}-[^/]+\\.js$`).test(r.url());
