import { test } from "@playwright/test";
import { execFileSync } from "node:child_process";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launchStandIn, type RunningStandIn } from "./stand-in.ts";

// Test-only harness pages: each is one module of the web client's
// (main.ts or main.tsx in its folder) built alone with
// web/src/test-harness/vite.config.ts and served by a stand-in of its own.

const WEB_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../web");

const HARNESSES = {
  "data-layer": "src/utils/data-layer/harness",
  "live-updates": "src/utils/cache-update/harness",
  workspace: "src/hooks/users/harness",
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
    execFileSync(path.join(WEB_DIR, "node_modules/.bin/vite"), args, {
      cwd: WEB_DIR,
      env: { ...process.env, HARNESS_ENTRY: HARNESSES[name], HARNESS_OUT_DIR: outDir },
      stdio: "inherit",
    });
    built.set(name, outDir);
  }
  return outDir;
}

/**
 * Serves the named harness page from a test-mode stand-in of its own while the
 * tests of the enclosing file or describe block run. `url` is set once they start.
 */
export function useHarness(name: HarnessName): { readonly url: string } {
  const served = { url: "" };
  let standIn: RunningStandIn | undefined;
  test.beforeAll(async () => {
    test.setTimeout(180_000);
    standIn = await launchStandIn(buildHarness(name));
    served.url = standIn.url;
  });
  test.afterAll(() => {
    standIn?.stop();
  });
  return served;
}
