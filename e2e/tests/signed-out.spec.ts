import type { BrowserContext, Page } from "@playwright/test";
import { test, expect } from "../support/fixtures.ts";
import type { Mail, StandIn } from "../support/stand-in.ts";
import { watchSettling } from "../support/settle.ts";

const IPHONE_UA =
  "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1";

async function lastMail(standIn: StandIn, to: string, kind: Mail["kind"]): Promise<Mail> {
  const mails = await standIn.mailbox();
  const mine = mails.filter((m) => m.to === to && m.kind === kind);
  expect(mine.length, `a ${kind} mail to ${to}`).toBeGreaterThan(0);
  return mine.at(-1)!;
}

async function operations(standIn: StandIn, since: number, name: string) {
  return (await standIn.log({ kind: "graphql", since })).filter((e) => e.operation === name);
}

async function signedInEmail(context: BrowserContext): Promise<string | undefined> {
  const cookie = (await context.cookies()).find((c) => c.name === "user");
  return cookie ? JSON.parse(decodeURIComponent(cookie.value)).email : undefined;
}

/** Registers through the page and ends on the code entry page. */
async function register(page: Page, email: string, name: string, password: string) {
  await page.goto("/signup/user");
  await page.getByPlaceholder("Enter your email").fill(email);
  await page.getByPlaceholder("Enter your full name").click();
  await page.getByPlaceholder("Enter your full name").pressSequentially(name);
  await page.getByPlaceholder("Enter your password").fill(password);
  const button = page.getByRole("button", { name: "Register New Account" });
  await expect(button).toBeEnabled();
  await button.click();
  await expect(page.getByRole("heading", { name: "Check your email" })).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/signup/finish\\?email=${encodeURIComponent(email)}$`));
}

test.describe("sign-in", () => {
  test("a wrong address, then a wrong password, then the right one", async ({ page, context, standIn }) => {
    const since = Date.now();
    await page.goto("/signin");
    const email = page.getByPlaceholder("Enter your email");
    const password = page.getByPlaceholder("Enter your password");
    const signIn = page.getByRole("button", { name: "Sign In", exact: true });

    await email.fill("nobody@tessarune.test");
    await password.fill("whatever");
    await signIn.click();
    await expect(page.getByText("Invalid email")).toBeVisible();
    await expect(page.getByText("Invalid password")).toHaveCount(0);
    await expect(signIn).toBeDisabled();

    await email.fill(standIn.seedInfo.demoEmail);
    await password.press("Enter");
    await expect(page.getByText("Invalid password")).toBeVisible();
    await expect(signIn).toBeDisabled();

    await password.fill(standIn.seedInfo.demoPassword);
    await expect(signIn).toBeEnabled();
    await signIn.click();
    await expect(page).toHaveURL(/\/overview$/);
    expect(await signedInEmail(context)).toBe(standIn.seedInfo.demoEmail);

    const logins = await operations(standIn, since, "Login");
    expect(logins.map((l) => l.errors?.[0] ?? "ok")).toEqual(["No such user found", "Wrong password", "ok"]);
  });

  test("Google goes through the server's redirect with the JSON state and comes back signed in", async ({ page, context, standIn }) => {
    const since = Date.now();
    await page.goto("/signin?ref=news");
    const started = page.waitForRequest((r) => r.url().includes("/api/oauth/google/start"));
    await page.getByRole("button", { name: "Google" }).click();
    const state = JSON.parse(Buffer.from(new URL((await started).url()).searchParams.get("state")!, "base64").toString("utf8"));
    expect(state).toMatchObject({ authType: "signin", platform: "desktop", queryParams: { ref: "news" } });
    expect(state.redirectUri).toBe(`${standIn.baseURL}/redirect`);

    // The hand-off page continues to the start page on a desktop.
    await expect(page).toHaveURL(/\/overview$/);
    expect(await signedInEmail(context)).toBe(standIn.seedInfo.demoEmail);
    expect((await standIn.log({ kind: "rest", since })).map((e) => e.path)).toEqual(["/api/oauth/google/start"]);
  });

  test("the terms and privacy lines and the links to recovery and sign-up", async ({ page }) => {
    await page.goto("/signin");
    await page.getByRole("link", { name: "Forgot password?" }).click();
    await expect(page.getByRole("heading", { name: "Reset Password" })).toBeVisible();
    await page.getByRole("link", { name: "Back to Sign In" }).click();
    await page.getByRole("link", { name: "Sign Up" }).click();
    await expect(page.getByRole("heading", { name: "Create a new account" })).toBeVisible();
    await expect(page.getByText("By filling out the form you agree to our Terms of Service, Privacy Policy and to receive emails for marketing from Tessarune.")).toBeVisible();
  });
});

test.describe("sign-up and verification", () => {
  test("sign-up through the code from the mailbox", async ({ page, context, standIn }) => {
    const since = Date.now();
    await register(page, "nia@tessarune.test", "nIA van DIJK", "nia-pw");
    const signUp = await operations(standIn, since, "SetUserBasic");
    expect(signUp.map((s) => s.variables)).toEqual([
      expect.objectContaining({ firstname: "Nia", lastname: "Van Dijk", email: "nia@tessarune.test", password: "nia-pw" }),
    ]);

    const mail = await lastMail(standIn, "nia@tessarune.test", "verify");
    const code = page.getByPlaceholder("Enter your 6-digit code");
    // A wrong code first: its error shows under the field.
    await code.fill(mail.code === "000000" ? "111111" : "000000");
    await page.getByRole("button", { name: "Verify code" }).click();
    await expect(page.getByText("Invalid or expired code")).toBeVisible();

    await code.fill(`${mail.code!.slice(0, 2)}-${mail.code!.slice(2)}`);
    await expect(code).toHaveValue(mail.code!);
    await code.press("Enter");
    await expect(page).toHaveURL(/\/overview\?email=/);
    expect(await signedInEmail(context)).toBe("nia@tessarune.test");
  });

  test("an address already in use is refused when the field is left", async ({ page, standIn }) => {
    await page.goto("/signup/user");
    await page.getByPlaceholder("Enter your email").fill(standIn.seedInfo.demoEmail);
    await page.getByPlaceholder("Enter your full name").click();
    await expect(page.getByText("Email already in use")).toBeVisible();
    await expect(page.getByRole("button", { name: "Register New Account" })).toBeDisabled();
  });

  test("a used verification link says the account is verified; an expired one offers a new mail", async ({ page, context, standIn }) => {
    await register(page, "lee@tessarune.test", "lee", "lee-pw");
    const first = await lastMail(standIn, "lee@tessarune.test", "verify");
    await page.goto(first.link);
    await expect(page).toHaveURL(/\/overview/);
    expect(await signedInEmail(context)).toBe("lee@tessarune.test");

    // Leave the workspace first: signed out under it, it would navigate by itself.
    await page.goto("about:blank");
    await context.clearCookies();
    await page.goto(first.link);
    await expect(page.getByRole("heading", { name: "Verification" })).toBeVisible();
    await expect(page.getByText("Your account was already verified! Go to Login.")).toBeVisible();
    await page.getByRole("button", { name: "Go to Login" }).click();
    await expect(page).toHaveURL(/\/signin$/);

    await register(page, "kim@tessarune.test", "kim", "kim-pw");
    const stale = await lastMail(standIn, "kim@tessarune.test", "verify");
    await standIn.expireMails("kim@tessarune.test");
    await page.goto(stale.link);
    await expect(page.getByText("Something went wrong. Please resend the verification email and check your inbox.")).toBeVisible();
    expect(await signedInEmail(context)).toBeUndefined();
    await page.getByRole("button", { name: "Resend Verification Email" }).click();
    await expect(page.getByText("Check your email")).toBeVisible();
    const fresh = await lastMail(standIn, "kim@tessarune.test", "verify");
    expect(fresh.token).not.toBe(stale.token);
  });

  test("a verification link without its token", async ({ page }) => {
    await page.goto("/signup/verify?email=kim%40tessarune.test");
    await expect(page.getByRole("heading", { name: "Invalid verification link" })).toBeVisible();
  });
});

test.describe("password recovery", () => {
  const ALEX = "alex@tessarune.test";

  test("recovery through the mailbox link", async ({ page, context, standIn }) => {
    await page.goto("/signup/forgot");
    const field = page.getByPlaceholder("Enter your email");
    await field.fill("alex@");
    await field.blur();
    await expect(page.getByText("Email invalid")).toBeVisible();
    await expect(page.getByRole("button", { name: "Send Reset Link" })).toBeDisabled();

    await field.fill(ALEX);
    await page.getByRole("button", { name: "Send Reset Link" }).click();
    await expect(page.getByRole("heading", { name: "Check Your Email" })).toBeVisible();
    await expect(page.getByText(ALEX)).toBeVisible();
    // "Resend" returns to the form with the address kept.
    await page.getByRole("button", { name: "Didn't receive email? Resend" }).click();
    await expect(field).toHaveValue(ALEX);
    await field.press("Enter");
    await expect(page.getByRole("heading", { name: "Check Your Email" })).toBeVisible();
    const mails = (await standIn.mailbox()).filter((m) => m.to === ALEX && m.kind === "recover");
    expect(mails).toHaveLength(2);

    const since = Date.now();
    await page.goto(mails[1].link);
    await page.getByPlaceholder("Create a new password").fill("fresh-pw");
    await page.getByPlaceholder("Confirm the new password").fill("fresh-pv");
    await page.getByRole("button", { name: "Update Password" }).click();
    await expect(page.getByText("Passwords do not match")).toBeVisible();
    expect(await operations(standIn, since, "UpdatePassword")).toHaveLength(0);

    await page.getByPlaceholder("Confirm the new password").fill("fresh-pw");
    await page.getByRole("button", { name: "Update Password" }).click();
    await expect(page).toHaveURL(/\/overview/);
    expect(await signedInEmail(context)).toBe(ALEX);
    expect(await operations(standIn, since, "UpdatePassword")).toHaveLength(1);

    // The new password opens the account.
    await context.clearCookies();
    await standIn.signIn(context, ALEX, "fresh-pw");
  });

  test("a recovery link without its token sends nothing", async ({ page, standIn }) => {
    const since = Date.now();
    await page.goto(`/signup/recover?email=${encodeURIComponent(ALEX)}`);
    await page.getByPlaceholder("Create a new password").fill("x-pw");
    await page.getByPlaceholder("Confirm the new password").fill("x-pw");
    await page.getByRole("button", { name: "Update Password" }).click();
    const toast = page.getByTestId("toast");
    await expect(toast.getByText("Wrong Url.")).toBeVisible();
    await expect(toast.getByText("Check token and email.")).toBeVisible();
    expect(await operations(standIn, since, "UpdatePassword")).toHaveLength(0);
  });
});

test.describe("invitations", () => {
  const members = async (standIn: StandIn) =>
    ((await standIn.records<{ id: string; users: string[] }>("Project")).find((p) => p.id === standIn.seedInfo.spaces.marketing)!).users;

  test("while signed out: signing in on the invitation joins the space", async ({ page, context, standIn }) => {
    const since = Date.now();
    await page.goto(`/signup/invite/${standIn.seedInfo.spaces.marketing}`);
    await expect(page.getByRole("heading", { name: "Sign in to join Marketing" })).toBeVisible();
    await page.getByPlaceholder("Enter your email").fill("alex@tessarune.test");
    // Leaving the e-mail field sets no error: the button still works.
    await page.getByPlaceholder("Enter your email").press("Tab");
    await page.getByPlaceholder("Enter your password").fill(standIn.seedInfo.demoPassword);
    await page.getByRole("button", { name: "Enter Tessarune" }).click();

    await expect(page).toHaveURL(/\/overview$/);
    expect(await signedInEmail(context)).toBe("alex@tessarune.test");
    const logins = await operations(standIn, since, "Login");
    expect(logins.map((l) => l.variables?.project)).toEqual([standIn.seedInfo.spaces.marketing]);
    expect(await members(standIn)).toContain(standIn.seedInfo.users.alex);
  });

  test("while signed in: one JoinProject, then 'Project joined'", async ({ page, context, standIn }) => {
    await standIn.signInAs(context, "alex@tessarune.test");
    const since = Date.now();
    await page.goto(`/signup/invite/${standIn.seedInfo.spaces.marketing}`);
    await expect(page).toHaveURL(new RegExp(`/${standIn.seedInfo.spaces.marketing}$`));
    // One look at the toast while it shows: on a busy machine it may be gone before a second one.
    const joined = page.getByTestId("toast").filter({ hasText: "Project joined" }).filter({ hasText: "You have been joined to the project" });
    await expect(joined).toHaveCount(1);
    expect(await operations(standIn, since, "JoinProject")).toHaveLength(1);
    expect(await members(standIn)).toContain(standIn.seedInfo.users.alex);
  });

  test("'Register New Account' carries the space and the invitation", async ({ page, standIn }) => {
    await page.goto(`/signup/invite/${standIn.seedInfo.spaces.marketing}/inv123`);
    await page.getByRole("button", { name: "Register New Account" }).click();
    await expect(page).toHaveURL(new RegExp(`/signup/user/p/${standIn.seedInfo.spaces.marketing}/inv123$`));
  });
});

test.describe("phone hand-off", () => {
  test("a phone signing in is handed to the app with its token, which leaves the address", async ({ browser, standIn }) => {
    const context = await browser.newContext({ baseURL: standIn.baseURL, userAgent: IPHONE_UA });
    const page = await context.newPage();
    const settling = await watchSettling(page);
    // Records every frame the page adds, with its address, before it goes again.
    await page.addInitScript(() => {
      const seen: string[] = [];
      (window as unknown as { __frames: string[] }).__frames = seen;
      new MutationObserver((records) => {
        for (const r of records) r.addedNodes.forEach((n) => n instanceof HTMLIFrameElement && seen.push(n.getAttribute("src") ?? ""));
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto("/signin");
    await page.getByPlaceholder("Enter your email").fill(standIn.seedInfo.demoEmail);
    await page.getByPlaceholder("Enter your password").fill(standIn.seedInfo.demoPassword);
    await page.getByRole("button", { name: "Sign In", exact: true }).click();

    await expect(page.getByRole("heading", { name: "Open Tessarune" })).toBeVisible();
    await expect(page.getByRole("button", { name: "Open the Tessarune App" })).toBeVisible();
    const token = (await context.cookies()).find((c) => c.name === "ws-access-token")!.value;
    const frames = await page.evaluate(() => (window as unknown as { __frames: string[] }).__frames);
    expect(frames).toEqual([`tessarune://login?token=${encodeURIComponent(token)}&email=${encodeURIComponent(standIn.seedInfo.demoEmail)}`]);
    expect(new URL(page.url()).pathname).toBe("/redirect");
    expect(new URL(page.url()).searchParams.has("token")).toBe(false);
    // The frame is gone after a second, and the page stays (no store address is set in this build).
    await expect(page.locator("iframe")).toHaveCount(0);
    expect(await settling.settle()).toEqual([]);
    expect(new URL(page.url()).pathname).toBe("/redirect");
    await context.close();
  });

  test("a desktop browser on a /mobile/ address ends on the start page", async ({ page }) => {
    await page.goto("/mobile/some/where");
    await expect(page).toHaveURL(/\/signin$/);
  });
});
