import { test, expect } from "../support/fixtures.ts";
import type { Page } from "@playwright/test";

// The kit's development page: every drawing at every size in both themes, plus the controls.
const STORY = "/__story";

// The 37 tokens with their light and dark values.
const TOKENS: Array<[string, string, string]> = [
  ["--text-1", "#13161b", "rgba(255, 255, 255, .92)"],
  ["--text-2", "#5f6670", "rgba(255, 255, 255, .72)"],
  ["--text-3", "#8b929c", "rgba(255, 255, 255, .5)"],
  ["--text-4", "#a8afb8", "rgba(255, 255, 255, .38)"],
  ["--bg-1", "#ffffff", "#0d1014"],
  ["--bg-1-hover", "#f4f5f7", "#13171c"],
  ["--bg-2", "#f7f7f8", "#0b0d10"],
  ["--bg-2-hover", "#e4e8ee", "#1e242b"],
  ["--bg-app", "#f7f7f8", "#0b0d10"],
  ["--bg-sidebar", "#f7f7f8", "#0c0f12"],
  ["--bg-canvas", "#ffffff", "#0d1014"],
  ["--bg-surface-1", "#ffffff", "#13171c"],
  ["--bg-surface-2", "#f4f5f7", "#171b21"],
  ["--bg-surface-3", "#ffffff", "#1b2027"],
  ["--bg-hover", "#f4f5f7", "#181d23"],
  ["--bg-active", "#e4e8ee", "#1c2229"],
  ["--bg-selected", "#e4e8ee", "#151b22"],
  ["--border-primary", "#e7e9ee", "rgba(255, 255, 255, .06)"],
  ["--border-default", "#dde1e8", "rgba(255, 255, 255, .08)"],
  ["--border-strong", "#cfd5de", "rgba(255, 255, 255, .12)"],
  ["--divider", "#eef1f5", "rgba(255, 255, 255, .05)"],
  ["--icon-primary", "#525963", "rgba(255, 255, 255, .82)"],
  ["--icon-secondary", "#8a919a", "rgba(255, 255, 255, .54)"],
  ["--accent-primary", "#5e6ad2", "#5e8fff"],
  ["--accent-primary-hover", "#5561c9", "#6a8bff"],
  ["--accent-soft", "rgba(94, 106, 210, .12)", "rgba(76, 141, 255, .14)"],
  ["--accent-violet", "#b78cff", "#8b7dff"],
  ["--focus-ring", "rgba(94, 106, 210, .28)", "rgba(76, 141, 255, .28)"],
  ["--success", "#58b26b", "#32d583"],
  ["--warning", "#f3b43f", "#f5c451"],
  ["--danger", "#e56b6f", "#f97066"],
  ["--shadow-primary", "0 1px 2px rgba(16, 24, 40, .04)", "0 1px 2px rgba(0, 0, 0, .2), 0 0 0 1px rgba(255, 255, 255, .04)"],
  ["--shadow-secondary", "0 4px 12px rgba(16, 24, 40, .05)", "none"],
  ["--shadow-popup", "0 8px 24px rgba(16, 24, 40, .08)", "0 10px 30px rgba(0, 0, 0, .35), 0 0 0 1px rgba(255, 255, 255, .06)"],
  ["--shadow-dialog", "0 20px 60px rgba(16, 24, 40, .16)", "0 10px 30px rgba(0, 0, 0, .35), 0 0 0 1px rgba(255, 255, 255, .06)"],
  ["--shadow-input", "0 0 0 3px rgba(94, 106, 210, .06)", "0 0 0 3px rgba(76, 141, 255, .08)"],
  ["--shadow-input-active", "0 0 0 2px rgba(94, 106, 210, .18)", "0 0 0 3px rgba(76, 141, 255, .15)"],
];

async function openStory(page: Page, drawings = true) {
  await page.goto(drawings ? STORY : `${STORY}?drawings=off`);
  // The sheet is one large development chunk; a loaded machine takes a while to compile it.
  await expect(page.getByTestId("vestrel-story")).toBeVisible({ timeout: 20_000 });
}

/** For each token, the computed value through the variable and through the literal, under the given scheme. */
async function computed(page: Page, scheme: "light" | "dark") {
  return page.evaluate(
    ({ tokens, scheme }) => {
      document.documentElement.setAttribute("data-theme", scheme);
      const probe = document.createElement("div");
      document.body.appendChild(probe);
      const out = tokens.map(([name, light, dark]) => {
        const prop = name.startsWith("--shadow") ? "box-shadow" : "color";
        probe.style.setProperty(prop, `var(${name})`);
        const viaToken = getComputedStyle(probe).getPropertyValue(prop);
        probe.style.setProperty(prop, scheme === "light" ? light : dark);
        const expected = getComputedStyle(probe).getPropertyValue(prop);
        probe.style.removeProperty(prop);
        return { name, viaToken, expected };
      });
      probe.remove();
      return out;
    },
    { tokens: TOKENS, scheme },
  );
}

