import { describe, expect, it } from "vitest";
import { ACCOUNT_ERRORS } from "./accounts.ts";
import { MAIL_ERRORS, MAIL_MISSES, VERIFY_MAILS_PER_HOUR } from "./mail.ts";
import { SEED } from "./seed.ts";
import { INVITES_PER_HOUR, roleOf, TEAM_ERRORS } from "./teams.ts";
import { gql, Jar, PASSWORD, pushesOf, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;
const S = SEED.spaces;
const EMAILS = { demo: "demo@tessarune.test", alex: "alex@tessarune.test", sam: "sam@tessarune.test", priya: "priya@tessarune.test", noor: "noor@tessarune.test" } as const;
type Who = keyof typeof EMAILS;

async function as(who: Who | Jar | null, query: string, variables?: Record<string, unknown>) {
  const jar = who === null ? null : typeof who === "string" ? await signedIn(s.base, EMAILS[who]) : who;
  const r = await gql(s.base, jar, query, variables);
  return { data: r.body.data, errors: (r.body.errors ?? []).map((e: { message: string }) => e.message) as string[], jar };
}
const mails = (to: string, kind: string) => s.store.mailbox.filter((m) => m.to === to && m.kind === kind);

const EDI_USER_BASIC = `mutation EdiUserBasic($id: ID!, $email: String, $password: String!, $firstname: String, $token: String) {
  ediUserBasic(id: $id, email: $email, password: $password, firstname: $firstname, token: $token) { token user { id } }
}`;
const SET_USER_BASIC = `mutation SetUserBasic($email: String, $password: String, $firstname: String, $project: ID, $invited: ID) {
  setUserBasic(email: $email, password: $password, firstname: $firstname, project: $project, invited: $invited) { user { id } }
}`;
const EDI_USER = "mutation EdiUser($id: ID!, $email: String, $firstname: String) { ediUser(id: $id, email: $email, firstname: $firstname) { id email firstname } }";
const VERIFY_CODE = "query VerifyAccountCode($email: String!, $code: String!) { verifyAccountCode(email: $email, code: $code) { token user { id } } }";
const VERIFY = "query VerifyAccount($email: String!, $token: String!) { verifyAccount(email: $email, token: $token) { token user { id } } }";
const UPDATE_PASSWORD = "mutation UpdatePassword($email: String!, $password: String!, $token: String!) { updatePassword(email: $email, password: $password, token: $token) { token } }";
const FORGOT = "mutation ForgotPassword($email: String!) { forgotPassword(email: $email) }";
const LOGIN = "mutation Login($email: String!, $password: String) { login(email: $email, password: $password) { token } }";
const ADD_USER_TEAM = "mutation AddUserTeam($email: String, $id: ID) { addUserTeam(email: $email, id: $id) { id users { id } invited { id } } }";
const UPDATE_TEAM = `mutation UpdateTeam($team: ID!, $name: String, $reportsAi: Boolean, $brainMention: Boolean, $logo: String, $kick: ID) {
  updateTeam(team: $team, name: $name, reportsAi: $reportsAi, brainMention: $brainMention, logo: $logo, kick: $kick) { id name }
}`;
const SET_ROLE = "mutation SetTeamRole($team: ID!, $user: ID!, $role: String!) { setTeamRole(team: $team, user: $user, role: $role) { id } }";
const LEAVE_TEAM = "mutation LeaveTeam($team: ID!) { leaveTeam(team: $team) { id } }";
const REMOVE_USER_TEAM = "mutation RemoveUserTeam($user: ID!, $team: ID!) { removeUserTeam(user: $user, team: $team) { id } }";
const DEL_PROJECT = "mutation DelProject($project: ID!) { delProject(project: $project) { id deletedAt users { id } } }";
const EDI_PROJECT = "mutation EdiProject($id: ID!, $users: [ID], $newusers: [Employee]) { ediProject(id: $id, users: $users, newusers: $newusers) { id users { id } } }";
const SET_PROJECT = "mutation SetProject($name: String!, $users: [ID!], $newusers: [Employee]) { setProject(name: $name, users: $users, newusers: $newusers) { id users { id } } }";
const SETTING = "mutation SetSetting($name: String!, $active: Boolean!) { setSetting(name: $name, active: $active) { id } }";
const USERS = "query GetUsers { getUsers { id deviceId settings { name active } } }";

/** Invites `email` into the demo team as Dana, answering the invitation mail. */
async function invite(email: string) {
  expect((await as("demo", ADD_USER_TEAM, { email })).errors).toEqual([]);
  return mails(email, "invite").at(-1)!;
}

describe("a pending invitation is taken only with its mail's token", () => {
  it.each<[string, (m: { token: string }) => Record<string, unknown>]>([
    ["without a token", () => ({})],
    ["with a made-up token", () => ({ token: "0".repeat(32) })],
    ["with the token of another invitation", () => ({ token: s.store.mailbox.find((m) => m.to === "other@example.test")!.token })],
    ["with its token but another address", (m) => ({ token: m.token, email: "taker@example.test" })],
  ])("refuses to complete an invited account %s", async (_what, extra) => {
    const mail = await invite("invitee@example.test");
    await invite("other@example.test");
    const r = await as(null, EDI_USER_BASIC, { id: mail.invitedId, password: "taken!", ...extra(mail) });
    expect(r.errors).toEqual([ACCOUNT_ERRORS.badInvitation]);
    expect(r.jar).toBeNull();
    expect(s.store.get("User", mail.invitedId)!.isAuth).toBe(false);
    expect(s.store.get("Team", SEED.team)!.users).not.toContain(mail.invitedId);
  });

  it("completes the account with its mail's token once: signed in, in the team, the token spent", async () => {
    const mail = await invite("invitee@example.test");
    const jar = new Jar();
    const r = await as(jar, EDI_USER_BASIC, { id: mail.invitedId, password: "mine!", firstname: "Ivy", token: mail.token });
    expect(r.errors).toEqual([]);
    expect(jar.get("ws-access-token")).toBeTruthy();
    expect(s.store.get("Team", SEED.team)!.users).toContain(mail.invitedId);
    expect(s.store.get("Team", SEED.team)!.invited).not.toContain(mail.invitedId);
    const again = await as(null, EDI_USER_BASIC, { id: mail.invitedId, password: "again", token: mail.token });
    expect(again.errors).toEqual([ACCOUNT_ERRORS.wrongUser]);
  });
});

const INVITE_LINK = "mutation InviteLink($project: ID!) { inviteLink(project: $project) }";

describe("signing up into a space needs an invitation link the server made", () => {
  const link = async (who: Who, project: string) => (await as(who, INVITE_LINK, { project })).data.inviteLink as string;

  it.each<[string, () => Promise<Record<string, unknown>>]>([
    ["a space without any invitation", async () => ({ project: S.engineering })],
    ["a space with a member's id as the invitation", async () => ({ project: S.engineering, invited: U.alex })],
    ["a member's id alone", async () => ({ invited: U.alex })],
    ["a made-up token", async () => ({ project: S.engineering, invited: "0".repeat(32) })],
    ["another space's link", async () => ({ project: S.engineering, invited: await link("demo", S.marketing) })],
    ["the link of a maker who has left the space since", async () => {
      const token = await link("alex", S.engineering);
      await as("alex", DEL_PROJECT, { project: S.engineering });
      return { project: S.engineering, invited: token };
    }],
  ])("refuses %s, and makes no account", async (_what, extra) => {
    const vars = await extra();
    const r = await as(null, SET_USER_BASIC, { email: "walker@example.test", password: "pw", firstname: "W", ...vars });
    expect(r.errors).toEqual([ACCOUNT_ERRORS.badInvitation]);
    expect(s.store.userByEmail("walker@example.test")).toBeUndefined();
  });

  it.each<[string, Who, string, string]>([
    ["someone's personal space", "demo", S.personal, "Wrong Project"],
    ["a space the caller is not in", "alex", S.marketing, "Wrong Project"],
    ["another team's space", "noor", S.engineering, "Wrong Project"],
  ])("no link is made for %s", async (_what, who, project, error) => {
    expect((await as(who, INVITE_LINK, { project })).errors).toEqual([error]);
  });

  it("joins the link's team and space through a member's link, which stays the same while it stands", async () => {
    const token = await link("alex", S.engineering);
    expect(token).toMatch(/^[0-9a-f]{32}$/);
    expect(await link("alex", S.engineering)).toBe(token);
    const r = await as(null, SET_USER_BASIC, { email: "walker@example.test", password: "pw", firstname: "W", project: S.engineering, invited: token });
    expect(r.errors).toEqual([]);
    const id = r.data.setUserBasic.user.id;
    expect(s.store.get("Project", S.engineering)!.users).toContain(id);
    expect(s.store.get("Team", SEED.team)!.users).toContain(id);
    expect(s.store.get("User", id)!.team).toBe(SEED.team);
  });
});

describe("a sign-up for an address that already has a record changes nothing until its owner verifies it", () => {
  const RESEND = "mutation ResendEmail($email: String!) { resendEmail(email: $email) }";
  const records = () => JSON.stringify([s.store.list("User"), s.store.list("Team"), s.store.list("Project"), [...s.store.passwords]]);
  const GUEST = "guest@tessarune.test";
  const ATTACK = { email: GUEST, password: "attacker-pw", firstname: "Mallory" };

  it.each<[string, () => Promise<void>]>([
    ["a pending invitee's", async () => undefined],
    ["an unverified sign-up's", async () => {
      await as(null, SET_USER_BASIC, { email: "unverified@example.test", password: "owner-pw", firstname: "Una" });
    }],
  ])("%s record keeps its password, names and teams", async (what, setUp) => {
    await setUp();
    const email = what.startsWith("a pending") ? GUEST : "unverified@example.test";
    const before = records();
    const attacker = new Jar();
    const r = await as(attacker, SET_USER_BASIC, { ...ATTACK, email });
    expect(r.errors).toEqual([]);
    expect(records()).toBe(before);

    // The owner opens the newest mail in a browser of their own: verified and signed in, but not with the
    // attacker's password, which never signs in.
    const mail = mails(email, "verify").at(-1)!;
    const owner = new Jar();
    expect((await as(owner, VERIFY, { email, token: mail.token })).data.verifyAccount).toBeTruthy();
    expect((await as(null, LOGIN, { email, password: ATTACK.password })).errors).toEqual(["Wrong password"]);
    expect(s.store.userByEmail(email)!.firstname).not.toBe("Mallory");
  });

  it("applies the waiting sign-up in the browser that made it, once the code from the mail comes back", async () => {
    const browser = new Jar();
    expect((await as(browser, SET_USER_BASIC, { email: GUEST, password: "guest-pw", firstname: "Gus" })).errors).toEqual([]);
    expect(s.store.get("User", U.invited)!.isAuth).toBe(false);
    const code = mails(GUEST, "verify").at(-1)!.code!;
    expect((await as(browser, VERIFY_CODE, { email: GUEST, code })).data.verifyAccountCode.user.id).toBe(U.invited);
    expect(s.store.get("User", U.invited)).toMatchObject({ isAuth: true, firstname: "Gus" });
    expect((await as(null, LOGIN, { email: GUEST, password: "guest-pw" })).errors).toEqual([]);
    // The address is proved, so the team's invitation is taken.
    expect(s.store.get("Team", SEED.team)!.users).toContain(U.invited);
  });

  it("resends at most a few mails an hour to one address, sign-ups included", async () => {
    for (let i = 0; i < VERIFY_MAILS_PER_HOUR; i++) expect((await as(null, RESEND, { email: GUEST })).data.resendEmail).toBe(true);
    expect((await as(null, RESEND, { email: GUEST })).errors).toEqual([MAIL_ERRORS.tooMany]);
    expect((await as(null, SET_USER_BASIC, ATTACK)).errors).toEqual([MAIL_ERRORS.tooMany]);
    expect(mails(GUEST, "verify")).toHaveLength(VERIFY_MAILS_PER_HOUR);
  });

  it("counts wrong codes across every mail of the hour: a fresh mail does not start the count again", async () => {
    const miss = (code: string) => (code === "000000" ? "111111" : "000000");
    await as(null, RESEND, { email: GUEST });
    for (let i = 0; i < MAIL_MISSES - 1; i++) await as(null, VERIFY_CODE, { email: GUEST, code: miss(mails(GUEST, "verify").at(-1)!.code!) });
    await as(null, RESEND, { email: GUEST });
    await as(null, VERIFY_CODE, { email: GUEST, code: miss(mails(GUEST, "verify").at(-1)!.code!) });
    await as(null, RESEND, { email: GUEST });
    const right = mails(GUEST, "verify").at(-1)!.code!;
    expect((await as(null, VERIFY_CODE, { email: GUEST, code: right })).data.verifyAccountCode).toBeNull();
    expect(s.store.get("User", U.invited)!.isAuth).toBe(false);
  });
});

describe("a team of one's own", () => {
  it("is owned by the person who signed up with it, who may then rename it and invite", async () => {
    const r = await as(null, SET_USER_BASIC, { email: "founder@example.test", password: PASSWORD, firstname: "F" });
    const id = r.data.setUserBasic.user.id;
    const team = s.store.get("Team", s.store.get("User", id)!.team)!;
    expect(team.roles).toEqual([{ user: id, role: "owner" }]);
    s.store.put("User", { id, isAuth: true });
    const jar = await signedIn(s.base, "founder@example.test");
    expect((await as(jar, UPDATE_TEAM, { team: team.id, name: "Founders" })).errors).toEqual([]);
    expect((await as(jar, ADD_USER_TEAM, { email: "first.hire@example.test" })).errors).toEqual([]);
  });
});

describe("changing one's sign-in address", () => {
  it("mails a code to the new address and changes nothing until the code comes back", async () => {
    const dana = await signedIn(s.base);
    const r = await as(dana, EDI_USER, { id: U.demo, email: "dana.new@example.test" });
    expect(r.errors).toEqual([]);
    expect(r.data.ediUser.email).toBe(EMAILS.demo);
    expect(s.store.get("User", U.demo)!.email).toBe(EMAILS.demo);
    expect((await as(null, LOGIN, { email: EMAILS.demo, password: PASSWORD })).errors).toEqual([]);

    const code = mails("dana.new@example.test", "change").at(-1)!.code!;
    const wrong = code === "000000" ? "111111" : "000000";
    expect((await as(null, VERIFY_CODE, { email: "dana.new@example.test", code: wrong })).data.verifyAccountCode).toBeNull();
    const jar = new Jar();
    const ok = await as(jar, VERIFY_CODE, { email: "dana.new@example.test", code });
    expect(ok.data.verifyAccountCode.user.id).toBe(U.demo);
    expect(s.store.get("User", U.demo)!.email).toBe("dana.new@example.test");
    expect((await as(null, LOGIN, { email: "dana.new@example.test", password: PASSWORD })).errors).toEqual([]);
    expect((await as(null, LOGIN, { email: EMAILS.demo, password: PASSWORD })).errors).toEqual(["No such user found"]);
  });

  it.each<[string, string, string]>([
    ["another member's address", EMAILS.alex, ACCOUNT_ERRORS.emailInUse],
    ["an account's address in another case", "NOOR@tessarune.test", ACCOUNT_ERRORS.emailInUse],
    ["a pending invitee's address", "guest@tessarune.test", ACCOUNT_ERRORS.emailInUse],
    ["a malformed address", "not an address", ACCOUNT_ERRORS.badEmail],
  ])("refuses %s and mails nothing", async (_what, email, error) => {
    const r = await as("demo", EDI_USER, { id: U.demo, email });
    expect(r.errors).toEqual([error]);
    expect(s.store.mailbox.filter((m) => m.kind === "change")).toEqual([]);
    expect(s.store.get("User", U.demo)!.email).toBe(EMAILS.demo);
  });

  it("keeps the address when it was taken between the request and the code", async () => {
    await as("demo", EDI_USER, { id: U.demo, email: "wanted@example.test" });
    await as(null, SET_USER_BASIC, { email: "wanted@example.test", password: "pw", firstname: "Q" });
    const code = mails("wanted@example.test", "change").at(-1)!.code!;
    const r = await as(null, VERIFY_CODE, { email: "wanted@example.test", code });
    expect(r.data?.verifyAccountCode ?? null).toBeNull();
    expect(s.store.get("User", U.demo)!.email).toBe(EMAILS.demo);
  });

  it("saving the profile with the same address sends no mail", async () => {
    expect((await as("demo", EDI_USER, { id: U.demo, email: EMAILS.demo, firstname: "Dana" })).errors).toEqual([]);
    expect(s.store.mailbox).toEqual([]);
  });
});

describe("codes die after a few wrong attempts", () => {
  const signUp = async () => {
    await as(null, SET_USER_BASIC, { email: "counted@example.test", password: "pw", firstname: "C" });
    return mails("counted@example.test", "verify").at(-1)!;
  };
  const miss = (code: string) => (code === "000000" ? "111111" : "000000");

  it.each<[string, () => Promise<{ tryWrong: () => Promise<unknown>; tryRight: () => Promise<boolean> }>]>([
    ["a verification code", async () => {
      const m = await signUp();
      return {
        tryWrong: () => as(null, VERIFY_CODE, { email: m.to, code: miss(m.code!) }),
        tryRight: async () => !!(await as(null, VERIFY_CODE, { email: m.to, code: m.code! })).data.verifyAccountCode,
      };
    }],
    ["a verification link's token", async () => {
      const m = await signUp();
      return {
        tryWrong: () => as(null, VERIFY, { email: m.to, token: "f".repeat(32) }),
        tryRight: async () => !!(await as(null, VERIFY, { email: m.to, token: m.token })).data?.verifyAccount,
      };
    }],
    ["a recovery token", async () => {
      await as(null, FORGOT, { email: EMAILS.sam });
      const m = mails(EMAILS.sam, "recover").at(-1)!;
      return {
        tryWrong: () => as(null, UPDATE_PASSWORD, { email: m.to, password: "x", token: "f".repeat(32) }),
        tryRight: async () => !!(await as(null, UPDATE_PASSWORD, { email: m.to, password: "x", token: m.token })).data?.updatePassword,
      };
    }],
    ["an address change's code", async () => {
      await as("priya", EDI_USER, { id: U.priya, email: "priya.new@example.test" });
      const m = mails("priya.new@example.test", "change").at(-1)!;
      return {
        tryWrong: () => as(null, VERIFY_CODE, { email: m.to, code: miss(m.code!) }),
        tryRight: async () => !!(await as(null, VERIFY_CODE, { email: m.to, code: m.code! })).data.verifyAccountCode,
      };
    }],
  ])("%s still works after fewer misses than the limit, and no longer after the limit", async (_what, make) => {
    const a = await make();
    for (let i = 0; i < MAIL_MISSES - 1; i++) await a.tryWrong();
    expect(await a.tryRight()).toBe(true);

    s.reset();
    const b = await make();
    for (let i = 0; i < MAIL_MISSES; i++) await b.tryWrong();
    expect(await b.tryRight()).toBe(false);
  });
});

describe("adding to a team invites", () => {
  it("an existing account of another team is only invited, and joins once it takes its mail's link", async () => {
    const r = await as("demo", ADD_USER_TEAM, { email: EMAILS.noor });
    expect(r.errors).toEqual([]);
    const team = () => s.store.get("Team", SEED.team)!;
    expect(team().users).not.toContain(U.noor);
    expect(team().invited).toContain(U.noor);
    const mail = mails(EMAILS.noor, "invite").at(-1)!;
    expect(mail.link).toMatch(/^\/api\/invitation\?token=[0-9a-f]{32}$/);

    expect((await fetch(`${s.base}/api/invitation?token=${"0".repeat(32)}`, { redirect: "manual" })).status).toBe(410);
    expect(team().users).not.toContain(U.noor);
    const took = await fetch(`${s.base}${mail.link}`, { redirect: "manual" });
    expect([took.status, took.headers.get("location")]).toEqual([302, "/"]);
    expect(team().users).toContain(U.noor);
    expect(team().invited).not.toContain(U.noor);
    // Noor's own team stays her current one.
    expect(s.store.get("User", U.noor)!.team).toBe(SEED.otherTeam);
    expect((await fetch(`${s.base}${mail.link}`, { redirect: "manual" })).status).toBe(410);
  });
});

describe("team roles", () => {
  it.each<[string, Record<string, unknown>]>([
    ["rename the team", { name: "Taken over" }],
    ["change its assistant switches", { reportsAi: true }],
    ["change @brain mentions", { brainMention: false }],
    ["change its logo", { logo: "data:image/png;base64,AAAA" }],
  ])("a member may not %s; an owner and an admin may", async (_what, fields) => {
    const member = await as("alex", UPDATE_TEAM, { team: SEED.team, ...fields });
    expect(member.errors).toEqual([TEAM_ERRORS.notAllowed]);
    await as("demo", SET_ROLE, { team: SEED.team, user: U.sam, role: "admin" });
    expect((await as("sam", UPDATE_TEAM, { team: SEED.team, ...fields })).errors).toEqual([]);
    expect((await as("demo", UPDATE_TEAM, { team: SEED.team, ...fields })).errors).toEqual([]);
  });

  it.each<[string, Who, string, Record<string, unknown>, string | null]>([
    ["a member changes a role", "alex", SET_ROLE, { team: SEED.team, user: U.priya, role: "admin" }, TEAM_ERRORS.notAllowed],
    ["an admin changes a member's role", "sam", SET_ROLE, { team: SEED.team, user: U.alex, role: "admin" }, null],
    ["an admin makes someone owner", "sam", SET_ROLE, { team: SEED.team, user: U.alex, role: "owner" }, TEAM_ERRORS.notAllowed],
    ["an admin demotes the owner", "sam", SET_ROLE, { team: SEED.team, user: U.demo, role: "member" }, TEAM_ERRORS.notAllowed],
    ["the last owner leaves", "demo", LEAVE_TEAM, { team: SEED.team }, TEAM_ERRORS.lastOwner],
  ])("%s: %j", async (_what, who, query, vars, error) => {
    expect((await as("demo", SET_ROLE, { team: SEED.team, user: U.sam, role: "admin" })).errors).toEqual([]);
    const r = await as(who, query, vars);
    expect(r.errors).toEqual(error ? [error] : []);
    expect(s.store.get("Team", SEED.team)!.users).toContain(U.demo);
  });

  it.each<[string, string, Record<string, unknown>]>([
    ["remove", REMOVE_USER_TEAM, { team: SEED.team, user: U.alex }],
    ["kick", UPDATE_TEAM, { team: SEED.team, kick: U.alex }],
    ["demote", SET_ROLE, { team: SEED.team, user: U.alex, role: "member" }],
  ])("an admin may not %s one of two owners: only owners take the owner role away", async (_what, query, vars) => {
    await as("demo", SET_ROLE, { team: SEED.team, user: U.alex, role: "owner" });
    await as("demo", SET_ROLE, { team: SEED.team, user: U.sam, role: "admin" });
    const before = JSON.stringify(s.store.get("Team", SEED.team));
    expect((await as("sam", query, vars)).errors).toEqual([TEAM_ERRORS.notAllowed]);
    expect(JSON.stringify(s.store.get("Team", SEED.team))).toBe(before);
    // An owner may.
    expect((await as("demo", query, vars)).errors).toEqual([]);
  });

  it("the team's author, once removed and invited again, comes back as a member", async () => {
    await as("demo", SET_ROLE, { team: SEED.team, user: U.alex, role: "owner" });
    expect((await as("alex", REMOVE_USER_TEAM, { team: SEED.team, user: U.demo })).errors).toEqual([]);
    expect((await as("alex", ADD_USER_TEAM, { email: EMAILS.demo })).errors).toEqual([]);
    const took = await fetch(`${s.base}${mails(EMAILS.demo, "invite").at(-1)!.link}`, { redirect: "manual" });
    expect(took.status).toBe(302);
    expect(s.store.get("Team", SEED.team)!.users).toContain(U.demo);
    expect(roleOf(s.store.get("Team", SEED.team)!, U.demo)).toBe("member");
    expect((await as("demo", SET_ROLE, { team: SEED.team, user: U.sam, role: "admin" })).errors).toEqual([TEAM_ERRORS.notAllowed]);
  });

  it("an owner leaves once another owner remains", async () => {
    await as("demo", SET_ROLE, { team: SEED.team, user: U.alex, role: "owner" });
    expect((await as("demo", LEAVE_TEAM, { team: SEED.team })).errors).toEqual([]);
  });
});

describe("removal from the team ends access", () => {
  const READS: [string, string, Record<string, unknown>, (d: any) => unknown][] = [
    ["the team's spaces", "query { getProjects { id } }", {}, (d) => d.getProjects],
    ["a space's tasks", "query T($p: ID) { getTasksNew(project: $p) { id } }", { p: S.engineering }, (d) => d.getTasksNew],
    ["a space's files", "query F($p: ID) { getFiles(project: $p) { id } }", { p: S.engineering }, (d) => d.getFiles],
  ];
  const WRITES: [string, string, Record<string, unknown>, string][] = [
    ["a message into a space", "mutation M($p: ID) { setMessage(project: $p, body: \"still here\", type: \"text\") { id } }", { p: S.engineering }, "Wrong conversation"],
    ["a message into the team's private conversation", "mutation M($c: ID) { setMessage(privat: $c, body: \"still here\", type: \"text\") { id } }", { c: SEED.privatSam }, "Wrong conversation"],
    ["a task in a space", "mutation T($p: ID) { setTask(name: \"x\", project: $p) { id } }", { p: S.engineering }, "Wrong Project"],
  ];

  it("takes the member out of the team's spaces and private conversations, and tells them", async () => {
    const pushed = pushesOf(s.pubsub, "subProject", U.sam);
    expect((await as("demo", REMOVE_USER_TEAM, { team: SEED.team, user: U.sam })).errors).toEqual([]);
    expect(s.store.list("Project", (p) => p.team === SEED.team && p.users.includes(U.sam))).toEqual([]);
    expect(s.store.get("Privat", SEED.privatSam)!.users).toEqual([U.demo]);
    expect((await pushed()).map((p) => p.id).sort()).toEqual([S.engineering, S.marketing].sort());
  });

  it.each(READS)("a removed member reads none of %s", async (_what, query, vars, pick) => {
    const sam = await signedIn(s.base, EMAILS.sam);
    expect((await as("demo", REMOVE_USER_TEAM, { team: SEED.team, user: U.sam })).errors).toEqual([]);
    const r = await as(sam, query, vars);
    expect(pick(r.data ?? {}) ?? []).toEqual([]);
  });

  it.each(WRITES)("a removed member writes no %s, and nothing changes", async (_what, query, vars, error) => {
    const sam = await signedIn(s.base, EMAILS.sam);
    expect((await as("demo", REMOVE_USER_TEAM, { team: SEED.team, user: U.sam })).errors).toEqual([]);
    const before = JSON.stringify(s.store.types().map((t) => s.store.list(t)));
    expect((await as(sam, query, vars)).errors).toEqual([error]);
    expect(JSON.stringify(s.store.types().map((t) => s.store.list(t)))).toBe(before);
  });
});

describe("leaving a space", () => {
  it("takes only the caller out; the others keep the space", async () => {
    const before = s.store.get("Project", S.engineering)!.users as string[];
    const r = await as("alex", DEL_PROJECT, { project: S.engineering });
    expect(r.errors).toEqual([]);
    const after = s.store.get("Project", S.engineering)!;
    expect(after.deletedAt ?? null).toBeNull();
    expect(after.users).toEqual(before.filter((id) => id !== U.alex));
  });

  it.each<[string, Who, boolean]>([
    ["a space's author", "alex", true],
    ["a team owner", "demo", true],
    ["a member who is not an admin", "sam", false],
  ])("the last member leaving deletes the space when that member is %s", async (_what, who, deleted) => {
    const made = await as("alex", SET_PROJECT, { name: "Solo", users: [U.alex, U.demo, U.sam] });
    const id = made.data.setProject.id;
    for (const other of (["alex", "demo", "sam"] as Who[]).filter((x) => x !== who)) await as(other, DEL_PROJECT, { project: id });
    const r = await as(who, DEL_PROJECT, { project: id });
    expect(r.errors).toEqual([]);
    expect(!!s.store.get("Project", id)!.deletedAt).toBe(deleted);
    expect(s.store.get("Project", id)!.users).toEqual(deleted ? [U[who as "alex"]] : []);
  });
});

describe("inviting more people into a space", () => {
  it("mails every new address; only members are in the space, and an invitee joins it when it accepts", async () => {
    const r = await as("demo", EDI_PROJECT, { id: S.engineering, newusers: [{ email: "second@example.test" }, { email: EMAILS.noor }, { email: EMAILS.alex }] });
    expect(r.errors).toEqual([]);
    const space = () => s.store.get("Project", S.engineering)!.users as string[];
    const pending = s.store.userByEmail("second@example.test")!;
    // Alex is a member of the team and joins at once; the invitees wait outside the space.
    expect(space()).toContain(U.alex);
    expect(space()).not.toContain(pending.id);
    expect(space()).not.toContain(U.noor);
    expect(["second@example.test", EMAILS.noor, EMAILS.alex].map((to) => mails(to, "invite").length)).toEqual([1, 1, 0]);
    expect(mails("second@example.test", "invite")[0].html).toContain("Engineering");
    // A second space's invitation to the same address: accepting takes the invitee into both.
    expect((await as("demo", EDI_PROJECT, { id: S.marketing, newusers: [{ email: "second@example.test" }] })).errors).toEqual([]);
    expect(s.store.get("Project", S.marketing)!.users).not.toContain(pending.id);

    await fetch(`${s.base}${mails(EMAILS.noor, "invite")[0].link}`, { redirect: "manual" });
    expect(space()).toContain(U.noor);
    const mail = mails("second@example.test", "invite")[0];
    expect((await as(null, EDI_USER_BASIC, { id: pending.id, password: "mine!", token: mail.token })).errors).toEqual([]);
    expect(space()).toContain(pending.id);
    expect(s.store.get("Project", S.marketing)!.users).toContain(pending.id);
  });

  it("a new space's invitations are mailed too", async () => {
    const r = await as("demo", SET_PROJECT, { name: "Launch", newusers: [{ email: "launch@example.test" }] });
    expect(r.errors).toEqual([]);
    expect(mails("launch@example.test", "invite")).toHaveLength(1);
  });

  it.each<[string, string, () => Record<string, unknown>]>([
    ["a space's list that passes the hourly limit part-way", EDI_PROJECT, () => ({ id: S.engineering, newusers: [{ email: "a@example.test" }, { email: "b@example.test" }] })],
    ["a new space's list that passes the hourly limit part-way", SET_PROJECT, () => ({ name: "Half", newusers: [{ email: "a@example.test" }, { email: "b@example.test" }] })],
    ["a list with a malformed address last", EDI_PROJECT, () => ({ id: S.engineering, newusers: [{ email: "c@example.test" }, { email: "not an address" }] })],
  ])("refuses %s whole: nobody is mailed or invited and the space is unchanged", async (_what, query, vars) => {
    // Nine invitations this hour: one more fits, two do not.
    for (let i = 0; i < INVITES_PER_HOUR - 1; i++) await invite(`earlier${i}@example.test`);
    const before = JSON.stringify([s.store.list("Project"), s.store.list("Team"), s.store.list("User"), s.store.mailbox]);
    const r = await as("demo", query, vars());
    expect(r.errors).toHaveLength(1);
    expect(JSON.stringify([s.store.list("Project"), s.store.list("Team"), s.store.list("User"), s.store.mailbox])).toBe(before);
  });
});

describe("a member's settings and device id", () => {
  it("are read by that member only", async () => {
    await as("alex", SETTING, { name: "darkmode", active: true });
    s.store.put("User", { id: U.alex, deviceId: "alex-phone" });
    const seen = async (who: Who) => ((await as(who, USERS)).data.getUsers as { id: string; deviceId: string | null; settings: unknown[] | null }[])
      .find((u) => u.id === U.alex)!;
    expect(await seen("alex")).toMatchObject({ deviceId: "alex-phone", settings: [{ name: "darkmode", active: true }] });
    const other = await seen("demo");
    expect(other.deviceId).toBeNull();
    expect(other.settings ?? []).toEqual([]);
  });
});
