import type http from "node:http";
import { randomBytes } from "node:crypto";
import { GraphQLError } from "graphql";
import type { Ctx } from "./access.ts";
import { CONNECT_TTL_MS, html, ownPage, redirectBack, RETURN_ERROR, sendPage, type ConnectRequest } from "./connect.ts";
import type { Root } from "./domain.ts";
import { now, type Rec, type Store } from "./store.ts";
import { allow, TEAM_ERRORS } from "./teams.ts";

/**
 * Paths of the GitHub App connection: the start (this server), GitHub's page where a user picks the account to
 * install the app on (played here), and GitHub's return to this server with the installation.
 */
export const GITHUB_PATHS = {
  start: "/api/github/install",
  selectTarget: "/api/github/apps/tessarune/installations/select_target",
  setup: "/api/github/setup",
} as const;
/** What the return shows where it has no page of the product to go back to. */
export const GITHUB_CONNECTED = "GitHub is connected. You can close this window and go back to Tessarune.";

export const GITHUB_ERRORS = {
  badReturn: RETURN_ERROR,
  signedOut: "Sign in before connecting GitHub",
  badState: "This GitHub connection request is not valid or has expired",
  noInstallation: "GitHub did not report an installation",
  otherTeam: "This GitHub account is connected to another team",
  wrongInstallation: "Wrong GitHub installation",
} as const;

/** A started connection: the state GitHub hands back names the user and the team it was started for. */
type Pending = { id: string; user: string; team: string; redirectUri: string; expiresAt: number };

/** Why `userId` may not connect integrations to `teamId` (null: they may). */
function refusal(store: Store, userId: string, teamId: string): string | null {
  const t = store.get("Team", teamId);
  if (!t || t.deletedAt || !(t.users ?? []).includes(userId)) return TEAM_ERRORS.wrongTeam;
  try {
    allow(t, userId, "integrations");
    return null;
  } catch (e) {
    return (e as Error).message;
  }
}

/**
 * Starts a connection for `userId` and `teamId` (the user's current team when empty): a random, single-use state
 * kept with them on the server, and GitHub's installation page that carries it. `redirectUri` is where GitHub's return
 * ends; empty, it ends on a page of its own (a system browser opened by the desktop program, which has no session).
 */
function issue(store: Store, userId: string, teamId: string, redirectUri: string, origin: string): { error: string } | { address: string } {
  const team = teamId || store.get("User", userId)?.team || "";
  const refused = refusal(store, userId, team);
  if (refused) return { error: refused };
  const id = randomBytes(24).toString("hex");
  store.put("GithubConnection", { id, user: userId, team, redirectUri, expiresAt: Date.now() + CONNECT_TTL_MS } satisfies Pending);
  const github = new URL(GITHUB_PATHS.selectTarget, origin);
  github.searchParams.set("state", id);
  return { address: github.toString() };
}

type Account = { installationId: number; accountId: number; login: string; targetType: "Organization" | "User"; repositories: string[] };

/** The accounts the stand-in's GitHub offers, each with its installation of the app and its repositories. */
export const GITHUB_ACCOUNTS: readonly Account[] = [
  { installationId: 41000000, accountId: 9100000, login: "tessarune", targetType: "Organization", repositories: ["web", "desktop"] },
  { installationId: 41000001, accountId: 9100001, login: "tessarune-labs", targetType: "Organization", repositories: ["api", "docs", "site"] },
  { installationId: 41000002, accountId: 9100002, login: "dana-demo", targetType: "User", repositories: ["dotfiles"] },
];

