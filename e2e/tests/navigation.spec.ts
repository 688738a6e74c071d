import type { Locator, Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

const DESIGN = "5eed00000000000000d35196";

async function open(page: Page, path: string) {
  await page.goto(path);
  await expect(page.getByTestId("frame")).toBeVisible({ timeout: 15_000 });
}

const spaceNames = (page: Page) => page.getByTestId("spaces-list").getByTestId("space-row").locator("[id^='text-navigation-']");

/** Drags a row by the mouse onto the middle of another, in small steps, as a person would. */
async function dragOnto(page: Page, from: Locator, to: Locator) {
  const a = (await from.boundingBox())!;
  const b = (await to.boundingBox())!;
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  // Past the distance that tells a drag from a click, then onto the target.
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2 - 8, { steps: 4 });
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2 - 4, { steps: 12 });
  await page.mouse.up();
}

const moves = async (standIn: StandIn) =>
  (await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "UpdateSpacePosition").map((e) => e.variables);

test.beforeEach(async ({ context, standIn }) => {
  // A fourth space, last in the list, that can be dragged.
  await standIn.seed({
    Project: [{ id: DESIGN, name: "Design", team: standIn.seedInfo.team, users: [standIn.seedInfo.users.demo], position: 4, isPersonal: false, color: "#05D677" }],
  });
  await standIn.signIn(context);
});

test("dragging a space between two others moves it there at once, with one position update of their mean", async ({ page, standIn }) => {
  await open(page, "/overview");
  await expect(spaceNames(page)).toHaveText(["Engineering", "Marketing", "Dana's space", "Design"]);
  await standIn.clearLog();
  await standIn.hold({ operation: "UpdateSpacePosition", times: 1 });

  const rows = page.getByTestId("spaces-list").getByTestId("space-row");
  await dragOnto(page, rows.filter({ hasText: "Design" }), rows.filter({ hasText: "Marketing" }));
  // While the server's answer is held back.
  await expect(spaceNames(page)).toHaveText(["Engineering", "Design", "Marketing", "Dana's space"]);
  await expect.poll(() => moves(standIn)).toEqual([{ project: DESIGN, position: 1.5 }]);
  expect(await standIn.release("UpdateSpacePosition")).toBe(1);

  // The server keeps it: a new page load shows the same order.
  await expect.poll(async () => (await standIn.records<{ id: string; position: number }>("Project")).find((p) => p.id === DESIGN)?.position, { timeout: 5000 }).toBe(1.5);
  await page.reload();
  await expect(spaceNames(page)).toHaveText(["Engineering", "Design", "Marketing", "Dana's space"], { timeout: 15_000 });
  expect(await moves(standIn)).toHaveLength(1);
});

test("a refused move puts the space back and shows the server's reason", async ({ page, standIn }) => {
  await open(page, "/overview");
  await expect(spaceNames(page)).toHaveText(["Engineering", "Marketing", "Dana's space", "Design"]);
  await standIn.fail("UpdateSpacePosition", { message: "You cannot move this space" });

  const rows = page.getByTestId("spaces-list").getByTestId("space-row");
  await dragOnto(page, rows.filter({ hasText: "Design" }), rows.filter({ hasText: "Engineering" }));
  await expect(page.getByTestId("toast")).toContainText("You cannot move this space");
  await expect(spaceNames(page)).toHaveText(["Engineering", "Marketing", "Dana's space", "Design"]);
  expect(await moves(standIn)).toEqual([{ project: DESIGN, position: -99 }]);
});

test("a space row leads to the section one is in; all spaces leads back to the overview", async ({ page, standIn }) => {
  const { engineering } = standIn.seedInfo.spaces;
  await open(page, "/overview/tasks");
  await page.getByTestId("space-row").filter({ hasText: "Engineering" }).click();
  await expect(page).toHaveURL(new RegExp(`/${engineering}/tasks$`));
  await expect(page.getByTestId("space-row").filter({ hasText: "Engineering" }).locator("[data-selected]")).toHaveCount(1);
  await page.getByTestId("all-spaces").click();
  await expect(page).toHaveURL(/\/overview\/tasks$/);
});

