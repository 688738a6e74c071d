import { expect, type Browser, type Locator, type Page } from "@playwright/test";
import type { StandIn } from "./stand-in.ts";

// The editor harness page: one room's body in the collaborative editor.

type Served = { readonly url: string; readonly standIn: StandIn };

export const editorOf = (page: Page) => page.locator(".bn-editor[contenteditable='true']");

/** The id of the seeded doc with this title. */
export async function docIdOf(harness: Served, title: string) {
  return (await harness.standIn.records<{ id: string; title: string }>("Wall")).find((d) => d.title === title)!.id;
}

/** A new browser context signed in as `email`, on the room's editor once it has synced. */
export async function openRoomAs(harness: Served, browser: Browser, email: string, room: string, timeout = 15_000) {
  const context = await browser.newContext();
  await harness.standIn.signInAs(context, email);
  const page = await context.newPage();
  await page.goto(`${harness.url}/?room=${room}`);
  await expect(editorOf(page)).toBeVisible({ timeout });
  return page;
}

/**
 * Moves the caret to the start or end of a line with Home or End and waits until the page's selection is there: on a
 * busy machine the editor can still be settling the click's selection and put the key's move back.
 */
export async function caretTo(line: Locator, where: "start" | "end") {
  const page = line.page();
  await expect(async () => {
    await page.keyboard.press(where === "start" ? "Home" : "End");
    const there = await line.evaluate((el, atEnd) => {
      const s = getSelection();
      if (!s || !s.isCollapsed || !s.anchorNode || !el.contains(s.anchorNode)) return false;
      const r = document.createRange();
      r.selectNodeContents(el);
      if (atEnd) r.setStart(s.anchorNode, s.anchorOffset);
      else r.setEnd(s.anchorNode, s.anchorOffset);
      return r.toString() === "";
    }, where === "end");
    expect(there).toBe(true);
  }).toPass({ timeout: 10_000 });
}
