import { createHmac } from "node:crypto";
import { describe, expect, it } from "vitest";
import { SEED } from "./seed.ts";
import { INVITES_PER_HOUR, TEAM_ERRORS } from "./teams.ts";
import { boot, gql, Jar, signedIn, useStandIn } from "./testing.ts";

const SECRET = "affiliate-secret-for-tests-3b9f";

const s = useStandIn({ affiliateSecret: SECRET });

const GET_TEAM = "query GetTeam { getTeam { id name url users { id } } }";
const GET_TEAMS = "query GetTeams { getTeams { id } }";
const UPDATE_TEAM = `mutation UpdateTeam($team: ID!, $url: String, $user: ID, $kick: ID, $name: String, $reportsAi: Boolean) {
  updateTeam(team: $team, url: $url, user: $user, kick: $kick, name: $name, reportsAi: $reportsAi) { id name url reportsAi users { id } }
}`;
const SET_TEAM = "mutation SetTeam($name: String, $logo: String) { setTeam(name: $name, logo: $logo) { id name logo url users { id } } }";
const LEAVE_TEAM = "mutation LeaveTeam($team: ID!) { leaveTeam(team: $team) { id users { id } } }";
const ADD_USER_TEAM = `mutation AddUserTeam($email: String, $id: ID, $text: String, $type: String) {
  addUserTeam(email: $email, id: $id, text: $text, type: $type) { id users { id } invited { id email } }
}`;
const REMOVE_USER_TEAM = "mutation RemoveUserTeam($user: ID!, $team: ID!) { removeUserTeam(user: $user, team: $team) { id users { id } invited { id } } }";
const REFERRAL = "query GetReferralToken { getReferralToken }";

const U = SEED.users;
const ids = (xs: { id: string }[]) => xs.map((x) => x.id).sort();
const cookieTeam = (jar: Jar) => JSON.parse(decodeURIComponent(jar.get("user")!)).team;
const storedTeam = (id: string) => s.store.get("Team", id)!;

/** The next record pushed on subTeam to `userId`, or null when none comes within a short wait. */
function nextTeamPush(userId: string) {
  const it = s.pubsub.iterate("subTeam", userId);
  return async () => {
    const got = await Promise.race([it.next(), new Promise<null>((r) => setTimeout(() => r(null), 300))]);
    await it.return!();
    return got && !got.done ? got.value.subTeam : null;
  };
}

describe("current team", () => {
  it("puts the current team's id in the user cookie at sign-in", async () => {
    const jar = await signedIn(s.base);
    expect(cookieTeam(jar)).toBe(SEED.team);
  });

  it("seeds a second team of the demo user", async () => {
    const jar = await signedIn(s.base);
    const r = await gql(s.base, jar, GET_TEAMS);
    expect(ids(r.body.data.getTeams)).toEqual([SEED.team, SEED.secondTeam].sort());
  });

  it("updateTeam with the caller as user switches getTeam and the user cookie to that team", async () => {
    const jar = await signedIn(s.base);
    const alexSees = nextTeamPush(U.alex);
    const r = await gql(s.base, jar, UPDATE_TEAM, { team: SEED.secondTeam, user: U.demo });
    expect(r.body.errors).toBeUndefined();
    expect(r.body.data.updateTeam).toMatchObject({ id: SEED.secondTeam, name: "Tessarune Labs", url: "labs" });
    expect(cookieTeam(jar)).toBe(SEED.secondTeam);
    // The session itself is untouched: only the user cookie is set again.
    expect(r.res.headers.getSetCookie().map((l) => l.split("=")[0])).toEqual(["user"]);

    const now = await gql(s.base, jar, GET_TEAM);
    expect(now.body.data.getTeam).toMatchObject({ id: SEED.secondTeam, name: "Tessarune Labs" });
    expect((await alexSees())?.id).toBe(SEED.secondTeam);

    // And back again.
    await gql(s.base, jar, UPDATE_TEAM, { team: SEED.team, user: U.demo });
    expect((await gql(s.base, jar, GET_TEAM)).body.data.getTeam.id).toBe(SEED.team);
    expect(cookieTeam(jar)).toBe(SEED.team);
  });

  it("refuses a switch to a team the caller is not in, and moving another user", async () => {
    const jar = await signedIn(s.base, "sam@tessarune.test");
    const notMine = await gql(s.base, jar, UPDATE_TEAM, { team: SEED.secondTeam, user: U.sam });
    expect(notMine.body.errors[0]).toMatchObject({ message: "Wrong team", path: ["updateTeam"] });
    const demo = await signedIn(s.base);
    const other = await gql(s.base, demo, UPDATE_TEAM, { team: SEED.secondTeam, user: U.alex });
    expect(other.body.errors[0].message).toBe("Wrong user");
    expect(s.store.get("User", U.sam)!.team).toBe(SEED.team);
    expect(s.store.get("User", U.alex)!.team).toBe(SEED.team);
  });
});

