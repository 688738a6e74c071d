import { test as base, expect } from "@playwright/test";
import { StandIn } from "./stand-in.ts";

type WorkerFixtures = { standInUrl: string; standInHttpsUrl: string };
type TestFixtures = { standIn: StandIn };

/** This worker's entry of a list the global setup left in the environment, one per started stand-in. */
function workerStandIn(variable: string, parallelIndex: number): string {
  const urls: string[] = JSON.parse(process.env[variable] ?? "[]");
  if (!urls.length) throw new Error("no stand-in: run through playwright.config.ts (its global setup starts them)");
  return urls[parallelIndex % urls.length];
}

export const test = base.extend<TestFixtures, WorkerFixtures>({
  standInUrl: [async ({}, use, workerInfo) => use(workerStandIn("E2E_STANDIN_URLS", workerInfo.parallelIndex)), { scope: "worker" }],
  // The same stand-in over HTTPS (its certificate is the development one, which names no team host).
  standInHttpsUrl: [async ({}, use, workerInfo) => use(workerStandIn("E2E_STANDIN_HTTPS_URLS", workerInfo.parallelIndex)), { scope: "worker" }],
  baseURL: async ({ standInUrl }, use) => use(standInUrl),
  // Every test starts from a reset stand-in, used or not.
  standIn: [
    async ({ standInUrl, playwright }, use) => {
      const api = await playwright.request.newContext();
      const standIn = new StandIn(api, standInUrl);
      await standIn.reset();
      await use(standIn);
      await api.dispose();
    },
    { auto: true },
  ],
});

export { expect };