test.describe("kit", () => {
  test("switching data-theme switches every token to its scheme's value", async ({ page }) => {
    await openStory(page, false);
    const light = await computed(page, "light");
    const dark = await computed(page, "dark");
    expect(light).toHaveLength(37);
    for (const row of [...light, ...dark]) expect(row.viaToken, row.name).toBe(row.expected);
    // Every token changes with the scheme.
    light.forEach((row, i) => expect(row.viaToken, row.name).not.toBe(dark[i].viaToken));
  });

  test("a kit dialog keeps focus inside and closes on Escape", async ({ page }) => {
    await openStory(page, false);
    const trigger = page.getByTestId("open-kit-dialog");
    await trigger.click();
    const dialog = page.getByRole("dialog");
    await expect(dialog).toBeVisible();
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press(i % 2 ? "Shift+Tab" : "Tab");
      await page.keyboard.press("Tab");
      expect(await dialog.evaluate((d) => d.contains(document.activeElement))).toBe(true);
    }
    await page.keyboard.press("Escape");
    await expect(dialog).toHaveCount(0);
    await expect(trigger).toBeFocused();
  });

  test("the global naming dialog traps focus and Escape calls nothing", async ({ page }) => {
    await openStory(page, false);
    await page.getByTestId("open-global-dialog").click();
    const dialog = page.locator("#theme-dialog");
    await expect(dialog).toBeVisible();
    await expect(dialog.getByRole("textbox").first()).toBeFocused();
    for (let i = 0; i < 8; i++) {
      await page.keyboard.press("Tab");
      expect(await dialog.evaluate((d) => d.contains(document.activeElement))).toBe(true);
    }
    await page.keyboard.press("Escape");
    await expect(dialog).toHaveCount(0);
  });

  test("a tooltip opens only after the pointer rests 300 ms", async ({ page }) => {
    // The page's clock is ours: once the sheet is up it stands still unless moved, so each rest lasts exactly as
    // long in the page's time however busy the machine is.
    await page.clock.install();
    await openStory(page, false);
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    const trigger = page.getByTestId("tooltip-trigger");
    const tip = page.getByRole("tooltip");
    await trigger.scrollIntoViewIfNeeded();
    const box = (await trigger.boundingBox())!;
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];

    // Times are taken in the page (on its clock), so a slow machine between two test steps cannot fake a rest.
    await page.evaluate(() => {
      const log = { enters: [] as number[], leaves: [] as number[], opened: [] as number[] };
      (window as unknown as { tipLog: typeof log }).tipLog = log;
      const el = document.querySelector('[data-testid="tooltip-trigger"]')!;
      el.addEventListener("pointerenter", () => log.enters.push(performance.now()));
      el.addEventListener("pointerleave", () => log.leaves.push(performance.now()));
      new MutationObserver(() => {
        if (document.querySelector('[role="tooltip"]') && log.opened.length < log.enters.length) log.opened.push(performance.now());
      }).observe(document.body, { childList: true, subtree: true });
    });
    const log = () => page.evaluate(() => (window as unknown as { tipLog: { enters: number[]; leaves: number[]; opened: number[] } }).tipLog);
    // A render that a timer scheduled runs in a task posted before this one's, so it has happened once this returns.
    const rendered = () => page.evaluate(() => new Promise<void>((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(null);
    }));

    // A short pass of 150 ms opens nothing, also once every delay has run out.
    await page.mouse.move(1, 1);
    await page.mouse.move(x, y);
    await page.clock.runFor(150);
    // Two moves away: an open tooltip waits for the pointer to leave its hover grace area.
    await page.mouse.move(1, 1);
    await page.mouse.move(2, 2);
    await page.clock.runFor(1000);
    await rendered();
    let seen = await log();
    expect(seen.leaves[0] - seen.enters[0]).toBe(150);
    expect(seen.opened).toEqual([]);
    await expect(tip, JSON.stringify(seen)).toHaveCount(0);

    // A rest opens it, not before 300 ms.
    await page.mouse.move(x, y);
    await page.clock.runFor(299);
    await rendered();
    expect((await log()).opened).toEqual([]);
    await expect(tip).toHaveCount(0);
    await page.clock.runFor(1);
    await expect(tip).toHaveText("Tooltip text");
    seen = await log();
    const enter = seen.enters[seen.enters.length - 1];
    expect(seen.opened[seen.opened.length - 1] - enter).toBeGreaterThanOrEqual(290);
  });

  test("a switch's thumb keeps 2 px from the top and from the end it sits at, in every size", async ({ page }) => {
    await openStory(page, false);
    const SIZES: Array<[string, number, number, number]> = [
      ["small switch", 28, 16, 12],
      ["switch", 36, 20, 16],
      ["large switch", 44, 24, 20],
    ];
    for (const [name, width, height, thumb] of SIZES) {
      const sw = page.getByRole("switch", { name, exact: true });
      const measure = () =>
        sw.evaluate((el) => {
          const track = el.getBoundingClientRect();
          const knob = el.firstElementChild!.getBoundingClientRect();
          return {
            state: el.getAttribute("data-state"),
            track: [track.width, track.height],
            thumb: [knob.width, knob.height],
            top: knob.top - track.top,
            left: knob.left - track.left,
            right: track.right - knob.right,
          };
        });
      for (let i = 0; i < 2; i++) {
        const on = (await sw.getAttribute("data-state")) === "checked";
        await sw.click();
        const side = on ? { left: 2, right: width - thumb - 2 } : { left: width - thumb - 2, right: 2 };
        // Polled: the thumb slides for 200 ms.
        await expect
          .poll(measure, { message: name })
          .toEqual({ state: on ? "unchecked" : "checked", track: [width, height], thumb: [thumb, thumb], top: 2, ...side });
      }
    }
  });

  test("the border beam's stroke shows the border ring through a window that turns with the beam", async ({ page }) => {
    await openStory(page, false);
    const beam = page.getByTestId("story-beam");
    const id = (await beam.getAttribute("data-beam"))!;
    const stroke = () =>
      beam.evaluate((el, id) => {
        const s = getComputedStyle(el, "::before");
        return {
          mask: s.maskImage,
          composite: s.maskComposite,
          clip: s.maskClip,
          angle: getComputedStyle(el).getPropertyValue(`--${id}-angle`),
        };
      }, id);
    const first = await stroke();
    // Top layer: the window, from the current angle; under it the box less its content box (the 1 px ring).
    const layers = first.mask.split(/,\s*(?=(?:conic|linear)-gradient)/);
    expect(layers).toHaveLength(3);
    expect(layers[0]).toContain(`conic-gradient(from ${first.angle}`);
    expect(layers.slice(1).every((l) => l.startsWith("linear-gradient"))).toBe(true);
    expect(first.composite).toBe("intersect, exclude, add");
    expect(first.clip).toBe("border-box, content-box, border-box");
    // The window turns.
    await expect.poll(async () => (await stroke()).mask).not.toBe(first.mask);
  });

  test("the story page draws all 142 drawings at every size in both themes", async ({ page }, testInfo) => {
    test.setTimeout(90_000);
    await page.setViewportSize({ width: 1400, height: 900 });
    await openStory(page);
    for (const theme of ["light", "dark"] as const) {
      const sheet = page.getByTestId(`story-${theme}`);
      const report = await sheet.evaluate((el) => {
        const cells = Array.from(el.querySelectorAll<HTMLElement>("[data-icon-name]"));
        const names = new Set(cells.map((c) => c.dataset.iconName!));
        const empty = cells
          .filter((c) => {
            const svg = c.querySelector("svg");
            const r = svg?.getBoundingClientRect();
            return !svg || !r || r.width === 0 || r.height === 0 || svg.childElementCount === 0;
          })
          .map((c) => `${c.dataset.iconName}@${c.dataset.size}`);
        const widths = Object.fromEntries(
          cells
            .filter((c) => c.dataset.iconName === "qvClose")
            .map((c) => [c.dataset.size, c.querySelector("svg")!.getBoundingClientRect().width]),
        );
        return { names: [...names], cells: cells.length, empty, widths };
      });
      expect(report.names).toHaveLength(142);
      expect(report.names.every((n) => /^qv(Bi|Mu)?[A-Z]/.test(n))).toBe(true);
      expect(report.cells).toBe(142 * 9);
      expect(report.empty, "cells without a drawing").toEqual([]);
      expect(report.widths).toEqual({
        "2xsmall": 10,
        xsmall: 12,
        small: 14,
        medium: 16,
        large: 18,
        xlarge: 21,
        "1xlarge": 28,
        "2xlarge": 30,
        "3xlarge": 32,
      });
      const file = testInfo.outputPath(`story-${theme}.png`);
      await sheet.screenshot({ path: file });
      await testInfo.attach(`story-${theme}`, { path: file, contentType: "image/png" });
    }
  });
});