describe("updateTeam", () => {
  it.each(["evil.example/phish?", "evil.example", "Labs", "-labs", "labs-", "la_bs", "", "a".repeat(64), "https://x"])(
    "rejects the address %j with a GraphQL error and keeps the team as it was",
    async (url) => {
      const jar = await signedIn(s.base);
      const r = await gql(s.base, jar, UPDATE_TEAM, { team: SEED.team, url, name: "Renamed" });
      expect(r.status).toBe(200);
      expect(r.body.data.updateTeam).toBeNull();
      expect(r.body.errors[0].message).toMatch(/host label/);
      expect(r.body.errors[0].path).toEqual(["updateTeam"]);
      expect(storedTeam(SEED.team)).toMatchObject({ url: "app", name: "Tessarune Demo" });
    },
  );

  it.each(["new-labs", "x", "a1", "a".repeat(63)])("accepts the plain host label %j and pushes the team to its members", async (url) => {
    const jar = await signedIn(s.base);
    const priyaSees = nextTeamPush(U.priya);
    const r = await gql(s.base, jar, UPDATE_TEAM, { team: SEED.team, url, reportsAi: true });
    expect(r.body.data.updateTeam).toMatchObject({ id: SEED.team, url, reportsAi: true });
    expect(storedTeam(SEED.team).url).toBe(url);
    expect(await priyaSees()).toMatchObject({ id: SEED.team, url });
  });

  it("kicks a member: the team's answer lacks them, and they hear of it", async () => {
    const jar = await signedIn(s.base);
    const samSees = nextTeamPush(U.sam);
    const r = await gql(s.base, jar, UPDATE_TEAM, { team: SEED.team, kick: U.sam });
    expect(ids(r.body.data.updateTeam.users)).toEqual([U.demo, U.alex, U.priya].sort());
    expect((await samSees())?.users.map((u: { id: string }) => u.id)).not.toContain(U.sam);
    // Sam had no other team.
    expect(s.store.get("User", U.sam)!.team).toBeNull();
  });
});

