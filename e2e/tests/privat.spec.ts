import type { Browser, Page } from "@playwright/test";
import { expect, test } from "../support/fixtures.ts";
import type { StandIn } from "../support/stand-in.ts";

type TeamRecord = { id: string; users: string[]; invited: string[] };
type UserRecord = { id: string; email: string };

async function pageAs(browser: Browser, standIn: StandIn, email?: string) {
  const context = await browser.newContext();
  if (email) await standIn.signInAs(context, email);
  else await standIn.signIn(context);
  return context.newPage();
}

/** The side panel's chat list on the chats page. */
async function openChats(page: Page) {
  await page.goto("/chats");
  await expect(page.getByTestId("chat-row").first()).toBeVisible({ timeout: 15_000 });
}

async function newMessageDialog(page: Page) {
  await page.getByTestId("create-button").click();
  await page.getByTestId("create-message").click();
  const dialog = page.getByTestId("privat-dialog");
  await expect(dialog).toBeVisible({ timeout: 15_000 });
  return dialog;
}

const chatRow = (page: Page, name: string) => page.getByTestId("chat-row").filter({ hasText: name });

test("a private conversation started with a member shows in both members' side panels with its message", async ({ browser, standIn }) => {
  const dana = await pageAs(browser, standIn);
  const priya = await pageAs(browser, standIn, "priya@tessarune.test");
  await openChats(dana);
  await openChats(priya);
  await expect(chatRow(priya, "Dana Demo")).toHaveCount(0);

  const dialog = await newMessageDialog(dana);
  await expect(dialog.getByTestId("privat-send")).toBeDisabled();
  await dialog.getByTestId("privat-choose").click();
  await dana.getByTestId("user-option").filter({ hasText: "Priya Patel" }).click();
  await dana.keyboard.press("Escape");
  await expect(dialog.getByTestId("privat-member")).toHaveText("PPriya Patel");
  await dialog.getByTestId("privat-text").fill("Is the launch copy ready?");
  await dialog.getByTestId("privat-send").click();
  await expect(dialog).toHaveCount(0);

  await expect(chatRow(dana, "Priya Patel")).toHaveCount(1);
  // Priya hears of it at once, under the name of the one who started it.
  const hers = chatRow(priya, "Dana Demo");
  await expect(hers).toHaveCount(1, { timeout: 10_000 });
  await hers.click();
  await expect(priya.getByTestId("message-row").filter({ hasText: "Is the launch copy ready?" })).toHaveCount(1, { timeout: 15_000 });
});

test("a private conversation with a new address invites it into the team and mails it the message, escaped", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openChats(page);
  const address = "o'neil&co@example.com";
  const text = `<img src=x onerror="alert(1)"> welcome & hello`;

  const dialog = await newMessageDialog(page);
  await dialog.getByTestId("privat-mode-email").click();
  await dialog.getByTestId("privat-email").fill("not an address");
  await dialog.getByTestId("privat-send").click();
  await expect(dialog.getByTestId("privat-email-error")).toHaveText("Email invalid");
  await dialog.getByTestId("privat-email").fill(address);
  await expect(dialog.getByTestId("privat-email-error")).toHaveCount(0);
  await dialog.getByTestId("privat-text").fill(text);
  await expect(dialog.getByTestId("privat-send")).toHaveText("Send Invitation");
  await dialog.getByTestId("privat-send").click();
  await expect(dialog).toHaveCount(0);
  await expect(chatRow(page, address)).toHaveCount(1);

  const invited = (await standIn.records<UserRecord>("User")).find((u) => u.email === address)!;
  const team = (await standIn.records<TeamRecord>("Team")).find((t) => t.id === standIn.seedInfo.team)!;
  expect(team.invited).toContain(invited.id);
  const mails = (await standIn.mailbox()).filter((m) => m.kind === "invite");
  expect(mails).toHaveLength(1);
  expect(mails[0]).toMatchObject({ to: address, link: `/signup/user/u/${invited.id}?token=${mails[0].token}` });
  expect(mails[0].html).toContain("&lt;img src=x onerror=&quot;alert(1)&quot;&gt; welcome &amp; hello");
  expect(mails[0].html).toContain("o&#39;neil&amp;co@example.com");
  expect(mails[0].html).not.toContain("<img");
});

test("a member whose role may not invite gets the server's refusal and keeps what was typed", async ({ page, context, standIn }) => {
  await standIn.signInAs(context, "alex@tessarune.test");
  await openChats(page);
  const dialog = await newMessageDialog(page);
  await dialog.getByTestId("privat-mode-email").click();
  await dialog.getByTestId("privat-email").fill("friend@example.com");
  await dialog.getByTestId("privat-text").fill("Join us");
  await dialog.getByTestId("privat-send").click();
  await expect(page.getByTestId("toast").filter({ hasText: "Your role in this team does not allow this" })).toBeVisible({ timeout: 10_000 });
  await expect(dialog).toBeVisible();
  await expect(dialog.getByTestId("privat-email")).toHaveValue("friend@example.com");
  await expect(dialog.getByTestId("privat-text")).toHaveValue("Join us");
  expect((await standIn.mailbox()).filter((m) => m.kind === "invite")).toEqual([]);
  expect((await standIn.records<UserRecord>("User")).some((u) => u.email === "friend@example.com")).toBe(false);
});

test("a Figma link in a message opens the Figma viewer with the address whole in its frame", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  // Figma's viewer itself stays out of the test: its endpoint answers with an empty page.
  const asked: string[] = [];
  await page.route("https://www.figma.com/embed**", (route) => {
    asked.push(route.request().url());
    return route.fulfill({ status: 200, contentType: "text/html", body: "<!doctype html><title>viewer</title>" });
  });
  const figma = "https://www.figma.com/file/abcdefghijklmnopqrstuv/Board?node-id=1-2&t=abc";
  const res = await page.request.post("/", {
    data: {
      operationName: "SetPrivat",
      query: "mutation SetPrivat($id: ID, $text: String) { setPrivat(id: $id, text: $text) { id } }",
      variables: { id: standIn.seedInfo.users.priya, text: `Mock-ups: ${figma}` },
    },
  });
  const id = (await res.json()).data.setPrivat.id;
  await page.goto(`/chats/${id}`);
  const link = page.getByTestId("message-row").locator(".figma");
  await expect(link).toHaveText(figma, { timeout: 15_000 });
  await link.click();

  const frame = page.getByTestId("figma-dialog").getByTestId("figma-frame");
  await expect(frame).toBeVisible();
  const src = new URL((await frame.getAttribute("src"))!);
  expect(src.origin + src.pathname).toBe("https://www.figma.com/embed");
  expect(src.searchParams.get("url")).toBe(figma);
  expect(src.searchParams.get("embed_host")).toBe("tessarune");
  await expect.poll(() => asked.length).toBeGreaterThan(0);
});
