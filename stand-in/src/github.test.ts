import { describe, expect, it } from "vitest";
import { html } from "./connect.ts";
import { GITHUB_CONNECTED, GITHUB_ERRORS, GITHUB_PATHS } from "./github.ts";
import { SEED } from "./seed.ts";
import { TEAM_ERRORS } from "./teams.ts";
import { gql, Jar, pushesOf, signedIn, useStandIn } from "./testing.ts";

const s = useStandIn();
const U = SEED.users;
const ALEX = "alex@tessarune.test";

const LIST = `query GetGithubInstallations { getGithubInstallations { id accountLogin targetType syncPrStatus autoLinkByTaskId
  createTasksFromIssues issuesProjectId repositories { id fullName htmlUrl project { id name } } } }`;
const DISCONNECT = "mutation DisconnectGithubInstallation($installationId: Int!) { disconnectGithubInstallation(installationId: $installationId) { id } }";
const UPDATE = `mutation UpdateGithubInstallationSettings($installationId: Int!, $syncPrStatus: Boolean, $autoLinkByTaskId: Boolean,
  $createTasksFromIssues: Boolean, $issuesProjectId: ID) { updateGithubInstallationSettings(installationId: $installationId,
  syncPrStatus: $syncPrStatus, autoLinkByTaskId: $autoLinkByTaskId, createTasksFromIssues: $createTasksFromIssues,
  issuesProjectId: $issuesProjectId) { id syncPrStatus autoLinkByTaskId createTasksFromIssues issuesProjectId } }`;
const SET_ROLE = "mutation SetTeamRole($team: ID!, $user: ID!, $role: String!) { setTeamRole(team: $team, user: $user, role: $role) { id } }";

async function get(path: string, jar: Jar | null) {
  const res = await fetch(path.startsWith("http") ? path : s.base + path, { redirect: "manual", headers: jar?.header() ? { cookie: jar.header() } : {} });
  jar?.take(res);
  return res;
}

const back = () => `${s.base}/overview/profile/integrations`;

/** Starts the connection as the jar's session; the answer sends the browser to GitHub or back. */
const start = (jar: Jar | null, query: Record<string, string> = { team: SEED.team, redirectUri: back() }) =>
  get(`${GITHUB_PATHS.start}?${new URLSearchParams(query)}`, jar);

/** GitHub's return for the account `installationId` with `state`. */
const setup = (jar: Jar | null, state: string, installationId = 41000001) =>
  get(`${GITHUB_PATHS.setup}?installation_id=${installationId}&setup_action=install&state=${state}`, jar);

/** Starts, and returns the state GitHub's page was sent. */
async function stateOf(jar: Jar) {
  const res = await start(jar);
  return new URL(res.headers.get("location")!).searchParams.get("state")!;
}

const errorOf = (res: Response) => new URL(res.headers.get("location")!).searchParams.get("error");
const logins = async (jar: Jar) => (await gql(s.base, jar, LIST)).body.data.getGithubInstallations.map((g: { accountLogin: string }) => g.accountLogin);

