import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// The drawing needs a real canvas; here each image only says which total it was drawn for.
vi.mock("./badge-images", () => ({
  drawOverlay: (total: number) => ({ rgba: new Uint8ClampedArray([1, total, 0, 255]), width: 1, height: 1 }),
  drawTray: (total: number, icon: { width: number }) => ({ rgba: new Uint8ClampedArray([2, total, icon.width, 255]), width: 1, height: 1 }),
}));

type Args = Record<string, any>;
interface Call {
  cmd: string;
  args: Args;
}

/** The shell's side of the bridge: answers like the program does and keeps what each command left showing. */
class FakeShell {
  calls: Call[] = [];
  images = new Map<number, Uint8ClampedArray>();
  open = new Set<number>();
  next = 1;
  badge: number | undefined = undefined;
  overlay: number | null = null;
  trayIcon: number[] | null = null;
  tooltip = "Tessarune";
  fail = new Set<string>();
  hasTray = true;
  /** Like the program, each command takes effect as it arrives; its answer waits for the gate `hold` gives, if any. */
  hold: (call: Call) => Promise<void> | undefined = () => undefined;

  private resource(image?: Uint8ClampedArray): number {
    const rid = this.next++;
    this.open.add(rid);
    if (image) this.images.set(rid, image);
    return rid;
  }

  private answer({ cmd, args }: Call): unknown {
    if (this.fail.has(cmd)) throw `${cmd} failed`;
    switch (cmd) {
      case "window.set_badge_count":
        this.badge = args.count;
        return null;
      case "window.set_overlay_icon":
        this.overlay = args.icon === undefined ? null : this.images.get(args.icon)![1];
        return null;
      case "image.new":
        return this.resource(new Uint8ClampedArray(args.rgba));
      case "app.default_window_icon":
        return this.resource(new Uint8ClampedArray(32 * 32 * 4));
      case "image.size":
        return { width: 32, height: 32 };
      case "image.rgba":
        return new Uint8Array(this.images.get(args.rid)!);
      case "tray.get_by_id":
        return this.hasTray && args.id === "main-tray" ? this.resource() : null;
      case "tray.set_icon":
        this.trayIcon = [...this.images.get(args.icon)!];
        return null;
      case "tray.set_tooltip":
        this.tooltip = args.tooltip;
        return null;
      case "resources.close":
        this.open.delete(args.rid);
        return null;
    }
    throw `Command ${cmd} not found`;
  }

  client = {
    invoke: async (cmd: string, args: Args = {}) => {
      const call = { cmd, args };
      this.calls.push(call);
      const gate = this.hold(call);
      let value: unknown;
      let failure: unknown;
      let failed = false;
      try {
        value = this.answer(call);
      } catch (e) {
        failed = true;
        failure = e;
      }
      await gate;
      if (failed) throw failure;
      return value;
    },
    listen: async () => async () => undefined,
  };

  /** What the launcher, the overlay and the tray show: the total each was last set for. */
  showing() {
    return { badge: this.badge, overlay: this.overlay, tray: this.trayIcon?.[1] ?? null, tooltip: this.tooltip };
  }
}

const shows = (total: number) => ({
  badge: total > 0 ? total : undefined,
  overlay: total > 0 ? total : null,
  tray: total,
  tooltip: total > 0 ? `Tessarune — ${total} unread` : "Tessarune",
});

let shell: FakeShell;
let badge: typeof import("./set-app-badge");
// Each test's module keeps its focus listener on the one window: releasing its claim silences it.
const releases: (() => void)[] = [];
const claim = () => releases.push(badge.claimAppBadge());

beforeEach(async () => {
  vi.resetModules();
  shell = new FakeShell();
  (window as any).__TESSARUNE__ = shell.client;
  badge = await import("./set-app-badge");
});
afterEach(() => {
  for (const release of releases.splice(0)) release();
  delete (window as any).__TESSARUNE__;
});

