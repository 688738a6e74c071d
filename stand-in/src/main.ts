import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startStandIn } from "./server.ts";
import { DEMO_EMAIL } from "./seed.ts";

// Settings come from the environment (or the --test flag):
//   STANDIN_TEST=1            test-control routes under /__test/
//   STANDIN_HTTP_PORT         plain HTTP port (none when unset)
//   STANDIN_HTTPS_PORT        HTTPS port, default 3000; STANDIN_HTTPS=0 turns HTTPS off
//   STANDIN_CERT, STANDIN_KEY certificate files; default the development certificate
//   STANDIN_HOST              loopback address to bind, default 127.0.0.1
//   STANDIN_WEB_DIST          built web client, default ../web/dist
//   STANDIN_DEMO_PASSWORD     password of the seeded accounts
//   STANDIN_ACCESS_TTL_MS     lifetime of an access token, default 15 minutes
//   STANDIN_WEB_DOMAIN        the web client's web domain: a team host under it shares the session with the others
//   STANDIN_AFFILIATE_SECRET  key of the referral tokens, default a random one per process
//   STANDIN_STORE_HTTPS_PORT  the file store's HTTPS port, default the HTTPS port + 1 (any free port beside port 0)
//   STANDIN_STORE_HTTP_PORT   the file store's plain HTTP port, default the HTTP port + 1 (any free port beside port 0)
//   STANDIN_TEAM_QUOTA        bytes each team may keep in the file store, default 1 GiB
//   STANDIN_STORE_HOST        the file store's host name, default the other loopback name than the client's

const here = path.dirname(fileURLToPath(import.meta.url));
const env = process.env;
const test = env.STANDIN_TEST === "1" || process.argv.includes("--test");
const certDir = env.TESSARUNE_CERT_DIR ?? path.resolve(here, "../../.tools/devcert");
const httpsOn = env.STANDIN_HTTPS !== "0";
const webDist = path.resolve(env.STANDIN_WEB_DIST ?? path.resolve(here, "../../web/dist"));
const demoPassword = env.STANDIN_DEMO_PASSWORD || "tessarune-demo";

if (!existsSync(path.join(webDist, "index.html"))) {
  console.warn(`[stand-in] ${webDist}/index.html is missing: build the client (cd web && npx vite build); serving the API only meanwhile`);
}

const httpPort = env.STANDIN_HTTP_PORT ? Number(env.STANDIN_HTTP_PORT) : undefined;
const httpsPort = httpsOn ? Number(env.STANDIN_HTTPS_PORT ?? 3000) : undefined;
// The store sits beside the API's port, like the product's storage host beside its web host.
const storePort = (own: string | undefined, api: number | undefined) => (own ? Number(own) : api ? api + 1 : 0);

const standIn = await startStandIn({
  httpPort,
  httpsPort,
  storeHttpPort: storePort(env.STANDIN_STORE_HTTP_PORT, httpPort),
  storeHttpsPort: storePort(env.STANDIN_STORE_HTTPS_PORT, httpsPort),
  storeHost: env.STANDIN_STORE_HOST || undefined,
  teamQuota: env.STANDIN_TEAM_QUOTA ? Number(env.STANDIN_TEAM_QUOTA) : undefined,
  certFile: env.STANDIN_CERT ?? path.join(certDir, "cert.pem"),
  keyFile: env.STANDIN_KEY ?? path.join(certDir, "key.pem"),
  host: env.STANDIN_HOST ?? "127.0.0.1",
  webDist,
  test,
  demoPassword,
  accessTtlMs: env.STANDIN_ACCESS_TTL_MS ? Number(env.STANDIN_ACCESS_TTL_MS) : undefined,
  affiliateSecret: env.STANDIN_AFFILIATE_SECRET || undefined,
  webDomain: env.STANDIN_WEB_DOMAIN?.toLowerCase() || undefined,
});

const LABELS: Record<string, string> = { http: "http", https: "https", storeHttp: "file store (http)", storeHttps: "file store (https)" };
for (const [kind, url] of Object.entries(standIn.urls)) console.log(`[stand-in] ${LABELS[kind] ?? kind}: ${url}/`);
console.log(`[stand-in] sign in as ${DEMO_EMAIL} / ${demoPassword}${test ? " (test mode: /__test/ is on)" : ""}`);
// One line the harness waits for.
console.log("[stand-in] ready");

const stop = async () => {
  await standIn.close();
  process.exit(0);
};
process.on("SIGINT", stop);
process.on("SIGTERM", stop);
