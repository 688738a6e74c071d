import { test, type APIRequestContext } from "@playwright/test";
import { execFileSync } from "node:child_process";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launchStandIn, StandIn, type RunningStandIn } from "./stand-in.ts";

// Test-only harness pages: each is one module of the web client's
// (main.ts or main.tsx in its folder) built alone with
// web/src/test-harness/vite.config.ts and served by a stand-in of its own.

const WEB_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../web");

const HARNESSES = {
  "data-layer": "src/utils/data-layer/harness",
  "live-updates": "src/utils/cache-update/harness",
  workspace: "src/hooks/users/harness",
  "task-board": "src/hooks/tasks/harness",
  editor: "src/components/basics/blocknote/harness",
  "task-board-bench": "src/hooks/tasks/bench",
  "tasks-page-bench": "src/components/Dashboard/Mainscreen/Tasks/bench",
  files: "src/hooks/files/harness",
  "meeting-session": "src/components/stores/meeting/harness",
  assistant: "src/hooks/ai/harness",
} as const;

export type HarnessName = keyof typeof HARNESSES;

const built = new Map<HarnessName, string>();

/** Builds the harness page into a temp folder, once per worker, and returns the folder. */
export function buildHarness(name: HarnessName): string {
  let outDir = built.get(name);
  if (!outDir) {
    outDir = path.join(os.tmpdir(), `tessarune-${name}-harness-${process.pid}`);
    // Workers may build at the same time, each into its own folder: Vite's
    // one-build-per-config lock does not apply.
    const args = ["build", "--config", "src/test-harness/vite.config.ts", "--logLevel", "error", "--bypass-lock"];
    // A profiled benchmark names the functions it spends its time in.
    if (process.env.BENCH_PROFILE) args.push("--minify", "false");
    execFileSync(path.join(WEB_DIR, "node_modules/.bin/vite"), args, {
      cwd: WEB_DIR,
      // A harness page is a test build: it may use the stand-in's stand-ins for outside services (meetings).
      env: { ...process.env, VITE_STORY: "1", HARNESS_ENTRY: HARNESSES[name], HARNESS_OUT_DIR: outDir },
      stdio: "inherit",
    });
    built.set(name, outDir);
  }
  return outDir;
}

/**
 * Serves the named harness page from a test-mode stand-in of its own while the
 * tests of the enclosing file or describe block run, and resets that stand-in
 * before each of them. `url` and `standIn` (its control client) are set once they start.
 */
export function useHarness(name: HarnessName): { readonly url: string; readonly standIn: StandIn } {
  const served = { url: "", standIn: undefined as unknown as StandIn };
  let running: RunningStandIn | undefined;
  let api: APIRequestContext | undefined;
  test.beforeAll(async ({ playwright }) => {
    test.setTimeout(180_000);
    running = await launchStandIn(buildHarness(name));
    api = await playwright.request.newContext();
    served.url = running.url;
    served.standIn = new StandIn(api, running.url);
  });
  test.beforeEach(async () => {
    await served.standIn.reset();
  });
  test.afterAll(async () => {
    await api?.dispose();
    running?.stop();
  });
  return served;
}
