import { expect, type Browser, type Page } from "@playwright/test";
import { MeetingRoomPage } from "../pages/app.ts";
import type { StandIn } from "./stand-in.ts";

// People on the seed meeting room's page, each in a browser context of its own.

export type Person = { page: Page; room: MeetingRoomPage; id: string | null };

/** A participant on the room's page: signed in as `email`, or a guest without an account. */
export async function openRoom(browser: Browser, standIn: StandIn, email: string | null, before?: (page: Page) => Promise<void>): Promise<Person> {
  const context = await browser.newContext({ baseURL: standIn.baseURL });
  const id = email ? (await standIn.signInAs(context, email)).id : null;
  const page = await context.newPage();
  await before?.(page);
  const room = new MeetingRoomPage(page);
  await room.goto(standIn.seedInfo.meetingroom);
  return { page, room, id };
}

export async function joinAsMember(person: Person) {
  await person.room.joinButton.click();
  await expect(person.room.liveRoom).toBeVisible();
}
