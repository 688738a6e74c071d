import { test as base, expect } from "@playwright/test";
import { StandIn } from "./stand-in.ts";

type WorkerFixtures = { standInUrl: string };
type TestFixtures = { standIn: StandIn };

export const test = base.extend<TestFixtures, WorkerFixtures>({
  standInUrl: [
    async ({}, use, workerInfo) => {
      const urls: string[] = JSON.parse(process.env.E2E_STANDIN_URLS ?? "[]");
      if (!urls.length) throw new Error("no stand-in: run through playwright.config.ts (its global setup starts them)");
      await use(urls[workerInfo.parallelIndex % urls.length]);
    },
    { scope: "worker" },
  ],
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