describe("setTeam and leaveTeam", () => {
  it("creates a team with the caller as its only member and makes it current", async () => {
    const jar = await signedIn(s.base);
    const mine = nextTeamPush(U.demo);
    const r = await gql(s.base, jar, SET_TEAM, { name: "Side project", logo: "logo.png" });
    const t = r.body.data.setTeam;
    expect(t).toMatchObject({ name: "Side project", logo: "logo.png" });
    expect(ids(t.users)).toEqual([U.demo]);
    expect((await gql(s.base, jar, GET_TEAM)).body.data.getTeam.id).toBe(t.id);
    expect(cookieTeam(jar)).toBe(t.id);
    expect((await mine())?.id).toBe(t.id);
    expect((await gql(s.base, jar, GET_TEAMS)).body.data.getTeams).toHaveLength(3);
  });

  it("leaving answers the team without the caller, tells the rest, and moves the caller to another team", async () => {
    // Another owner remains, so Dana may go.
    s.store.put("Team", { id: SEED.team, roles: [{ user: U.demo, role: "owner" }, { user: U.alex, role: "owner" }] });
    const jar = await signedIn(s.base);
    const alexSees = nextTeamPush(U.alex);
    const r = await gql(s.base, jar, LEAVE_TEAM, { team: SEED.team });
    expect(r.body.data.leaveTeam.id).toBe(SEED.team);
    expect(ids(r.body.data.leaveTeam.users)).toEqual([U.alex, U.sam, U.priya].sort());
    expect((await alexSees())?.users.map((u: { id: string }) => u.id)).not.toContain(U.demo);
    expect((await gql(s.base, jar, GET_TEAM)).body.data.getTeam.id).toBe(SEED.secondTeam);
    expect(cookieTeam(jar)).toBe(SEED.secondTeam);
    expect(ids((await gql(s.base, jar, GET_TEAMS)).body.data.getTeams)).toEqual([SEED.secondTeam]);
    const again = await gql(s.base, jar, LEAVE_TEAM, { team: SEED.team });
    expect(again.body.errors[0].message).toBe("Wrong team");
  });
});

