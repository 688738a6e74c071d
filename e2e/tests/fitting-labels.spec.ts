import type { Locator, Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";

// Labels keep to their boxes at the window sizes the program opens at: nothing cut, nothing running into its neighbour.

const SIZES = [
  { width: 800, height: 600 },
  { width: 1280, height: 800 },
  { width: 1920, height: 1080 },
];

type Box = { text: string; left: number; right: number; cut: boolean };

/** The shown boxes of `locator`, left to right, each with whether its text is cut. */
function boxes(locator: Locator): Promise<Box[]> {
  return locator.evaluateAll((els) =>
    els
      .filter((el) => (el as HTMLElement).offsetParent !== null)
      .map((el) => {
        const r = el.getBoundingClientRect();
        return { text: el.textContent ?? "", left: r.left, right: r.right, cut: el.scrollWidth > el.clientWidth + 0.5 };
      })
      .sort((a, b) => a.left - b.left),
  );
}

function expectFitting(found: Box[]) {
  for (const box of found) expect(box, `"${box.text}" is cut`).toMatchObject({ cut: false });
  for (let i = 1; i < found.length; i++) expect(found[i].left, `"${found[i - 1].text}" runs into "${found[i].text}"`).toBeGreaterThanOrEqual(found[i - 1].right);
}

async function openListOfTasks(page: Page, space: string) {
  await page.addInitScript((space) => {
    localStorage.setItem(`filters_${space}_tasks`, JSON.stringify({ grid: false, filter: "all", group: "section", order: "default", asc: true, completed: "week" }));
  }, space);
  await page.goto(`/${space}/tasks`);
  await expect(page.getByTestId("board")).toHaveAttribute("data-view", "list", { timeout: 20_000 });
}

test.beforeEach(async ({ context, standIn }) => {
  // Three window sizes of whole pages on a shared machine.
  test.setTimeout(90_000);
  await standIn.signIn(context);
});

test("the task list's column labels fit their columns and do not run into each other", async ({ page, standIn }) => {
  await openListOfTasks(page, standIn.seedInfo.spaces.engineering);
  const labels = page.getByTestId("column-labels").first().locator("span");
  for (const size of SIZES) {
    await page.setViewportSize(size);
    // A narrow list shows fewer columns, and maybe none of their labels.
    await expect(page.getByTestId("task").first()).toBeVisible({ timeout: 20_000 });
    const found = await boxes(labels);
    // Wide enough for the priority column, it is labelled whole beside the due date.
    if (size.width > 800) expect(found.map((b) => b.text)).toEqual(expect.arrayContaining(["Priority", "Due Date"]));
    expectFitting(found.filter((b) => b.text));
  }
});

test("the files list's date reads whole, also its longest wording", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  // A file at the space's top level, where the list shows it.
  type FileRec = { id: string; name: string; project: string; folder: string | null; task: string | null; privat: string | null };
  const file = (await standIn.records<FileRec>("File")).find((f) => f.project === spaces.engineering && !f.folder && !f.task && !f.privat)!;
  // Half a minute ago, by a clock the page holds still.
  const now = Date.now();
  await standIn.change("File", file.id, { createdAt: new Date(now - 30_000).toISOString() });
  await page.clock.setFixedTime(now);
  await page.goto(`/${spaces.engineering}/files`);
  const row = page.locator(`[data-testid="file-item"][data-name="${file.name}"]`);
  for (const size of SIZES) {
    await page.setViewportSize(size);
    await expect(row.getByTestId("file-date")).toHaveText("less than 1 min ago", { timeout: 20_000 });
    expectFitting(await boxes(row.getByTestId("file-date")));
  }
});

test("the rail's German labels fit their buttons", async ({ page, standIn }) => {
  await standIn.change("User", standIn.seedInfo.users.demo, { language: "de" });
  await page.goto("/overview");
  await expect(page.getByTestId("rail-docs")).toHaveText("Dokumente", { timeout: 20_000 });
  const chips = ["overview", "tasks", "docs", "files", "meets", "askai", "chats"];
  for (const key of chips) {
    const chip = (await page.getByTestId(`rail-${key}`).boundingBox())!;
    const label = page.getByTestId(`rail-${key}`).getByTestId("rail-label");
    const [box] = await boxes(label);
    expect(box.cut, `"${box.text}" is cut`).toBe(false);
    expect(box.left, `"${box.text}" leaves its button`).toBeGreaterThanOrEqual(chip.x);
    expect(box.right, `"${box.text}" leaves its button`).toBeLessThanOrEqual(chip.x + chip.width);
  }
});
