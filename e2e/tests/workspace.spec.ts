import { expect, test, type Page } from "@playwright/test";
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { StandIn } from "../support/stand-in.ts";

// Drives the workspace harness page (the current user, team, members and
// spaces hooks) against a stand-in of its own.

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const harnessDir = path.join(os.tmpdir(), `tessarune-workspace-harness-${process.pid}`);
const SECOND_TEAM = "5eed" + (0x2).toString(16).padStart(20, "0");
const OBJECT_ID = /^[0-9a-f]{24}$/;

test.use({
  launchOptions: {
    executablePath: process.env.E2E_CHROMIUM ?? "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
  },
});
test.describe.configure({ mode: "serial" });

let child: ChildProcess | undefined;
let base = "";
let standIn: StandIn;

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address() as net.AddressInfo;
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

test.beforeAll(async ({ playwright }) => {
  test.setTimeout(180_000);
  execFileSync("npx", ["vite", "build", "--config", "src/hooks/users/harness/vite.config.ts", "--logLevel", "warn"], {
    cwd: path.join(root, "web"),
    env: { ...process.env, HARNESS_OUT_DIR: harnessDir },
    stdio: "inherit",
  });
  const port = await freePort();
  base = `http://127.0.0.1:${port}`;
  child = spawn(path.join(root, "stand-in/node_modules/.bin/tsx"), ["src/main.ts"], {
    cwd: path.join(root, "stand-in"),
    env: { ...process.env, STANDIN_TEST: "1", STANDIN_HTTP_PORT: String(port), STANDIN_HTTPS: "0", STANDIN_WEB_DIST: harnessDir },
    stdio: ["ignore", "pipe", "inherit"],
  });
  await new Promise<void>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("stand-in did not start")), 30_000);
    child!.stdout!.on("data", (chunk: Buffer) => {
      if (chunk.toString().includes("[stand-in] ready")) {
        clearTimeout(timer);
        resolve();
      }
    });
    child!.on("exit", (code) => reject(new Error(`stand-in exited with ${code}`)));
  });
  standIn = new StandIn(await playwright.request.newContext(), base);
});

test.afterAll(() => {
  if (child && child.exitCode === null) child.kill("SIGTERM");
});

test.beforeEach(async () => {
  await standIn.reset();
});

const members = (page: Page) => page.getByTestId("members").locator("li");
const spaces = (page: Page) => page.getByTestId("spaces").locator("li");

test("the signed-in user, the team, its members with the assistant, and the spaces show from the seed", async ({ page, context }) => {
  await standIn.signIn(context);
  await page.goto(`${base}/overview`);
  await expect(page.getByTestId("user")).toHaveText("Dana Demo");
  await expect(page.getByTestId("team")).toHaveText("Tessarune Demo");
  await expect(members(page).first()).toHaveText("Dana Demo");
  await expect(members(page).last()).toHaveText("Tessarune Brain");
  const names = await members(page).allTextContents();
  expect(names).toEqual(expect.arrayContaining(["Dana Demo", "Alex Rivera", "Sam Chen", "Priya Patel"]));
  expect(names.filter((n) => n === "Tessarune Brain")).toHaveLength(1);
  await expect(spaces(page)).toHaveText(["Engineering", "Marketing", "Dana's space"]);
});

test("a new space shows at once and stays after the server has answered", async ({ page, context }) => {
  await standIn.signIn(context);
  await page.goto(`${base}/overview`);
  await expect(spaces(page)).toHaveCount(3);
  await standIn.delay(2000, { operation: "SetProject", times: 1 });
  const since = Date.now();
  await page.getByLabel("Space name").fill("Launch");
  await page.getByRole("button", { name: "Create space" }).click();
  // Long before the held answer comes back.
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveCount(1, { timeout: 1000 });
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveAttribute("data-id", /^temp-/);
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveAttribute("data-id", OBJECT_ID, { timeout: 5000 });
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveCount(1);
  const sent = (await standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "SetProject");
  expect(sent).toHaveLength(1);
  expect(sent[0].variables).toMatchObject({ name: "Launch", users: [standIn.seedInfo.users.demo] });
  await page.reload();
  await expect(spaces(page).filter({ hasText: "Launch" })).toHaveCount(1);
});

test("a change of team loads the other team's host", async ({ page, context }) => {
  await standIn.seed({ Team: [{ id: SECOND_TEAM, name: "Second Team", url: "second", users: [standIn.seedInfo.users.demo], invited: [] }] });
  await standIn.signIn(context);
  let loads = 0;
  page.on("load", () => loads++);
  await page.goto(`${base}/overview/tasks?x=1`);
  await expect(page.getByTestId("team")).toHaveText("Tessarune Demo");
  const since = Date.now();
  await page.getByRole("button", { name: "Switch to Second Team" }).click();
  // A development origin is its own team host: the full load stays on it.
  await expect.poll(() => loads).toBe(2);
  await expect(page).toHaveURL(`${base}/overview/tasks?x=1`);
  await expect(page.getByTestId("team")).toHaveText("Second Team");
  const sent = (await standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "UpdateTeam");
  expect(sent.map((e) => e.variables)).toEqual([{ team: SECOND_TEAM, user: standIn.seedInfo.users.demo }]);
});

test("a team whose stored address is not a plain host label is never loaded", async ({ page, context }) => {
  await standIn.seed({ Team: [{ id: SECOND_TEAM, name: "Odd Team", url: "evil.example/phish?", users: [standIn.seedInfo.users.demo], invited: [] }] });
  await standIn.signIn(context);
  let loads = 0;
  page.on("load", () => loads++);
  await page.goto(`${base}/overview`);
  const since = Date.now();
  await page.getByRole("button", { name: "Switch to Odd Team" }).click();
  await expect(page.getByTestId("toast").getByText("This team's address is not valid, so it cannot be opened.")).toBeVisible();
  expect(loads).toBe(1);
  // The server was never asked to switch to it.
  expect((await standIn.log({ kind: "graphql", since })).filter((e) => e.operation === "UpdateTeam")).toEqual([]);
  await expect(page).toHaveURL(`${base}/overview`);
});
