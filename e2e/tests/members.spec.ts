import { test, expect } from "../support/fixtures.ts";
import type { Page } from "@playwright/test";

test.use({ timezoneId: "UTC", locale: "en-US" });

type TeamRecord = { id: string; users: string[]; invited: string[]; roles?: { user: string; role: string }[] };
type UserRecord = { id: string; email: string };

const row = (page: Page, email: string) => page.locator(`[data-testid="member-row"][data-email="${email}"]`);

// The demo team has seen its welcome dialog, so nothing covers the page.
test.beforeEach(async ({ standIn }) => {
  await standIn.welcomeSeen();
});

async function openMembers(page: Page) {
  await page.goto("/overview/profile/members");
  // The dashboard's first load takes a loaded machine a while.
  await expect(page.getByTestId("members-page")).toBeVisible({ timeout: 30_000 });
  await expect(page.getByTestId("member-row").first()).toBeVisible();
}

test("the owner invites by e-mail, changes a member's role and removes a member", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openMembers(page);
  const { team, users } = standIn.seedInfo;
  const teamRecord = async () => (await standIn.records<TeamRecord>("Team")).find((t) => t.id === team)!;

  await page.getByTestId("members-invite").click();
  const dialog = page.getByTestId("invite-dialog");
  await expect(dialog).toBeVisible();
  await dialog.getByTestId("invite-email").fill("not-an-address");
  await dialog.getByTestId("invite-add").click();
  await expect(dialog.getByTestId("invite-error")).toHaveText("Email invalid");
  // An address left in the field is sent too.
  await dialog.getByTestId("invite-email").fill("new.person@example.test");
  await dialog.getByTestId("invite-send").click();
  await expect(dialog).toHaveCount(0);
  await expect
    .poll(async () => {
      const people = await standIn.records<UserRecord>("User");
      const invited = (await teamRecord()).invited;
      return people.filter((u) => invited.includes(u.id)).map((u) => u.email);
    })
    .toContain("new.person@example.test");

  const alex = row(page, "alex@tessarune.test");
  await expect(alex.getByTestId("member-role")).toHaveText("Member");
  await alex.getByTestId("member-menu").click();
  await page.locator('[data-testid="member-set-role"][data-role="admin"]').click();
  await expect(alex.getByTestId("member-role")).toHaveText("Admin");
  await expect.poll(async () => (await teamRecord()).roles?.find((r) => r.user === users.alex)?.role).toBe("admin");

  const sam = row(page, "sam@tessarune.test");
  await sam.getByTestId("member-menu").click();
  await page.getByTestId("member-remove").click();
  await expect(page.getByTestId("toast").filter({ hasText: "Team Account" })).toBeVisible();
  await expect(sam).toHaveCount(0);
  expect((await teamRecord()).users).not.toContain(users.sam);
});

test("a member without the role cannot invite: the server's refusal is shown and nothing changes", async ({ page, context, standIn }) => {
  await standIn.signInAs(context, "alex@tessarune.test");
  await openMembers(page);
  const before = (await standIn.records<TeamRecord>("Team")).map((t) => t.invited.length);

  await page.getByTestId("members-invite").click();
  const dialog = page.getByTestId("invite-dialog");
  await dialog.getByTestId("invite-email").fill("friend@example.test");
  await dialog.getByTestId("invite-add").click();
  await expect(dialog.getByTestId("invite-chip").filter({ hasText: "friend@example.test" })).toHaveCount(1);
  await dialog.getByTestId("invite-send").click();
  await expect(page.getByTestId("toast").filter({ hasText: "Your role in this team does not allow this" })).toBeVisible();
  await expect(dialog).toBeVisible();
  expect((await standIn.records<TeamRecord>("Team")).map((t) => t.invited.length)).toEqual(before);
});

test("removing oneself only says so, and the last owner stays", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openMembers(page);
  const me = row(page, "demo@tessarune.test");
  await me.getByTestId("member-menu").click();
  await page.getByTestId("member-remove").click();
  await expect(page.getByTestId("toast").filter({ hasText: "You cannot remove yourself." })).toBeVisible();
  await expect(me).toBeVisible();
  // The menu has closed, and the roles have come: only then does the menu offer a role.
  await expect(page.getByTestId("member-remove")).toHaveCount(0);
  await expect(me.getByTestId("member-role")).toHaveText("Owner");

  // Demoting the team's only owner is refused by the server.
  await me.getByTestId("member-menu").click();
  await page.locator('[data-testid="member-set-role"][data-role="member"]').click();
  await expect(page.getByTestId("toast").filter({ hasText: "A team keeps at least one owner" })).toBeVisible();
  await expect(me.getByTestId("member-role")).toHaveText("Owner");
});

