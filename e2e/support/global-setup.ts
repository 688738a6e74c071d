import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import type { FullConfig } from "@playwright/test";
import { launchStandIn } from "./stand-in.ts";

const here = path.dirname(fileURLToPath(import.meta.url));
export const WEB_DIST = path.resolve(process.env.STANDIN_WEB_DIST ?? path.resolve(here, "../../web/dist"));

export default async function globalSetup(config: FullConfig) {
  if (!existsSync(path.join(WEB_DIST, "index.html"))) {
    throw new Error(`${WEB_DIST}/index.html is missing: build the web client first (cd web && npx vite build)`);
  }
  const started = await Promise.all(Array.from({ length: Math.max(1, config.workers) }, () => launchStandIn(WEB_DIST)));
  // Workers inherit this; each takes the stand-in of its parallel index.
  process.env.E2E_STANDIN_URLS = JSON.stringify(started.map((s) => s.url));
  process.env.E2E_STANDIN_HTTPS_URLS = JSON.stringify(started.map((s) => s.httpsUrl));
  return async () => {
    for (const standIn of started) standIn.stop();
  };
}