describe("setAppBadge", () => {
  it.each([3, 120, 0])("%i: badge, overlay, tray icon and tooltip, every resource it was given freed", async (total) => {
    claim();
    await badge.setAppBadge(total);
    expect(shell.showing()).toEqual(shows(total));
    expect(shell.calls.find((c) => c.cmd === "window.set_badge_count")!.args).toEqual(total ? { count: total } : {});
    expect(shell.calls.find((c) => c.cmd === "image.size")).toBeDefined();
    expect(shell.open).toEqual(new Set());
  });

  it("a page that has not claimed the badge, or one outside the shell, makes no call and does not fail", async () => {
    await badge.setAppBadge(4);
    const release = badge.claimAppBadge();
    release();
    await badge.setAppBadge(5);
    expect(shell.calls).toEqual([]);
    // A second release of the same claim leaves another page's claim standing.
    claim();
    release();
    await badge.setAppBadge(6);
    expect(shell.showing()).toEqual(shows(6));
    shell.calls = [];
    delete (window as any).__TESSARUNE__;
    await expect(badge.setAppBadge(7)).resolves.toBeUndefined();
    expect(shell.calls).toEqual([]);
  });

  it("a failing step leaves the others to do their work; a program without the tray icon stops there", async () => {
    claim();
    shell.fail = new Set(["window.set_badge_count", "window.set_overlay_icon"]);
    await expect(badge.setAppBadge(2)).resolves.toBeUndefined();
    expect(shell.showing()).toMatchObject({ tray: 2, tooltip: "Tessarune — 2 unread" });
    shell.fail = new Set(["image.rgba"]);
    await badge.setAppBadge(7);
    expect(shell.showing()).toMatchObject({ tray: 2, tooltip: "Tessarune — 2 unread" });
    shell.fail.clear();
    shell.hasTray = false;
    shell.calls = [];
    await badge.setAppBadge(1);
    expect(shell.calls.map((c) => c.cmd)).not.toContain("app.default_window_icon");
    expect(shell.open).toEqual(new Set());
  });

  // Two calls in flight whose answers come back in either order: only the later total may stay.
  it.each<{ name: string; gate: (c: Call) => boolean }>([
    { name: "the earlier call's first answer comes back last", gate: (c) => c.cmd === "window.set_badge_count" && c.args.count === 5 },
    { name: "the earlier call is held in the middle of its tray work", gate: (c) => c.cmd === "image.rgba" && shell.calls.filter((x) => x.cmd === "image.rgba").length === 1 },
    { name: "the earlier call is held just before it sets the tray icon", gate: (c) => c.cmd === "image.new" && shell.calls.filter((x) => x.cmd === "image.new").length === 2 },
  ])("$name", async ({ gate }) => {
    claim();
    let open!: () => void;
    const held = new Promise<void>((resolve) => (open = resolve));
    shell.hold = (c) => (gate(c) ? held : undefined);
    const earlier = badge.setAppBadge(5);
    // Let the earlier call reach its gate before the later one starts.
    await vi.waitFor(() => expect(shell.calls.some(gate)).toBe(true));
    shell.hold = () => undefined;
    await badge.setAppBadge(0);
    expect(shell.showing()).toEqual(shows(0));
    const before = shell.calls.length;
    open();
    await earlier;
    expect(shell.calls.slice(before).map((c) => c.cmd).filter((cmd) => cmd !== "resources.close")).toEqual([]);
    expect(shell.showing()).toEqual(shows(0));
    expect(shell.open).toEqual(new Set());
  });

  it("coming back to the window repaints with the latest total, once per focus", async () => {
    claim();
    const add = vi.spyOn(window, "addEventListener");
    await badge.setAppBadge(3);
    await badge.setAppBadge(0);
    expect(add.mock.calls.filter(([type]) => type === "focus")).toHaveLength(1);
    // Something else (another program) sets the tray meanwhile; the focus puts the current total back.
    Object.assign(shell, { badge: 9, trayIcon: [2, 9], tooltip: "stale" });
    shell.calls = [];
    window.dispatchEvent(new Event("focus"));
    await vi.waitFor(() => expect(shell.calls.some((c) => c.cmd === "tray.set_tooltip")).toBe(true));
    expect(shell.showing()).toEqual(shows(0));
    expect(shell.calls.filter((c) => c.cmd === "window.set_badge_count")).toHaveLength(1);
    add.mockRestore();
  });
});

describe("the ways out of the workspace", () => {
  it("clearAppBadge clears what a total left, and no recount paints again until the dashboard claims the badge anew", async () => {
    claim();
    await badge.setAppBadge(4);
    expect(shell.showing()).toEqual(shows(4));
    await badge.clearAppBadge();
    expect(shell.showing()).toEqual(shows(0));
    // A recount that fires while the next page loads shows nothing.
    shell.calls = [];
    await badge.setAppBadge(6);
    expect(shell.calls).toEqual([]);
    claim();
    await badge.setAppBadge(2);
    expect(shell.showing()).toEqual(shows(2));
  });

  it("a session that ends clears the title, the badge and the tray before the sign-in page loads", async () => {
    claim();
    const { setNotificationFavicon } = await import("./unread-indicator");
    const session = await import("../data-layer/session");
    setNotificationFavicon(7);
    await vi.waitFor(() => expect(shell.showing()).toEqual(shows(7)));
    expect(document.title).toMatch(/^\(7\) /);
    const assign = vi.spyOn(session.sessionPage, "assign").mockImplementation(() => {
      // What the shell shows when the next page begins.
      expect(shell.showing()).toEqual(shows(0));
      expect(document.title).toBe("Tessarune - All in one platform for your team and your work");
    });
    session.endSession();
    await vi.waitFor(() => expect(assign).toHaveBeenCalledWith(`${window.location.origin}/signin`));
  });

  it("a shell that does not answer holds the way out for a second at most", async () => {
    claim();
    const { clearUnreadIndicators } = await import("./unread-indicator");
    shell.hold = () => new Promise<void>(() => undefined);
    vi.useFakeTimers();
    try {
      let done = false;
      const out = clearUnreadIndicators(1000).then(() => (done = true));
      await vi.advanceTimersByTimeAsync(999);
      expect(done).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      await out;
      expect(done).toBe(true);
    } finally {
      vi.useRealTimers();
    }
  });
});
