import { test, expect } from "../support/fixtures.ts";
import type { Page } from "@playwright/test";
import { png, stripes } from "../../stand-in/src/sample-files.ts";

// The documents page of the demo team: cards of folders and docs that open, and covers set from the picture search
// and from an upload.

type WallRec = { id: string; title: string; cover: string | null; folder: string | null };
const card = (page: Page, title: string) => page.locator(`[data-testid="docs-doc"][data-title="${title}"]`);

test.beforeEach(async ({ context, standIn }) => {
  // Whole pages with their side panel, on a shared machine: more time than a small check needs.
  test.setTimeout(60_000);
  await standIn.signIn(context);
});

async function docNamed(standIn: { records: <T>(type: string) => Promise<T[]> }, title: string) {
  return (await standIn.records<WallRec>("Wall")).find((w) => w.title === title)!;
}

test("a space's documents page shows its folders and top-level docs as cards; a card opens its doc, a folder its docs", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  await page.goto(`/${spaces.engineering}/docs`);
  await expect(card(page, "Architecture overview")).toBeVisible({ timeout: 15_000 });
  // The doc inside the folder waits there.
  await expect(card(page, "Release checklist")).toHaveCount(0);
  const specs = page.locator('[data-testid="docs-folder"][data-name="Specs"]');
  await expect(specs).toContainText("folder");

  const doc = await docNamed(standIn, "Architecture overview");
  await card(page, "Architecture overview").click();
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/docs/d/${doc.id}$`));
  await expect(page.locator("#doc-title-area")).toHaveText("Architecture overview");

  // All spaces: every doc, with its space on its card; the demo's cover shows.
  await page.goto("/overview/docs");
  await expect(card(page, "Launch messaging")).toContainText("Marketing");
  await expect(card(page, "Launch messaging").getByTestId("cover-image")).toHaveAttribute("src", "/pictures/sunrise-gradient.png");

  await page.goto(`/${spaces.engineering}/docs`);
  await specs.click();
  const inner = await docNamed(standIn, "Release checklist");
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/docs/${inner.folder}$`));
  await card(page, "Release checklist").click();
  await expect(page).toHaveURL(new RegExp(`/${spaces.engineering}/docs/${inner.folder}/d/${inner.id}$`));
  await expect(page.locator("#doc-title-area")).toHaveText("Release checklist");
});

test("a doc's cover comes from the picture search, then from an uploaded picture", async ({ page, standIn }) => {
  const { spaces } = standIn.seedInfo;
  const doc = await docNamed(standIn, "Architecture overview");
  await page.goto(`/${spaces.engineering}/docs/d/${doc.id}`);
  await expect(page.locator("#doc-title-area")).toHaveText("Architecture overview", { timeout: 15_000 });

  await page.locator("#doc-title-area").hover();
  await page.getByRole("button", { name: "Add cover" }).click();
  const picker = page.getByTestId("search-cover");
  await expect(picker).toContainText("Select a cover for your doc");
  // The search starts from the title's first word.
  const search = picker.getByPlaceholder("Search a cover");
  await expect(search).toHaveValue("Architecture");
  await expect(picker).toContainText("No images found");
  await search.fill("ocean");
  await picker.getByTestId("cover-pic").first().click();
  const cover = page.getByTestId("cover-image");
  await expect(cover).toHaveAttribute("src", /\/pictures\/ocean-sunset\.png$/);
  await expect.poll(async () => (await docNamed(standIn, "Architecture overview")).cover).toMatch(/\/pictures\/ocean-sunset\.png$/);

  await cover.hover();
  await page.getByRole("button", { name: "Change cover" }).click();
  await picker.getByRole("tab", { name: "Upload" }).click();
  await picker.getByTestId("cover-file-input").setInputFiles({ name: "team photo.png", mimeType: "image/png", buffer: png(320, 180, stripes([5, 214, 162], [255, 255, 255], 20)) });
  await expect(cover).toHaveAttribute("src", /\/store\/[0-9a-f]+\/public\/covers\/[0-9a-f]+-team-photo\.png$/);
  const saved = await docNamed(standIn, "Architecture overview");
  expect(saved.cover).toMatch(/\/public\/covers\//);
  // The published copy is for anyone, signed in or not.
  const anyone = await page.context().request.fetch(saved.cover!, { headers: { cookie: "" } });
  expect(anyone.status()).toBe(200);
});