describe("GitHub connection", () => {
  it("sends the browser to GitHub with a random state kept with the user and the team, then back with the installation and its repositories", async () => {
    const jar = await signedIn(s.base);
    const first = await start(jar);
    expect(first.status).toBe(302);
    const github = new URL(first.headers.get("location")!);
    expect(github.origin + github.pathname).toBe(s.base + GITHUB_PATHS.selectTarget);
    const state = github.searchParams.get("state")!;
    expect(state).toMatch(/^[0-9a-f]{48}$/);
    expect(s.store.get("GithubConnection", state)).toMatchObject({ user: U.demo, team: SEED.team });

    // GitHub's page hands the state on to the return for each account offered.
    const page = await (await get(github.pathname + github.search, jar)).text();
    expect(page).toContain('data-testid="github-install-tessarune-labs"');
    expect(page).toContain(`name="state" value="${state}"`);

    const pushed = pushesOf(s.pubsub, "subGithubInstallation", U.sam);
    const res = await setup(jar, state);
    expect(res.status).toBe(302);
    const to = new URL(res.headers.get("location")!);
    expect(to.origin + to.pathname).toBe(back());
    expect(to.searchParams.get("github")).toBe("41000001");
    expect(s.store.get("GithubConnection", state)).toBeUndefined();

    const list = (await gql(s.base, jar, LIST)).body.data.getGithubInstallations;
    const labs = list.find((g: { id: string }) => g.id === "41000001");
    expect(labs).toMatchObject({ accountLogin: "tessarune-labs", targetType: "Organization", syncPrStatus: null, issuesProjectId: null });
    expect(labs.repositories.map((r: { fullName: string }) => r.fullName)).toEqual(["tessarune-labs/api", "tessarune-labs/docs", "tessarune-labs/site"]);
    expect(labs.repositories[0].htmlUrl).toBe("https://github.com/tessarune-labs/api");
    // Every member of the team hears of it.
    expect((await pushed()).map((g) => g.id)).toEqual(["41000001"]);
    // The seeded installation keeps its repository linked to a space.
    const seeded = list.find((g: { id: string }) => g.id === "41000000");
    expect(seeded.repositories[0]).toMatchObject({ fullName: "tessarune/web", project: { id: SEED.spaces.engineering, name: "Engineering" } });
  });

  it.each([
    ["another site", "https://evil.example/overview/profile/integrations"],
    ["a host that only begins like this one", "http://127.0.0.1.evil.example/"],
    ["a script address", "javascript:alert(1)"],
    ["no address", undefined],
  ])("refuses a return address on %s, sending the browser nowhere", async (_what, redirectUri) => {
    const jar = await signedIn(s.base);
    const res = await start(jar, { team: SEED.team, ...(redirectUri === undefined ? {} : { redirectUri }) });
    expect(res.status).toBe(400);
    expect(res.headers.get("location")).toBeNull();
    expect(await res.text()).toContain(html(GITHUB_ERRORS.badReturn));
    expect(s.store.list("GithubConnection")).toEqual([]);
  });

  it.each([
    ["a signed-out browser", null, SEED.team, GITHUB_ERRORS.signedOut],
    ["a member whose role may not connect integrations", ALEX, SEED.team, TEAM_ERRORS.notAllowed],
    ["a team the user does not belong to", "demo@tessarune.test", SEED.otherTeam, TEAM_ERRORS.wrongTeam],
  ])("sends %s back with the reason and no state", async (_what, email, team, error) => {
    const jar = email ? await signedIn(s.base, email) : null;
    const res = await start(jar, { team, redirectUri: back() });
    expect(res.status).toBe(302);
    expect(errorOf(res)).toBe(error);
    expect(s.store.list("GithubConnection")).toEqual([]);
  });

  it("lets an admin connect, and takes the team from the user when the start names none", async () => {
    const jar = await signedIn(s.base);
    // Dana is an admin of the second team, whose owner is Alex.
    const res = await start(jar, { team: SEED.secondTeam, redirectUri: back() });
    const state = new URL(res.headers.get("location")!).searchParams.get("state")!;
    await setup(jar, state, 41000002);
    expect(s.store.get("GithubInstallation", "41000002")?.team).toBe(SEED.secondTeam);

    const plain = await start(jar, { redirectUri: back() });
    const entry = s.store.get("GithubConnection", new URL(plain.headers.get("location")!).searchParams.get("state")!);
    expect(entry).toMatchObject({ team: SEED.team, user: U.demo });
  });

  // [what, how the return is made from the browser `jar` that started with `state`]
  it.each([
    ["a forged state", async (jar: Jar) => setup(jar, "f".repeat(48))],
    ["the state returned under another user's session", async (_jar: Jar, state: string) => setup(await signedIn(s.base, ALEX), state)],
    ["a state used twice", async (jar: Jar, state: string) => {
      await setup(null, state);
      s.store.table("GithubInstallation").delete("41000001");
      return setup(jar, state);
    }],
    ["an expired state", async (jar: Jar, state: string) => {
      s.store.put("GithubConnection", { id: state, expiresAt: Date.now() - 1 });
      return setup(jar, state);
    }],
  ])("refuses %s and stores nothing", async (_what, returnWith) => {
    const jar = await signedIn(s.base);
    const state = await stateOf(jar);
    const res = await returnWith(jar, state);
    expect(res.status).toBe(400);
    expect(res.headers.get("location")).toBeNull();
    expect(await res.text()).toContain(GITHUB_ERRORS.badState);
    expect(s.store.get("GithubInstallation", "41000001")).toBeUndefined();
  });

  it("from the desktop program: the signed-in page gets GitHub's address, and a browser without a session completes it for that team", async () => {
    const START = "mutation StartGithubConnection($team: ID, $redirectUri: String) { startGithubConnection(team: $team, redirectUri: $redirectUri) }";
    const jar = await signedIn(s.base);
    const { body } = await gql(s.base, jar, START, { team: SEED.secondTeam });
    const github = new URL(body.data.startGithubConnection);
    expect(github.origin + github.pathname).toBe(s.base + GITHUB_PATHS.selectTarget);
    const state = github.searchParams.get("state")!;
    expect(s.store.get("GithubConnection", state)).toMatchObject({ user: U.demo, team: SEED.secondTeam, redirectUri: "" });
    // The system browser: no session, no cookie. The return ends on a page of its own.
    const res = await setup(null, state, 41000002);
    expect(res.status).toBe(200);
    expect(await res.text()).toContain(html(GITHUB_CONNECTED));
    expect(s.store.get("GithubInstallation", "41000002")?.team).toBe(SEED.secondTeam);
    // Spent: the same address again is refused.
    expect((await setup(null, state, 41000002)).status).toBe(400);

    // A refusal at the return shows its reason there.
    const again = new URL((await gql(s.base, jar, START, {})).body.data.startGithubConnection).searchParams.get("state")!;
    const taken = await setup(null, again, 41000002);
    expect(taken.status).toBe(400);
    expect(await taken.text()).toContain(html(GITHUB_ERRORS.otherTeam));

    // Refused at the start: a team the user is not in, a return address elsewhere, nobody signed in.
    expect((await gql(s.base, jar, START, { team: SEED.otherTeam })).body.errors[0].message).toBeTruthy();
    expect((await gql(s.base, jar, START, { redirectUri: "https://evil.example/x" })).body.errors[0].message).toBe(GITHUB_ERRORS.badReturn);
    expect((await gql(s.base, null, START, {})).body.errors).toBeTruthy();
  });

  it("checks the role again on return, and keeps an account connected to one team", async () => {
    const demo = await signedIn(s.base);
    const alex = await signedIn(s.base, ALEX);
    // Alex, made admin, starts; the owner takes the role back before GitHub returns.
    await gql(s.base, demo, SET_ROLE, { team: SEED.team, user: U.alex, role: "admin" });
    const state = await stateOf(alex);
    await gql(s.base, demo, SET_ROLE, { team: SEED.team, user: U.alex, role: "member" });
    expect(errorOf(await setup(alex, state))).toBe(TEAM_ERRORS.notAllowed);
    expect(s.store.list("GithubConnection")).toEqual([]);

    // The seeded organisation belongs to the demo team: the second team cannot take it.
    const res = await start(demo, { team: SEED.secondTeam, redirectUri: back() });
    const other = new URL(res.headers.get("location")!).searchParams.get("state")!;
    expect(errorOf(await setup(demo, other, 41000000))).toBe(GITHUB_ERRORS.otherTeam);
    expect(errorOf(await setup(demo, await stateOf(demo), 999))).toBe(GITHUB_ERRORS.noInstallation);
    expect(await logins(demo)).toEqual(["tessarune"]);
  });
});

