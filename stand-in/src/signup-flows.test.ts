import { SDL } from "./schema.ts";
import { buildSchema, Kind, validate, type DocumentNode } from "graphql";
import { describe, expect, it } from "vitest";
import { checkMail, sendMail, type Mail } from "./mail.ts";
import { control, gql, Jar, LOGIN, PASSWORD, signedIn, useStandIn } from "./testing.ts";
import { SEED } from "./seed.ts";

const s = useStandIn();

const SIGN_UP = `mutation SetUserBasic($firstname: String, $lastname: String, $email: String, $password: String, $project: ID) {
  setUserBasic(firstname: $firstname, lastname: $lastname, email: $email, password: $password, project: $project) { token user { id email } }
}`;
const VERIFY = "query VerifyAccount($email: String!, $token: String!) { verifyAccount(email: $email, token: $token) { token user { id } } }";
const VERIFY_CODE = "query VerifyAccountCode($email: String!, $code: String!) { verifyAccountCode(email: $email, code: $code) { token user { id } } }";
const RESEND = "mutation ResendEmail($email: String!) { resendEmail(email: $email) }";
const FORGOT = "mutation ForgotPassword($email: String!) { forgotPassword(email: $email) }";
const UPDATE = "mutation UpdatePassword($email: String!, $password: String!, $token: String!) { updatePassword(email: $email, password: $password, token: $token) { token user { id } } }";
const JOIN = "mutation JoinProject($project: ID!) { joinProject(project: $project) { id } }";

const NEW = "newbie@tessarune.test";
const mailbox = (): Promise<Mail[]> => control(s.base, "mailbox");
const lastMail = async (kind: string) => (await mailbox()).filter((m) => m.kind === kind).at(-1)!;

async function signUp(email = NEW) {
  const r = await gql(s.base, new Jar(), SIGN_UP, { firstname: "Nia", lastname: "Newbie", email, password: "first-pw" });
  expect(r.body.errors).toBeUndefined();
  return lastMail("verify");
}

describe("sign-up and verification", () => {
  it("mails a link and a six-digit code; the code verifies once and signs in", async () => {
    const mail = await signUp();
    expect(mail.to).toBe(NEW);
    expect(mail.code).toMatch(/^\d{6}$/);
    expect(mail.link).toBe(`/signup/verify?email=${encodeURIComponent(NEW)}&token=${mail.token}`);

    const jar = new Jar();
    const r = await gql(s.base, jar, VERIFY_CODE, { email: NEW, code: mail.code });
    expect(r.body.data.verifyAccountCode.user.id).toBeTruthy();
    expect(JSON.parse(decodeURIComponent(jar.get("user")!)).email).toBe(NEW);

    const again = await gql(s.base, new Jar(), VERIFY_CODE, { email: NEW, code: mail.code });
    expect(again.body.data.verifyAccountCode).toBeNull();
  });

  it("refuses a wrong code without signing in", async () => {
    const mail = await signUp();
    const jar = new Jar();
    const wrong = mail.code === "000000" ? "111111" : "000000";
    const r = await gql(s.base, jar, VERIFY_CODE, { email: NEW, code: wrong });
    expect(r.body.data.verifyAccountCode).toBeNull();
    expect(jar.cookies.size).toBe(0);
  });

  it("answers why a link no longer works: used, expired, retired by a resend, unknown user", async () => {
    const first = await signUp();
    await gql(s.base, null, RESEND, { email: NEW });
    const second = await lastMail("verify");
    expect(second.token).not.toBe(first.token);

    const retired = await gql(s.base, new Jar(), VERIFY, { email: NEW, token: first.token });
    expect(retired.body.errors[0].message).toBe("Link expired");

    const jar = new Jar();
    const ok = await gql(s.base, jar, VERIFY, { email: NEW, token: second.token });
    expect(ok.body.data.verifyAccount.token).toBe(jar.get("ws-access-token"));

    const used = await gql(s.base, new Jar(), VERIFY, { email: NEW, token: second.token });
    expect(used.body.errors[0].message).toBe("Link used");

    const nobody = await gql(s.base, new Jar(), VERIFY, { email: "ghost@tessarune.test", token: second.token });
    expect(nobody.body.errors[0].message).toBe("No such user");
  });

  it("lets a link expire through test control", async () => {
    const mail = await signUp();
    expect(await control(s.base, "mailbox/expire", { to: NEW, kind: "verify" })).toMatchObject({ expired: 1 });
    const r = await gql(s.base, new Jar(), VERIFY, { email: NEW, token: mail.token });
    expect(r.body.errors[0].message).toBe("Link expired");
    // The account stays unverified: no sign-in with it yet.
    const login = await gql(s.base, new Jar(), LOGIN, { email: NEW, password: "first-pw" });
    expect(login.body.errors[0].message).toBe("Wrong password");
  });
});

describe("password recovery", () => {
  it("mails a link whose token sets the new password once", async () => {
    expect((await gql(s.base, null, FORGOT, { email: "alex@tessarune.test" })).body.data.forgotPassword).toBe(true);
    const mail = await lastMail("recover");
    expect(mail.link).toBe(`/signup/recover?email=${encodeURIComponent("alex@tessarune.test")}&token=${mail.token}`);

    const jar = new Jar();
    const r = await gql(s.base, jar, UPDATE, { email: "alex@tessarune.test", password: "new-pw", token: mail.token });
    expect(r.body.data.updatePassword.user.id).toBe(SEED.users.alex);
    expect(jar.get("user")).toBeTruthy();

    const reuse = await gql(s.base, null, UPDATE, { email: "alex@tessarune.test", password: "other", token: mail.token });
    expect(reuse.body.errors[0].message).toBe("Invalid or expired token");
    expect((await gql(s.base, new Jar(), LOGIN, { email: "alex@tessarune.test", password: "new-pw" })).body.data.login).toBeTruthy();
  });

  it.each([
    ["an empty token", ""],
    ["a made-up token", "f".repeat(32)],
  ])("refuses %s and keeps the old password", async (_case, token) => {
    await gql(s.base, null, FORGOT, { email: "alex@tessarune.test" });
    const r = await gql(s.base, null, UPDATE, { email: "alex@tessarune.test", password: "hijack", token });
    expect(r.body.errors[0].message).toBe("Invalid or expired token");
    expect((await gql(s.base, new Jar(), LOGIN, { email: "alex@tessarune.test", password: PASSWORD })).body.data.login).toBeTruthy();
  });
});