describe("addUserTeam and removeUserTeam", () => {
  it("invites an unknown address and a registered account alike: neither joins before accepting", async () => {
    const jar = await signedIn(s.base);
    const invited = await gql(s.base, jar, ADD_USER_TEAM, { email: "New.Person@Example.test", id: SEED.secondTeam });
    const team = invited.body.data.addUserTeam;
    expect(team.id).toBe(SEED.secondTeam);
    expect(team.invited.map((u: { email: string }) => u.email)).toEqual(["new.person@example.test"]);
    expect(ids(team.users)).toEqual([U.demo, U.alex].sort());

    const added = await gql(s.base, jar, ADD_USER_TEAM, { email: "priya@tessarune.test", id: SEED.secondTeam });
    expect(ids(added.body.data.addUserTeam.users)).toEqual([U.demo, U.alex].sort());
    expect(added.body.data.addUserTeam.invited.map((u: { email: string }) => u.email)).toContain("priya@tessarune.test");
    // Without an id the caller's current team is meant.
    const current = await gql(s.base, jar, ADD_USER_TEAM, { email: "late@example.test" });
    expect(current.body.data.addUserTeam.id).toBe(SEED.team);
  });

  const invites = () => s.store.mailbox.filter((m) => m.kind === "invite");

  it("mails an address without an account its invitation, with everything it carries escaped", async () => {
    const jar = await signedIn(s.base);
    s.store.put("Team", { id: SEED.team, name: `Demo <b>"crew"</b>` });
    const text = `<img src=x onerror="alert(1)"> & welcome`;
    const r = await gql(s.base, jar, ADD_USER_TEAM, { email: " O'Neil&Co@Example.com ", text, type: "team" });
    expect(r.body.errors).toBeUndefined();
    const invited = s.store.userByEmail("o'neil&co@example.com")!;
    expect(storedTeam(SEED.team).invited).toContain(invited.id);

    const [mail] = invites();
    expect(mail).toMatchObject({ to: "o'neil&co@example.com", from: U.demo, link: `/signup/user/u/${invited.id}?token=${mail.token}` });
    expect(mail.html).toContain("Demo &lt;b&gt;&quot;crew&quot;&lt;/b&gt;");
    expect(mail.html).toContain("o&#39;neil&amp;co@example.com");
    expect(mail.html).toContain("&lt;img src=x onerror=&quot;alert(1)&quot;&gt; &amp; welcome");
    expect(mail.html).not.toMatch(/<img|<b>|onerror="/);

    // A registered account gets a mail whose link accepts; a member stays as is, without one.
    await gql(s.base, jar, ADD_USER_TEAM, { email: "noor@tessarune.test" });
    await gql(s.base, jar, ADD_USER_TEAM, { email: "sam@tessarune.test" });
    expect(invites().map((m) => m.to)).toEqual(["o'neil&co@example.com", "noor@tessarune.test"]);
    expect(invites()[1].link).toMatch(/^\/api\/invitation\?token=/);
  });

  it.each([
    ["an empty address", "  ", TEAM_ERRORS.noEmail],
    ["an invalid address", "friend@example", TEAM_ERRORS.badEmail],
    ["an address with markup", "a@example.com<script>", TEAM_ERRORS.badEmail],
  ])("refuses %s and mails nothing", async (_name, email, error) => {
    const jar = await signedIn(s.base);
    const before = JSON.stringify([storedTeam(SEED.team), s.store.list("User")]);
    expect((await gql(s.base, jar, ADD_USER_TEAM, { email })).body.errors?.[0]?.message).toBe(error);
    expect(JSON.stringify([storedTeam(SEED.team), s.store.list("User")])).toBe(before);
    expect(invites()).toEqual([]);
  });

  it("counts the members page's and the new conversations' invitations against one hourly limit per inviter", async () => {
    const SET_PRIVAT = "mutation SetPrivat($email: String) { setPrivat(email: $email) { id } }";
    const demo = await signedIn(s.base);
    for (let i = 0; i < INVITES_PER_HOUR - 1; i++) {
      expect((await gql(s.base, demo, SET_PRIVAT, { email: `guest${i}@example.com` })).body.errors).toBeUndefined();
    }
    expect((await gql(s.base, demo, ADD_USER_TEAM, { email: "last@example.com" })).body.errors).toBeUndefined();
    const before = JSON.stringify([storedTeam(SEED.team), s.store.mailbox]);
    for (const query of [ADD_USER_TEAM, SET_PRIVAT]) {
      expect((await gql(s.base, demo, query, { email: "one-more@example.com" })).body.errors?.[0]?.message).toBe(TEAM_ERRORS.tooManyInvites);
    }
    expect(JSON.stringify([storedTeam(SEED.team), s.store.mailbox])).toBe(before);
    // A registered account is mailed too, so the limit holds for it; another inviter has a limit of their own.
    expect((await gql(s.base, demo, ADD_USER_TEAM, { email: "noor@tessarune.test" })).body.errors?.[0]?.message).toBe(TEAM_ERRORS.tooManyInvites);
    s.store.put("Team", { id: SEED.team, roles: [{ user: U.demo, role: "owner" }, { user: U.alex, role: "admin" }] });
    const alex = await signedIn(s.base, "alex@tessarune.test");
    expect((await gql(s.base, alex, ADD_USER_TEAM, { email: "one-more@example.com" })).body.errors).toBeUndefined();
  });

  it("an invited address that completes its account from its mail's link joins the inviting team and leaves its invited list", async () => {
    const COMPLETE = `mutation EdiUserBasic($id: ID!, $password: String!, $firstname: String, $token: String) {
      ediUserBasic(id: $id, password: $password, firstname: $firstname, token: $token) { user { id } }
    }`;
    const jar = await signedIn(s.base);
    await gql(s.base, jar, ADD_USER_TEAM, { email: "joiner@example.com" });
    const [mail] = invites();
    // The link names the pre-made account and carries the token the sign-up page sends back.
    const link = new URL(mail.link, "https://web.test");
    const invitedId = link.pathname.match(/^\/signup\/user\/u\/([0-9a-f]{24})$/)![1];
    const teams = s.store.list("Team").length;
    const r = await gql(s.base, null, COMPLETE, { id: invitedId, password: "a-long-secret-7", firstname: "Jo", token: link.searchParams.get("token") });
    expect(r.body.data.ediUserBasic.user.id).toBe(invitedId);
    expect(storedTeam(SEED.team).users).toContain(invitedId);
    expect(storedTeam(SEED.team).invited).not.toContain(invitedId);
    expect(s.store.get("User", invitedId)!.team).toBe(SEED.team);
    expect(s.store.list("Team")).toHaveLength(teams);
  });

  it("removes a member or an invitee and pushes the team to the removed user too", async () => {
    const jar = await signedIn(s.base);
    const samSees = nextTeamPush(U.sam);
    const r = await gql(s.base, jar, REMOVE_USER_TEAM, { team: SEED.team, user: U.sam });
    expect(ids(r.body.data.removeUserTeam.users)).toEqual([U.demo, U.alex, U.priya].sort());
    expect((await samSees())?.id).toBe(SEED.team);
    const guest = await gql(s.base, jar, REMOVE_USER_TEAM, { team: SEED.team, user: U.invited });
    expect(guest.body.data.removeUserTeam.invited).toEqual([]);
    const none = await gql(s.base, jar, REMOVE_USER_TEAM, { team: SEED.team, user: U.invited });
    expect(none.body.errors[0].message).toBe("Wrong user");
  });
});

describe("team roles", () => {
  const SET_ROLE = "mutation SetTeamRole($team: ID!, $user: ID!, $role: String!) { setTeamRole(team: $team, user: $user, role: $role) { id roles { user role } } }";
  const ROLES = "query GetTeam { getTeam { id roles { user role } } }";
  const refusal = (r: { body: { errors?: { message: string }[] } }) => r.body.errors?.[0]?.message;

  it("lists every member's role, the author owning a team without stored roles", async () => {
    const jar = await signedIn(s.base);
    const roles = (await gql(s.base, jar, ROLES)).body.data.getTeam.roles;
    expect(roles).toEqual(expect.arrayContaining([{ user: U.demo, role: "owner" }, { user: U.alex, role: "member" }]));
    expect(roles).toHaveLength(4);
  });

  it.each([
    ["invite", ADD_USER_TEAM, { email: "someone@example.test" }],
    ["remove a member", REMOVE_USER_TEAM, { team: SEED.team, user: U.sam }],
    ["kick a member", UPDATE_TEAM, { team: SEED.team, kick: U.sam }],
    ["change the address", UPDATE_TEAM, { team: SEED.team, url: "alexs-team" }],
    ["change a role", SET_ROLE, { team: SEED.team, user: U.sam, role: "admin" }],
  ])("a plain member may not %s", async (_what, doc, variables) => {
    const jar = await signedIn(s.base, "alex@tessarune.test");
    expect(refusal(await gql(s.base, jar, doc, variables))).toBe("Your role in this team does not allow this");
    expect(storedTeam(SEED.team)).toMatchObject({ url: "app", users: [U.demo, U.alex, U.sam, U.priya] });
  });

  it("an admin invites, removes and changes a member's role but may not change the address; a member may leave on their own", async () => {
    const owner = await signedIn(s.base);
    expect(refusal(await gql(s.base, owner, SET_ROLE, { team: SEED.team, user: U.alex, role: "admin" }))).toBeUndefined();
    const alex = await signedIn(s.base, "alex@tessarune.test");
    expect(refusal(await gql(s.base, alex, ADD_USER_TEAM, { email: "new@example.test" }))).toBeUndefined();
    expect(refusal(await gql(s.base, alex, REMOVE_USER_TEAM, { team: SEED.team, user: U.sam }))).toBeUndefined();
    expect(refusal(await gql(s.base, alex, SET_ROLE, { team: SEED.team, user: U.priya, role: "admin" }))).toBeUndefined();
    expect(refusal(await gql(s.base, alex, UPDATE_TEAM, { team: SEED.team, url: "mine" }))).toBe("Your role in this team does not allow this");
    const priya = await signedIn(s.base, "priya@tessarune.test");
    expect(refusal(await gql(s.base, priya, REMOVE_USER_TEAM, { team: SEED.team, user: U.priya }))).toBeUndefined();
  });

  it.each([
    ["demoted", SET_ROLE, { team: SEED.team, user: U.demo, role: "admin" }],
    ["removed", REMOVE_USER_TEAM, { team: SEED.team, user: U.demo }],
    ["kicked", UPDATE_TEAM, { team: SEED.team, kick: U.demo }],
  ])("the last owner cannot be %s", async (_what, doc, variables) => {
    const jar = await signedIn(s.base);
    expect(refusal(await gql(s.base, jar, doc, variables))).toBe("A team keeps at least one owner");
    expect(storedTeam(SEED.team).users).toContain(U.demo);
    // With a second owner the first may step down.
    await gql(s.base, jar, SET_ROLE, { team: SEED.team, user: U.alex, role: "owner" });
    const r = await gql(s.base, jar, SET_ROLE, { team: SEED.team, user: U.demo, role: "member" });
    expect(r.body.data.setTeamRole.roles).toEqual(expect.arrayContaining([{ user: U.demo, role: "member" }, { user: U.alex, role: "owner" }]));
  });

  it("refuses an unknown role and a person outside the team", async () => {
    const jar = await signedIn(s.base);
    expect(refusal(await gql(s.base, jar, SET_ROLE, { team: SEED.team, user: U.sam, role: "king" }))).toBe("Unknown role");
    expect(refusal(await gql(s.base, jar, SET_ROLE, { team: SEED.team, user: U.noor, role: "admin" }))).toBe("Wrong user");
  });
});

describe("getReferralToken", () => {
  const decode = (part: string) => JSON.parse(Buffer.from(part, "base64url").toString("utf8"));

  it("answers an HS512 token for the signed-in user, signed with the configured secret", async () => {
    const jar = await signedIn(s.base);
    const before = Math.floor(Date.now() / 1000);
    const r = await gql(s.base, jar, REFERRAL);
    const token: string = r.body.data.getReferralToken;
    const [head, body, sig] = token.split(".");
    expect(decode(head)).toEqual({ alg: "HS512", typ: "JWT" });
    const claims = decode(body);
    expect(claims).toMatchObject({ ProductId: "tessarune", UserId: "demo@tessarune.test" });
    expect(claims.iat).toBeGreaterThanOrEqual(before);
    expect(claims.iat).toBeLessThanOrEqual(Math.floor(Date.now() / 1000));
    expect(sig).toBe(createHmac("sha512", SECRET).update(`${head}.${body}`).digest("base64url"));
    expect(sig).not.toBe(createHmac("sha512", "another secret").update(`${head}.${body}`).digest("base64url"));
  });

  it("never carries the secret", async () => {
    const jar = await signedIn(s.base, "alex@tessarune.test");
    const r = await gql(s.base, jar, REFERRAL);
    const text = JSON.stringify(r.body);
    const token: string = r.body.data.getReferralToken;
    expect(decode(token.split(".")[1]).UserId).toBe("alex@tessarune.test");
    const decoded = token.split(".").slice(0, 2).map((p) => Buffer.from(p, "base64url").toString("utf8")).join("");
    for (const hay of [text, decoded]) {
      expect(hay).not.toContain(SECRET);
      expect(hay).not.toContain(Buffer.from(SECRET).toString("base64url"));
    }
  });

  it("needs a session", async () => {
    const r = await gql(s.base, null, REFERRAL);
    expect(r.body.errors[0]).toMatchObject({ message: "No access token", path: ["getReferralToken"] });
  });

  it("uses a random per-process secret when none is set", async () => {
    const other = await boot();
    try {
      const jar = await signedIn(other.base);
      const [head, body, sig] = (await gql(other.base, jar, REFERRAL)).body.data.getReferralToken.split(".");
      expect(sig).toMatch(/^[A-Za-z0-9_-]{86}$/);
      for (const guess of ["", SECRET, "undefined"]) {
        expect(sig).not.toBe(createHmac("sha512", guess).update(`${head}.${body}`).digest("base64url"));
      }
    } finally {
      await other.close();
    }
  });
});