describe("GitHub installations", () => {
  it("changes one option at a time, clears the default space with an empty id, and disconnects", async () => {
    const jar = await signedIn(s.base);
    const one = async (variables: Record<string, unknown>) =>
      (await gql(s.base, jar, UPDATE, { installationId: 41000000, ...variables })).body;
    expect((await one({ syncPrStatus: false })).data.updateGithubInstallationSettings).toMatchObject({ syncPrStatus: false, autoLinkByTaskId: null });
    expect((await one({ issuesProjectId: SEED.spaces.marketing })).data.updateGithubInstallationSettings).toMatchObject({ syncPrStatus: false, issuesProjectId: SEED.spaces.marketing });
    expect((await one({ issuesProjectId: "" })).data.updateGithubInstallationSettings.issuesProjectId).toBeNull();
    expect((await one({ issuesProjectId: "5eed000000000000000000ff" })).errors[0].message).toBe("Wrong Project");

    expect((await gql(s.base, jar, DISCONNECT, { installationId: 41000000 })).body.data.disconnectGithubInstallation).toEqual({ id: "41000000" });
    expect(await logins(jar)).toEqual([]);
  });

  it.each([
    ["a member", ALEX, 41000000, TEAM_ERRORS.notAllowed],
    ["an owner, on another team's installation", "demo@tessarune.test", 41000001, GITHUB_ERRORS.wrongInstallation],
  ])("refuses %s", async (_what, email, installationId, error) => {
    s.store.put("GithubInstallation", { id: "41000001", installationId: 41000001, team: SEED.otherTeam, accountLogin: "tessarune-labs" });
    const jar = await signedIn(s.base, email);
    for (const [query, variables] of [[UPDATE, { installationId, syncPrStatus: false }], [DISCONNECT, { installationId }]] as const) {
      expect((await gql(s.base, jar, query, variables)).body.errors[0].message).toBe(error);
    }
    expect(s.store.get("GithubInstallation", String(installationId))?.syncPrStatus ?? null).toBeNull();
  });
});
