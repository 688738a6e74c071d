import { defineConfig } from "@playwright/test";

// Debian's Chromium: the test tool cannot download its own browser here.
const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

export default defineConfig({
  testDir: "./tests",
  fullyParallel: false,
  workers: Number(process.env.E2E_WORKERS ?? 2),
  // A shared CI machine can stall a timing step; a test must pass on its own second run to count.
  retries: process.env.CI ? 1 : 0,
  // Limits for a shared machine: a test waits for what it expects, so a passing test is as quick either way and
  // only a failing one takes longer to say so.
  timeout: 60_000,
  expect: { timeout: 10_000 },
  // One stand-in per worker, started here; each test resets its own.
  globalSetup: "./support/global-setup.ts",
  reporter: [
    ["list"],
    ["json", { outputFile: process.env.E2E_JSON_REPORT ?? "reports/results.json" }],
  ],
  outputDir: "test-results",
  use: {
    browserName: "chromium",
    headless: true,
    launchOptions: {
      executablePath: process.env.E2E_CHROMIUM ?? "/usr/bin/chromium",
      args: CHROMIUM_ARGS,
    },
    // Each context is a fresh browser profile; a service worker would answer its requests in place of the routes a
    // test sets up, so only the tests of the workers allow them.
    serviceWorkers: "block",
    trace: "retain-on-failure",
    screenshot: "only-on-failure",
  },
});