test("an invited address follows its invitation mail as sent in another browser, completes its account and joins the team", async ({ page, context, standIn, browser }) => {
  // Two browsers on a loaded machine: more than the default time.
  test.setTimeout(90_000);
  await standIn.signIn(context);
  await openMembers(page);
  await page.getByTestId("members-invite").click();
  const dialog = page.getByTestId("invite-dialog");
  await dialog.getByTestId("invite-email").fill("joiner@example.test");
  await dialog.getByTestId("invite-send").click();
  await expect(dialog).toHaveCount(0);

  // The invitation mail's button leads to the pre-made account's sign-up page, with the mail's token.
  const invitation = (await standIn.mailbox()).filter((m) => m.to === "joiner@example.test" && m.kind === "invite");
  expect(invitation).toHaveLength(1);
  expect(invitation[0].html).toContain(`href="${invitation[0].link.replaceAll("&", "&amp;")}"`);
  expect(invitation[0].link).toMatch(/^\/signup\/user\/u\/[0-9a-f]{24}\?token=[0-9a-f]{32}$/);

  const other = await browser.newContext({ baseURL: standIn.baseURL });
  try {
    const invitee = await other.newPage();
    await invitee.goto(invitation[0].link);
    await expect(invitee.getByRole("heading", { name: "Create a new account" })).toBeVisible();
    // The address is the invited one and cannot be changed.
    await expect(invitee.getByPlaceholder("Enter your email")).toHaveValue("joiner@example.test", { timeout: 15_000 });
    await expect(invitee.getByPlaceholder("Enter your email")).toBeDisabled();
    await invitee.getByPlaceholder("Enter your full name").click();
    await invitee.getByPlaceholder("Enter your full name").pressSequentially("Jo Iner");
    await invitee.getByPlaceholder("Enter your password").fill("a-long-secret-7");
    await invitee.getByRole("button", { name: "Register New Account" }).click();
    // The mail proved the address: signed in at once, no second mail.
    await expect(invitee).toHaveURL(/\/overview/, { timeout: 15_000 });
    expect((await standIn.mailbox()).filter((m) => m.to === "joiner@example.test" && m.kind === "verify")).toEqual([]);
  } finally {
    await other.close();
  }

  await page.reload();
  await expect(row(page, "joiner@example.test")).toBeVisible({ timeout: 15_000 });
  await expect(row(page, "joiner@example.test").getByTestId("member-name")).toHaveText("Jo Iner");
  expect((await standIn.records<TeamRecord>("Team")).find((t) => t.id === standIn.seedInfo.team)!.users).toContain(
    (await standIn.records<UserRecord>("User")).find((u) => u.email === "joiner@example.test")!.id,
  );
});

test("a space's invitation link is one the server made: a new person signs up through it and joins the space", async ({ page, context, standIn, browser }) => {
  test.setTimeout(90_000);
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await standIn.signIn(context);
  await openMembers(page);
  const { spaces } = standIn.seedInfo;
  await page.getByTestId("members-invite").click();
  const dialog = page.getByTestId("invite-dialog");
  await dialog.getByTestId("invite-space").click();
  await page.getByRole("menuitem", { name: "Marketing" }).click();
  await dialog.getByTestId("invite-copy-link").click();
  const origin = new URL(page.url()).origin;
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toMatch(new RegExp(`^${origin}/signup/invite/${spaces.marketing}/[0-9a-f]{32}$`));
  const address = await page.evaluate(() => navigator.clipboard.readText());
  // The address names no person: a member's id is not an invitation.
  expect(address).not.toContain(standIn.seedInfo.users.demo);

  const other = await browser.newContext({ baseURL: standIn.baseURL });
  try {
    const joiner = await other.newPage();
    await joiner.goto(address.slice(origin.length));
    await joiner.getByRole("button", { name: "Register New Account" }).click();
    await expect(joiner).toHaveURL(new RegExp(`/signup/user/p/${spaces.marketing}/[0-9a-f]{32}$`));
    await joiner.getByPlaceholder("Enter your email").fill("linked@example.test");
    await joiner.getByPlaceholder("Enter your full name").click();
    await joiner.getByPlaceholder("Enter your full name").pressSequentially("Lin Ked");
    await joiner.getByPlaceholder("Enter your password").fill("a-long-secret-7");
    await joiner.getByRole("button", { name: "Register New Account" }).click();
    await expect(joiner.getByRole("heading", { name: "Check your email" })).toBeVisible({ timeout: 15_000 });
  } finally {
    await other.close();
  }
  const joined = (await standIn.records<UserRecord>("User")).find((u) => u.email === "linked@example.test")!;
  const marketing = (await standIn.records<{ id: string; users: string[] }>("Project")).find((p) => p.id === spaces.marketing)!;
  expect(marketing.users).toContain(joined.id);
});