describe("invitations", () => {
  const members = async (id: string) => ((await control(s.base, "records/Project")) as any[]).find((p) => p.id === id).users as string[];

  it("signing in with a space of the user's team adds the user to it", async () => {
    const jar = new Jar();
    const r = await gql(s.base, jar, "mutation Login($email: String!, $password: String, $project: ID) { login(email: $email, password: $password, project: $project) { token } }", {
      email: "alex@tessarune.test", password: PASSWORD, project: SEED.spaces.marketing,
    });
    expect(r.body.data.login.token).toBeTruthy();
    expect(await members(SEED.spaces.marketing)).toContain(SEED.users.alex);
  });

  it("JoinProject adds the signed-in user once", async () => {
    const jar = await signedIn(s.base, "alex@tessarune.test");
    for (let i = 0; i < 2; i++) {
      const r = await gql(s.base, jar, JOIN, { project: SEED.spaces.marketing });
      expect(r.body.data.joinProject.id).toBe(SEED.spaces.marketing);
    }
    expect((await members(SEED.spaces.marketing)).filter((u) => u === SEED.users.alex)).toHaveLength(1);
  });
});

describe("sign-in redirects", () => {
  const start = (provider: string, state: unknown) =>
    fetch(`${s.base}/api/oauth/${provider}/start?state=${encodeURIComponent(Buffer.from(JSON.stringify(state)).toString("base64"))}`, { redirect: "manual" });

  it("signs the demo user in and returns to the state's page with its query", async () => {
    const res = await start("google", { authType: "signin", redirectUri: `${s.base}/redirect`, platform: "desktop", queryParams: { ref: "mail" } });
    expect(res.status).toBe(302);
    const to = new URL(res.headers.get("location")!);
    expect(to.origin + to.pathname).toBe(`${s.base}/redirect`);
    expect(to.searchParams.get("ref")).toBe("mail");
    // Desktop browsers carry the session in cookies only.
    expect(to.searchParams.has("token")).toBe(false);
    const jar = new Jar();
    jar.take(res);
    expect(JSON.parse(decodeURIComponent(jar.get("user")!)).id).toBe(SEED.users.demo);
  });

  it("hands a phone the fresh token and e-mail in the address", async () => {
    const res = await start("apple", { redirectUri: `${s.base}/redirect`, platform: "ios" });
    const jar = new Jar();
    jar.take(res);
    const to = new URL(res.headers.get("location")!);
    expect(to.searchParams.get("token")).toBe(jar.get("ws-access-token"));
    expect(to.searchParams.get("email")).toBe("demo@tessarune.test");
  });

  it.each([
    ["another origin", "https://evil.example/redirect"],
    ["a look-alike host", "http://127.0.0.1.evil.example/redirect"],
    ["no address", undefined],
  ])("never leaves this origin for %s", async (_case, redirectUri) => {
    const res = await start("google", { redirectUri, platform: "desktop" });
    expect(res.headers.get("location")).toBe(`${s.base}/redirect`);
  });

  it("refuses a state that is not JSON", async () => {
    const res = await fetch(`${s.base}/api/oauth/google/start?state=${encodeURIComponent(Buffer.from("nope").toString("base64"))}`, { redirect: "manual" });
    expect(res.status).toBe(400);
    expect(res.headers.get("set-cookie")).toBeNull();
  });
});

describe("mail checks", () => {
  it("only the newest unexpired, unused mail of its kind counts", () => {
    const box: Mail[] = [];
    const t = Date.parse("2030-01-01T00:00:00Z");
    const a = sendMail(box, "x@y.z", "verify", t);
    const b = sendMail(box, "X@Y.z", "verify", t);
    expect(checkMail(box, "x@y.z", "verify", { token: a.token }, t)).toEqual({ ok: false, reason: "expired" });
    expect(checkMail(box, "x@y.z", "verify", { token: b.token }, t)).toMatchObject({ ok: true });
    expect(checkMail(box, "x@y.z", "recover", { token: b.token }, t)).toEqual({ ok: false, reason: "unknown" });
    expect(checkMail(box, "x@y.z", "verify", { code: "" }, t)).toEqual({ ok: false, reason: "unknown" });
    expect(checkMail(box, "x@y.z", "verify", { token: b.token }, t + 24 * 3600_000)).toEqual({ ok: false, reason: "expired" });
  });
});

it("the sign-up pages' own documents fit the schema", async () => {
  const schema = buildSchema(SDL);
  const path = new URL("../../web/src/js/graphql/signup.ts", import.meta.url).pathname;
  const docs = Object.values((await import(/* @vite-ignore */ path)) as Record<string, DocumentNode>).filter((d) => d?.kind === Kind.DOCUMENT);
  expect(docs.length).toBe(2);
  for (const d of docs) expect(validate(schema, d).map((e) => e.message)).toEqual([]);
});
