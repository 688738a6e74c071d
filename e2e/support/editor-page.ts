import { expect, type Browser, type Page } from "@playwright/test";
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