test("an account of another team is only invited: it joins once it opens its invitation mail, and then switches to the team", async ({ page, context, standIn, browser }) => {
  // Two browsers on a loaded machine: more than the default time.
  test.setTimeout(90_000);
  await standIn.signIn(context);
  await openMembers(page);
  await page.getByTestId("members-invite").click();
  const dialog = page.getByTestId("invite-dialog");
  await dialog.getByTestId("invite-email").fill("noor@tessarune.test");
  await dialog.getByTestId("invite-send").click();
  await expect(dialog).toHaveCount(0);
  const { team, users } = standIn.seedInfo;
  const teamRecord = async () => (await standIn.records<TeamRecord>("Team")).find((t) => t.id === team)!;
  await expect.poll(async () => (await teamRecord()).invited).toContain(users.noor);
  expect((await teamRecord()).users).not.toContain(users.noor);

  const other = await browser.newContext({ baseURL: standIn.baseURL });
  try {
    await standIn.signInAs(other, "noor@tessarune.test");
    const noor = await other.newPage();
    await noor.goto("/overview");
    await noor.getByTestId("team-switcher").click({ timeout: 15_000 });
    await expect(noor.getByTestId("team-entry")).toHaveText(["Northwind Research"]);
    await noor.keyboard.press("Escape");

    const mail = (await standIn.mailbox()).filter((m) => m.to === "noor@tessarune.test" && m.kind === "invite").at(-1)!;
    expect(mail.html).toContain(`href="${mail.link}"`);
    await noor.goto(mail.link);
    await expect(noor).toHaveURL(/\/overview$/, { timeout: 15_000 });
    await noor.getByTestId("team-switcher").click({ timeout: 15_000 });
    await expect(noor.getByTestId("team-entry")).toHaveCount(2);
    await expect(noor.getByTestId("team-entry").filter({ hasText: "Tessarune Demo" })).toHaveCount(1);
  } finally {
    await other.close();
  }
  expect((await teamRecord()).users).toContain(users.noor);
});

test("the invitation dialog picks its space and people with the shared pickers; a member left out leaves the space", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await openMembers(page);
  const { spaces, users } = standIn.seedInfo;
  await page.getByTestId("members-invite").click();
  const dialog = page.getByTestId("invite-dialog");

  // Without a space, a help mark says the people join the team only.
  await dialog.getByTestId("invite-no-space").hover();
  await expect(page.getByRole("tooltip")).toHaveText(
    "No space selected — users will be invited to your team only, without being added to any space.",
  );
  await expect(dialog.getByTestId("invite-chip")).toHaveText([/Dana$/]);

  await dialog.getByTestId("invite-space").click();
  await page.getByRole("menuitem", { name: "Marketing" }).click();
  await expect(dialog.getByTestId("invite-space")).toHaveText(/Marketing/);
  await expect(dialog.getByTestId("invite-no-space")).toHaveCount(0);
  await expect(dialog.getByTestId("invite-chip")).toHaveText([/Dana$/, /Priya$/, /Sam$/]);

  await dialog.getByTestId("invite-add-user").click();
  await page.getByTestId("users-search").fill("alex");
  await page.getByTestId("user-option").filter({ hasText: "Alex Rivera" }).click();
  await page.keyboard.press("Escape");
  await expect(dialog.getByTestId("invite-chip")).toHaveText([/Dana$/, /Priya$/, /Sam$/, /Alex$/]);
  await dialog.getByTestId("invite-chip").filter({ hasText: "Sam" }).getByRole("button", { name: "remove" }).click();

  await dialog.getByTestId("invite-send").click();
  await expect(dialog).toHaveCount(0);
  await expect
    .poll(async () => [...(await standIn.records<{ id: string; users: string[] }>("Project")).find((p) => p.id === spaces.marketing)!.users].sort())
    .toEqual([users.demo, users.priya, users.alex].sort());
});

test("the built-in assistant is listed without a menu to change or remove it", async ({ page, context, standIn }) => {
  await standIn.signIn(context);
  await page.goto("/overview/profile/members");
  const assistant = page.locator('[data-testid="member-row"][data-id="000000000000000000000b1a"]');
  await expect(assistant).toHaveCount(1, { timeout: 15_000 });
  await expect(assistant.getByTestId("member-menu")).toHaveCount(0);
  await expect(row(page, "alex@tessarune.test").getByTestId("member-menu")).toHaveCount(1);
});