test("the chat list opened for one kind shows that kind only, and the address loses the kind", async ({ page }) => {
  await open(page, "/chats?type=task");
  await expect(page).toHaveURL(/\/chats\/[0-9a-f]{24}$/);
  await expect(page.getByTestId("chat-chip-task")).toHaveAttribute("aria-pressed", "true");
  const rows = page.getByTestId("chat-row");
  const names = rows.locator("[id^='text-navigation-']");
  await expect(names).toHaveText(["Fix login redirect loop"]);
  await expect(rows.first()).toHaveAttribute("data-kind", "task");

  // Without a kind, every people's conversation, newest first.
  await page.getByTestId("chat-chip-task").click();
  await expect(names).toHaveText(["Sam Chen", "Engineering", "Marketing", "Fix login redirect loop", "Alex Rivera", "Weekly sync", "Design"]);
});

test("another page's query is left alone by the chat list, which stays mounted", async ({ page }) => {
  await open(page, "/overview/files?type=image");
  await expect(page.getByTestId("chat-list")).toBeAttached();
  await expect(page.getByTestId("chat-row").first()).toBeAttached();
  await expect(page).toHaveURL(/\/overview\/files\?type=image$/);
});

test("quick chats open in the drawer and close again on a second click", async ({ page }) => {
  await open(page, "/overview");
  const quick = page.getByTestId("quick-chat");
  await expect(quick).toHaveCount(5);
  await quick.first().click();
  await expect(page.getByTestId("slidebar")).toHaveAttribute("data-open", "true");
  await expect(quick.first()).toHaveAttribute("data-selected", "true");
  await quick.first().click();
  await expect(quick.first()).not.toHaveAttribute("data-selected", "true");
});

