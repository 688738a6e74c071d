import { spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import type { FullConfig } from "@playwright/test";

const here = path.dirname(fileURLToPath(import.meta.url));
export const STAND_IN_DIR = path.resolve(here, "../../stand-in");
export const WEB_DIST = path.resolve(process.env.STANDIN_WEB_DIST ?? path.resolve(here, "../../web/dist"));

/** Starts one stand-in in test mode on a free loopback port and resolves with its address. */
function startStandIn(): Promise<{ url: string; child: ChildProcess }> {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, ["--import", "tsx", "src/main.ts"], {
      cwd: STAND_IN_DIR,
      env: {
        ...process.env,
        STANDIN_TEST: "1",
        STANDIN_HTTPS: "0",
        STANDIN_HTTP_PORT: "0",
        STANDIN_HOST: "127.0.0.1",
        STANDIN_WEB_DIST: WEB_DIST,
      },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "";
    let url = "";
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`the stand-in did not start within 30 s:\n${out}`));
    }, 30_000);
    const onData = (chunk: Buffer) => {
      out += chunk.toString();
      url ||= out.match(/\[stand-in\] http: (http:\/\/[^\s]+?)\/?\s/)?.[1] ?? "";
      if (url && out.includes("[stand-in] ready")) {
        clearTimeout(timer);
        resolve({ url, child });
      }
    };
    child.stdout!.on("data", onData);
    child.stderr!.on("data", (c: Buffer) => (out += c.toString()));
    child.on("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`the stand-in exited with ${code}:\n${out}`));
    });
  });
}

export default async function globalSetup(config: FullConfig) {
  if (!existsSync(path.join(WEB_DIST, "index.html"))) {
    throw new Error(`${WEB_DIST}/index.html is missing: build the web client first (cd web && npx vite build)`);
  }
  const started = await Promise.all(Array.from({ length: Math.max(1, config.workers) }, startStandIn));
  // Workers inherit this; each takes the stand-in of its parallel index.
  process.env.E2E_STANDIN_URLS = JSON.stringify(started.map((s) => s.url));
  return async () => {
    for (const { child } of started) if (child.exitCode === null) child.kill("SIGTERM");
  };
}