/** An installation record of `account` for a team; `spaces` links repositories (by name) to spaces. */
export function installationRecord(account: Account, team: string, spaces: Record<string, string> = {}): Rec {
  const at = now();
  return {
    id: String(account.installationId), installationId: account.installationId, accountLogin: account.login, accountId: account.accountId,
    targetType: account.targetType, team, syncPrStatus: null, autoLinkByTaskId: null, createTasksFromIssues: null, issuesProjectId: null,
    repositories: account.repositories.map((name, i) => ({
      id: `${account.accountId}${i + 1}`, fullName: `${account.login}/${name}`, htmlUrl: `https://github.com/${account.login}/${name}`,
      project: spaces[name] ?? null,
    })),
    createdAt: at, updatedAt: at,
  };
}

type Deps = {
  store: Store;
  me: (ctx: Ctx) => Rec;
  publish: (type: string, r: Rec, extra?: string[]) => Rec;
  /** The caller's current team, when they belong to it. */
  teamOf: (u: Rec) => Rec | undefined;
};

/** The sync options of the current team's installations; only the roles that may connect integrations change them. */
export function githubRoots({ store, me, publish, teamOf }: Deps) {
  const fail = (text: string) => new GraphQLError(text);
  /** The installation `installationId` of the caller's team, once their role allows. */
  const ownInstallation = (ctx: Ctx, installationId: unknown) => {
    const u = me(ctx);
    const t = teamOf(u);
    if (!t) throw fail(TEAM_ERRORS.wrongTeam);
    allow(t, u.id, "integrations");
    const g = store.get("GithubInstallation", String(installationId));
    if (!g || g.team !== t.id) throw fail(GITHUB_ERRORS.wrongInstallation);
    return { u, t, g };
  };

  const Mutation: Record<string, Root> = {
    startGithubConnection: ({ team, redirectUri }, ctx) => {
      const u = me(ctx);
      const target = redirectUri ? ownPage(redirectUri, ctx.origin) : null;
      if (redirectUri && !target) throw fail(GITHUB_ERRORS.badReturn);
      const issued = issue(store, u.id, team ?? "", target?.toString() ?? "", ctx.origin);
      if ("error" in issued) throw fail(issued.error);
      return issued.address;
    },
    disconnectGithubInstallation: ({ installationId }, ctx) => {
      const { g } = ownInstallation(ctx, installationId);
      store.table("GithubInstallation").delete(g.id);
      return g;
    },
    updateGithubInstallationSettings: (a, ctx) => {
      const { t, g } = ownInstallation(ctx, a.installationId);
      const fields: Record<string, unknown> = {};
      for (const k of ["syncPrStatus", "autoLinkByTaskId", "createTasksFromIssues"] as const) if (a[k] !== undefined) fields[k] = a[k];
      if (a.issuesProjectId !== undefined) {
        const space = a.issuesProjectId ? store.get("Project", a.issuesProjectId) : null;
        if (a.issuesProjectId && (!space || space.deletedAt || space.team !== t.id)) throw fail("Wrong Project");
        fields.issuesProjectId = space ? space.id : null;
      }
      return publish("GithubInstallation", store.put("GithubInstallation", { ...fields, id: g.id, updatedAt: now() }));
    },
  };
  return { Query: {} as Record<string, Root>, Mutation };
}

/**
 * The connection of a GitHub account, with the stand-in playing GitHub: the start checks the return address, the
 * session and the role, and sends the browser to GitHub's page with a random state bound on the server to the user and
 * the team; GitHub's return spends the state, from whichever browser it comes, unless that browser is signed in as
 * somebody else.
 */
