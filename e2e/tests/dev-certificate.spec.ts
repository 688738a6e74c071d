import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { expect, test } from "../support/fixtures.ts";

// The development certificate, as set-up leaves it for the user's browsers: a browser whose home set-up has seen opens
// the stand-in's HTTPS address (a meeting's room, say) without a certificate error; one it has not refuses it.
const DEVCERT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../scripts/lib/devcert.sh");

test("a browser of a user set-up has run for accepts the development certificate; another refuses it", async ({ playwright, launchOptions, standInHttpsUrl, standIn }) => {
  const room = `${standInHttpsUrl.replace("127.0.0.1", "localhost")}/meetingroom/${standIn.seedInfo.meetingroom}`;
  const open = async (home: string) => {
    const browser = await playwright.chromium.launch({ ...launchOptions, env: { ...process.env, HOME: home } });
    try {
      const page = await browser.newPage();
      return await page.goto(room).then((r) => r?.status() ?? 0, (e: Error) => e.message);
    } finally {
      await browser.close();
    }
  };
  const trusted = mkdtempSync(path.join(tmpdir(), "devcert-home-"));
  const untouched = mkdtempSync(path.join(tmpdir(), "devcert-home-"));
  try {
    execFileSync("bash", [DEVCERT], { env: { ...process.env, HOME: trusted, TESSARUNE_TRUST_DEVCERT: "" } });
    // Running it again leaves one entry, still trusted.
    execFileSync("bash", [DEVCERT], { env: { ...process.env, HOME: trusted, TESSARUNE_TRUST_DEVCERT: "" } });
    expect(await open(trusted)).toBe(200);
    expect(await open(untouched)).toContain("ERR_CERT_AUTHORITY_INVALID");
  } finally {
    rmSync(trusted, { recursive: true, force: true });
    rmSync(untouched, { recursive: true, force: true });
  }
});