test("a space of the route opens its content: task lists, or folders and files with the route's folder open", async ({ page, standIn }) => {
  const { engineering } = standIn.seedInfo.spaces;
  const engineeringRow = page.getByTestId("space-row").filter({ hasText: "Engineering" });
  await open(page, `/${engineering}/tasks`);
  await expect(engineeringRow).toHaveAttribute("data-expanded", "true");
  await expect(engineeringRow.getByTestId("nav-list")).toHaveText(["Sprint 12"]);
  await expect(engineeringRow.getByTestId("nav-unassigned")).toHaveText("List Unassigned");
  await engineeringRow.getByTestId("nav-unassigned").click();
  await expect(page).toHaveURL(new RegExp(`/${engineering}/tasks/unassigned$`));
  await expect(engineeringRow.getByTestId("nav-unassigned")).toHaveAttribute("data-selected", "true");

  const folders = await standIn.records<{ id: string; name: string }>("Folder");
  const design = folders.find((f) => f.name === "Design")!;
  await open(page, `/${engineering}/files/${design.id}`);
  const designRow = engineeringRow.locator(`[data-folder="${design.id}"]`);
  await expect(designRow).toHaveAttribute("data-open", "true");
  await expect(designRow.getByTestId("nav-folder").locator("[id^='text-navigation-']")).toHaveText(["Icons"]);
  await expect(designRow.getByTestId("nav-file").locator("[id^='text-navigation-']")).toHaveText(["board-mockup.png"]);
  // A file's row shows the picture itself, small, as the files page does.
  const thumbnail = designRow.getByTestId("nav-file").getByTestId("file-thumbnail").locator("img");
  await expect(thumbnail).toBeVisible();
  await expect.poll(() => thumbnail.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBeGreaterThan(0);
  // Closed by hand, it stays closed while the route stays.
  await designRow.getByTestId("nav-folder-toggle").first().click();
  await expect(designRow).not.toHaveAttribute("data-open", "true");
});

test("a collapsing space keeps its tree on screen until the fold has ended", async ({ page, standIn }) => {
  const { engineering } = standIn.seedInfo.spaces;
  const engineeringRow = page.getByTestId("space-row").filter({ hasText: "Engineering" });
  await open(page, `/${engineering}/tasks`);
  await expect(engineeringRow.getByTestId("nav-list")).toHaveText(["Sprint 12"]);
  // The click's own update (rendered before the next frame) still holds the tree, folding.
  const during = await engineeringRow.evaluate(async (row) => {
    (row.querySelector("[data-testid=space-expand]") as HTMLElement).click();
    for (let i = 0; i < 5; i++) await Promise.resolve();
    const fold = row.querySelector("[data-testid=space-collapse]");
    return { expanded: row.getAttribute("data-expanded"), state: fold?.getAttribute("data-state"), rows: fold?.getAttribute("style"), lists: row.querySelectorAll("[data-testid=nav-list]").length };
  });
  expect(during).toMatchObject({ expanded: null, state: "closing", lists: 1 });
  expect(during.rows).toContain("grid-template-rows: 0fr");
  await expect(engineeringRow.getByTestId("content-space")).toHaveCount(0);
  await expect(engineeringRow.getByTestId("space-collapse")).toHaveCount(0);
});

test("on the meetings section a space row leads to its meetings and does not expand", async ({ page, standIn }) => {
  const { engineering, marketing } = standIn.seedInfo.spaces;
  await open(page, `/${engineering}/meets`);
  const marketingRow = page.getByTestId("space-row").filter({ hasText: "Marketing" });
  await marketingRow.getByTestId("space-expand").click();
  await expect(page).toHaveURL(new RegExp(`/${marketing}/meets$`));
  await expect(marketingRow).not.toHaveAttribute("data-expanded", "true");
  await expect(page.getByTestId("content-space")).toHaveCount(0);
});

test("a document's address opens its space and its folder, with the document's row selected", async ({ page, standIn }) => {
  const { engineering } = standIn.seedInfo.spaces;
  const specs = (await standIn.records<{ id: string; name: string }>("Folder")).find((f) => f.name === "Specs")!;
  const checklist = (await standIn.records<{ id: string; title: string }>("Wall")).find((w) => w.title === "Release checklist")!;
  await open(page, `/${engineering}/docs/${specs.id}/d/${checklist.id}`);
  const engineeringRow = page.getByTestId("space-row").filter({ hasText: "Engineering" });
  const specsRow = engineeringRow.locator(`[data-folder="${specs.id}"]`);
  await expect(specsRow).toHaveAttribute("data-open", "true");
  await expect(specsRow.getByTestId("nav-doc")).toHaveText([/Release checklist/]);
  await expect(specsRow.getByTestId("nav-doc")).toHaveAttribute("data-selected", "true");
  // The space's top level lists its own documents only.
  await expect(engineeringRow.getByTestId("nav-doc").filter({ hasText: "Architecture overview" })).toHaveCount(1);
  await expect(engineeringRow.getByTestId("nav-doc")).toHaveCount(2);
});

test("the side panel's rows open their menus by right click and by their dots: a file renamed in place, a folder opened, a space opened in its section", async ({ page, standIn }) => {
  const { engineering, marketing } = standIn.seedInfo.spaces;
  const folders = await standIn.records<{ id: string; name: string }>("Folder");
  const design = folders.find((f) => f.name === "Design")!;
  const icons = folders.find((f) => f.name === "Icons")!;
  const mockup = (await standIn.records<{ id: string; name: string }>("File")).find((f) => f.name === "board-mockup.png")!;
  await open(page, `/${engineering}/files/${design.id}`);

  const fileRow = page.getByTestId("nav-file").filter({ hasText: "board-mockup.png" });
  await fileRow.hover();
  await fileRow.getByTestId("row-menu-button").click();
  await expect(page.getByTestId("file-menu")).toBeVisible();
  await page.getByTestId("file-menu").getByText("Rename", { exact: true }).click();
  const name = page.locator(`#text-navigation-${mockup.id}`);
  await expect(name).toHaveAttribute("contenteditable", "true");
  await name.focus();
  await page.keyboard.press("ControlOrMeta+a");
  await page.keyboard.type("board-v2.png");
  await page.keyboard.press("Enter");
  await expect.poll(async () => (await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "EdiFile").map((e) => e.variables)).toContainEqual(
    expect.objectContaining({ file: mockup.id, name: "board-v2.png" }),
  );
  await expect(fileRow).toHaveCount(0);
  await expect(page.getByTestId("nav-file").filter({ hasText: "board-v2.png" })).toHaveCount(1);

  await page.locator(`[data-folder="${icons.id}"] [role="button"]`).first().click({ button: "right" });
  await page.getByTestId("folder-menu").getByText("Open", { exact: true }).click();
  await expect(page).toHaveURL(new RegExp(`/${engineering}/files/${icons.id}$`));

  const marketingRow = page.locator(`[data-testid="space-row"][data-space="${marketing}"] [role="button"]`).first();
  await marketingRow.click({ button: "right" });
  await expect(page.getByTestId("space-menu")).toContainText("Leave Space");
  await page.keyboard.press("Escape");
  await expect(page.getByTestId("space-menu")).toHaveCount(0);
  await marketingRow.hover();
  await marketingRow.getByTestId("row-menu-button").click();
  await page.getByTestId("space-menu").getByText("Open", { exact: true }).click();
  await expect(page).toHaveURL(new RegExp(`/${marketing}/files$`));
});

test("a folder of thousands of files keeps only the side-panel rows near the screen, and its last file is reached by scrolling and opens", async ({ page, standIn }) => {
  // Seeding and loading thousands of files takes a while on a busy machine.
  test.slow();
  const { spaces, users, team } = standIn.seedInfo;
  const COUNT = 2000;
  const [folder] = (await standIn.seed({ Folder: [{ name: "Many", type: "files", level: 0, upfolder: null, project: spaces.engineering, author: users.demo, team }] })).ids.Folder;
  const start = Date.parse("2030-01-01T00:00:00Z");
  const name = (i: number) => `many-${String(i).padStart(4, "0")}.txt`;
  await standIn.seed({
    File: Array.from({ length: COUNT }, (_, i) => ({ name: name(i), type: "text/plain", location: `${team}/${spaces.engineering}/files/many-${i}`, size: 10, category: "document", project: spaces.engineering, folder, author: users.demo, team, createdAt: new Date(start - i * 60_000).toISOString(), deletedAt: null, shared: false })),
  });
  await open(page, `/${spaces.engineering}/files/${folder}`);
  const rows = page.locator(`[data-folder="${folder}"]`).getByTestId("nav-file");
  const names = rows.locator("[id^='text-navigation-']");
  await expect(rows.filter({ hasText: name(0) })).toBeVisible({ timeout: 30_000 });
  const list = page.getByTestId("spaces-list");
  // Room is kept for every row, but only a window of them is in the page.
  expect(await list.evaluate((el) => el.scrollHeight)).toBeGreaterThan(COUNT * 32);
  expect(await rows.count()).toBeLessThan(100);

  await list.evaluate((el) => (el.scrollTop = el.scrollHeight));
  const last = rows.filter({ hasText: name(COUNT - 1) });
  await expect(last).toBeInViewport();
  await expect(rows.filter({ hasText: name(0) })).toHaveCount(0);
  // The window holds the rows just before the last, in order.
  const shown = await names.allTextContents();
  expect(shown.length).toBeLessThan(100);
  expect(shown).toEqual(Array.from({ length: shown.length }, (_, i) => name(COUNT - shown.length + i)));

  await last.click();
  await expect(page.getByTestId("gallery-title")).toHaveText(new RegExp(`^\\s*${name(COUNT - 1)}$`));
});

test("a conversation's menu opens it, and an AI conversation's deletes it from the list", async ({ page, standIn }) => {
  await open(page, "/chats?type=ai");
  const aiRow = page.getByTestId("chat-row").filter({ hasText: "Release notes" });
  await aiRow.hover();
  await aiRow.getByTestId("row-menu-button").click();
  // The row whose menu is open is outlined.
  await expect(aiRow.locator("[role='button']").first()).toHaveClass(/shadow-\[inset/);
  await page.getByTestId("chat-menu").getByText("Delete", { exact: true }).click();
  await expect(aiRow).toHaveCount(0);
  expect((await standIn.log({ kind: "graphql" })).some((e) => e.operation === "DelAiConversation")).toBe(true);

  await page.getByTestId("rail-chats").click();
  const peopleRow = page.getByTestId("chat-row").filter({ hasText: "Marketing" });
  const id = await peopleRow.getAttribute("data-chat");
  await peopleRow.locator("[role='button']").first().click({ button: "right" });
  await expect(page.getByTestId("chat-menu").getByRole("menuitem")).toHaveText(["Open"]);
  await page.getByTestId("chat-menu").getByText("Open", { exact: true }).click();
  await expect(page).toHaveURL(new RegExp(`/chats/${id}$`));
});

test("a document dragged from the side panel onto a folder of it moves there", async ({ page, standIn }) => {
  const { engineering } = standIn.seedInfo.spaces;
  const specs = (await standIn.records<{ id: string; name: string }>("Folder")).find((f) => f.name === "Specs")!;
  const overview = (await standIn.records<{ id: string; title: string }>("Wall")).find((w) => w.title === "Architecture overview")!;
  await open(page, `/${engineering}/docs`);
  const engineeringRow = page.getByTestId("space-row").filter({ hasText: "Engineering" });
  const docRow = engineeringRow.getByTestId("nav-doc").filter({ hasText: "Architecture overview" });
  const specsRow = engineeringRow.locator(`[data-folder="${specs.id}"] [data-drop-target]`).first();
  await docRow.dragTo(specsRow);
  await expect(page.getByTestId("toast").filter({ hasText: "Moved to Specs" })).toBeVisible();
  const moves = (await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "UpdateWall").map((e) => e.variables);
  expect(moves).toEqual([expect.objectContaining({ wall: overview.id, folder: specs.id })]);
  // It left the space's top level for the folder.
  await specsRow.getByTestId("nav-folder-toggle").click();
  await expect(engineeringRow.locator(`[data-folder="${specs.id}"]`).getByTestId("nav-doc").filter({ hasText: "Architecture overview" })).toHaveCount(1);
  await expect(engineeringRow.getByTestId("nav-doc").filter({ hasText: "Architecture overview" })).toHaveCount(1);
});

test("the create menu starts with the section's own items; a new doc goes into the route's folder only when that is a folder", async ({ page, standIn }) => {
  // Seven page loads on a shared machine.
  test.setTimeout(90_000);
  const { engineering } = standIn.seedInfo.spaces;
  const folders = await standIn.records<{ id: string; name: string }>("Folder");
  const design = folders.find((f) => f.name === "Design")!;
  const specs = folders.find((f) => f.name === "Specs")!;
  const checklist = (await standIn.records<{ id: string; title: string }>("Wall")).find((w) => w.title === "Release checklist")!;
  const always = ["New Space", "New Task", "New Event", "New Message", "New Conversation AI"];
  const menuItems = async () => {
    await page.getByTestId("create-button").click();
    const items = page.getByTestId("create-menu").getByRole("menuitem");
    await expect(items.first()).toBeVisible();
    return items;
  };
  const cases: [string, string[]][] = [
    [`/${engineering}/files/${design.id}`, ["Upload Files", "New Folder", "New Story"]],
    [`/${engineering}/tasks`, ["New Task", "New Section"]],
    ["/overview/tasks", ["New Task"]],
    [`/${engineering}/docs`, ["New Doc", "New Folder", "Embed Google Doc", "Embed Google Sheet", "Embed Google Slide", "Embed Url"]],
    ["/overview", []],
  ];
  for (const [path, own] of cases) {
    await open(page, path);
    await expect(await menuItems()).toHaveText([...own, ...always]);
    await page.keyboard.press("Escape");
  }

  const created = async () => (await standIn.log({ kind: "graphql" })).filter((e) => e.operation === "SetWorkspace").map((e) => e.variables);
  await open(page, `/${engineering}/docs/${specs.id}`);
  await (await menuItems()).filter({ hasText: "New Doc" }).click();
  await expect.poll(created).toEqual([expect.objectContaining({ project: engineering, folder: specs.id })]);
  // A doc's address holds "d" where a folder would be.
  await open(page, `/${engineering}/docs/d/${checklist.id}`);
  await (await menuItems()).filter({ hasText: "New Doc" }).click();
  await expect.poll(async () => (await created()).length).toBe(2);
  const second = (await created())[1];
  expect(second).toEqual(expect.objectContaining({ project: engineering }));
  expect(second?.folder ?? null).toBeNull();
});