export function githubConnection(store: Store, announce: (installation: Rec) => void) {
  const pending = () => store.table("GithubConnection") as Map<string, Pending>;
  const message = (res: http.ServerResponse, status: number, text: string) =>
    sendPage(res, status, "GitHub", `<h1>GitHub</h1><p data-testid="github-connect-refused">${html(text)}</p>`);

  /** `api/github/install?team=&redirectUri=`: the team defaults to the user's current one. */
  function start({ res, url, origin, auth }: ConnectRequest) {
    const target = ownPage(url.searchParams.get("redirectUri"), origin);
    if (!target) return message(res, 400, GITHUB_ERRORS.badReturn);
    if (!auth.ok) return redirectBack(res, target.toString(), { error: GITHUB_ERRORS.signedOut });
    const issued = issue(store, auth.userId, url.searchParams.get("team") ?? "", target.toString(), origin);
    if ("error" in issued) return redirectBack(res, target.toString(), { error: issued.error });
    res.writeHead(302, { location: issued.address, "cache-control": "no-store" });
    res.end();
  }

  /** The started connection GitHub's return names: known, not expired, and not brought by another user's session. */
  function check({ url, auth }: ConnectRequest): Pending | null {
    const entry = pending().get(url.searchParams.get("state") ?? "");
    if (!entry || entry.expiresAt < Date.now()) return null;
    if (auth.ok && auth.userId !== entry.user) return null;
    return entry;
  }

  /** GitHub's page: it knows nothing of our sessions and hands the state back as it came. */
  function selectTarget({ res, url }: ConnectRequest) {
    const state = url.searchParams.get("state") ?? "";
    const choices = GITHUB_ACCOUNTS.map(
      (a) => `<form method="get" action="${GITHUB_PATHS.setup}">
<input type="hidden" name="installation_id" value="${a.installationId}">
<input type="hidden" name="setup_action" value="install">
<input type="hidden" name="state" value="${html(state)}">
<p><b>${html(a.login)}</b> (${a.targetType === "Organization" ? "organization" : "personal account"})
<button type="submit" data-testid="github-install-${html(a.login)}">Install</button></p>
</form>`,
    ).join("\n");
    sendPage(res, 200, "Install Tessarune", `<h1>Install Tessarune</h1>\n<p>Where do you want to install Tessarune?</p>\n${choices}`);
  }


  /** GitHub's return: only a checked state stores anything, and is spent by it whatever the outcome. */
  function setup(r: ConnectRequest) {
    const entry = check(r);
    if (!entry) return message(r.res, 400, GITHUB_ERRORS.badState);
    pending().delete(entry.id);
    const done = (params: { github: string } | { error: string }) => {
      if (entry.redirectUri) return redirectBack(r.res, entry.redirectUri, params);
      if ("error" in params) return message(r.res, 400, params.error);
      sendPage(r.res, 200, "GitHub", `<h1>GitHub</h1><p data-testid="github-connected">${html(GITHUB_CONNECTED)}</p>`);
    };
    // The role may have changed while the user was on GitHub.
    const refused = refusal(store, entry.user, entry.team);
    if (refused) return done({ error: refused });
    const account = GITHUB_ACCOUNTS.find((a) => String(a.installationId) === r.url.searchParams.get("installation_id"));
    if (!account) return done({ error: GITHUB_ERRORS.noInstallation });
    const held = store.get("GithubInstallation", String(account.installationId));
    if (held && held.team !== entry.team) return done({ error: GITHUB_ERRORS.otherTeam });
    // Installing again on the same account keeps its options.
    const record = held ? { ...installationRecord(account, entry.team), ...pick(held), createdAt: held.createdAt } : installationRecord(account, entry.team);
    announce(store.put("GithubInstallation", record));
    done({ github: record.id });
  }

  return {
    /** Whether a path belongs to the connection. */
    handles: (pathname: string) => (Object.values(GITHUB_PATHS) as string[]).includes(pathname),
    handle: (r: ConnectRequest) => {
      if (r.url.pathname === GITHUB_PATHS.start) return start(r);
      if (r.url.pathname === GITHUB_PATHS.selectTarget) return selectTarget(r);
      return setup(r);
    },
  };
}

const pick = (g: Rec) => ({
  syncPrStatus: g.syncPrStatus, autoLinkByTaskId: g.autoLinkByTaskId, createTasksFromIssues: g.createTasksFromIssues,
  issuesProjectId: g.issuesProjectId, repositories: g.repositories,
});
