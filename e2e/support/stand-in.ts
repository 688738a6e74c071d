import type { APIRequestContext, BrowserContext } from "@playwright/test";
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import type { LogEntry } from "../../stand-in/src/control.ts";
import type { Mail } from "../../stand-in/src/mail.ts";

export type { LogEntry, Mail };

const STAND_IN_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../stand-in");

/**
 * The web domain the test build of the client is made with (`VITE_WEB_DOMAIN`): no real name, so a browser reaches
 * a team's host under it only where a test maps the name to a stand-in.
 */
export const TEST_WEB_DOMAIN = "tessarune-web.test";

export type RunningStandIn = { url: string; httpsUrl: string; stop(): void };

/** Starts a stand-in in test mode on free loopback ports (plain HTTP and HTTPS), serving the web build in `webDist`. */
export function launchStandIn(webDist: string): Promise<RunningStandIn> {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, ["--import", "tsx", "src/main.ts"], {
      cwd: STAND_IN_DIR,
      env: {
        ...process.env,
        STANDIN_TEST: "1",
        STANDIN_HTTPS_PORT: "0",
        STANDIN_HTTP_PORT: "0",
        STANDIN_WEB_DOMAIN: TEST_WEB_DOMAIN,
        STANDIN_HOST: "127.0.0.1",
        STANDIN_WEB_DIST: webDist,
      },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "";
    let url = "";
    let httpsUrl = "";
    let ready = false;
    let stopping = false;
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`the stand-in did not start within 30 s:\n${out}`));
    }, 30_000);
    const onData = (chunk: Buffer) => {
      out += chunk.toString();
      url ||= out.match(/\[stand-in\] http: (http:\/\/[^\s]+?)\/?\s/)?.[1] ?? "";
      httpsUrl ||= out.match(/\[stand-in\] https: (https:\/\/[^\s]+?)\/?\s/)?.[1] ?? "";
      if (!ready && url && httpsUrl && out.includes("[stand-in] ready")) {
        ready = true;
        out = "";
        clearTimeout(timer);
        resolve({
          url,
          httpsUrl,
          stop: () => {
            stopping = true;
            if (child.exitCode === null) child.kill("SIGTERM");
          },
        });
      }
    };
    child.stdout!.on("data", (c: Buffer) => {
      if (!ready) onData(c);
    });
    // Once it runs, its errors show in the test output.
    child.stderr!.on("data", (c: Buffer) => {
      if (ready) process.stderr.write(c);
      else out += c.toString();
    });
    child.on("exit", (code, signal) => {
      clearTimeout(timer);
      if (!ready) reject(new Error(`the stand-in exited with ${code}:\n${out}`));
      else if (!stopping) console.error(`[e2e] the stand-in at ${url} stopped unexpectedly (${signal ?? `exit ${code}`})`);
    });
  });
}

export type SeedInfo = {
  team: string;
  secondTeam: string;
  otherTeam: string;
  users: { demo: string; alex: string; sam: string; priya: string; invited: string; noor: string };
  spaces: { engineering: string; marketing: string; personal: string };
  privat: string;
  privatSam: string;
  meetingroom: string;
  aiConversation: string;
  demoEmail: string;
  demoPassword: string;
};

const LOGIN = `mutation Login($email: String!, $password: String, $project: ID) {
  login(email: $email, password: $password, project: $project) { token user { id team { url } } }
}`;

/** Drives the stand-in's test-control API (/__test/) and signs browser contexts in. */
export class StandIn {
  seedInfo!: SeedInfo;

  constructor(
    private api: APIRequestContext,
    readonly baseURL: string,
  ) {}

  private async call<T = any>(method: "GET" | "POST" | "DELETE", route: string, data?: unknown): Promise<T> {
    const res = await this.api.fetch(`${this.baseURL}/__test/${route}`, { method, data: data === undefined ? undefined : data });
    if (!res.ok()) throw new Error(`stand-in ${method} ${route}: ${res.status()} ${await res.text()}`);
    return res.json();
  }

  /** Fresh store (the demo team unless `seed` is false); faults, log and sessions cleared. */
  async reset(seed = true): Promise<SeedInfo> {
    this.seedInfo = (await this.call("POST", "reset", { seed })).seed;
    return this.seedInfo;
  }

  /** Adds or merges records: `{ Task: [{ id, name, project, ... }] }`; relations are ids. */
  seed(records: Record<string, Record<string, unknown>[]>, passwords: Record<string, string> = {}) {
    return this.call<{ ids: Record<string, string[]> }>("POST", "seed", { records, passwords });
  }

  /** Changes a stored record as another client would; with `field`, pushes it on that subscription. */
  change(type: string, id: string, fields: Record<string, unknown>, push?: { field: string; users?: string[] }) {
    return this.call("POST", "change", { type, id, fields, push: !!push, field: push?.field, users: push?.users });
  }

  /** Sends a subscription payload (e.g. field "subTask") to every subscriber, or to `users`. */
  push(field: string, payload: Record<string, unknown>, users?: string[]) {
    return this.call<{ delivered: number }>("POST", "push", { field, payload, users });
  }

  /** The next `times` requests of operation (or root field) `operation` fail with `message` (HTTP 200) or `status`. */
  fail(operation: string, fault: { message: string; times?: number } | { status: number; times?: number }) {
    return this.call("POST", "fail", { operation, ...fault });
  }

  clearFails() {
    return this.call("DELETE", "fail");
  }

  /** Holds answers back by `ms`: all of them, or those of `operation`, `times` times or until cleared. */
  delay(ms: number, opts: { operation?: string; times?: number } = {}) {
    return this.call("POST", "delay", { ms, ...opts });
  }

  clearDelays() {
    return this.call("DELETE", "delay");
  }

  /**
   * Holds the next `times` matching requests (every one without `times`) until `release`: a test sees the page
   * while the answer is out, however slow the machine, and then lets it go.
   */
  hold(opts: { operation?: string; times?: number } = {}) {
    return this.call("POST", "hold", opts);
  }

  /** The operations of the requests held now, in arrival order. */
  holding() {
    return this.call<{ holding: (string | null)[] }>("GET", "hold").then((r) => r.holding);
  }

  /** Lets the held requests go (those of one operation when named); answers how many went. */
  release(operation?: string) {
    return this.call<{ released: number }>("POST", "hold/release", operation ? { operation } : {}).then((r) => r.released);
  }

  /** Closes every open socket: abruptly, or with a close `code`. */
  dropSockets(code?: number) {
    return this.call<{ dropped: number }>("POST", "sockets/drop", code ? { code } : {});
  }

  /** While on, new sockets are refused at the upgrade (HTTP 503). */
  refuseSockets(refuse = true) {
    return this.call("POST", "sockets/refuse", { refuse });
  }

  sockets() {
    return this.call<{ open: number; subscriptions: number; refusing: boolean }>("GET", "sockets");
  }

  /** Open collaboration connections per room. */
  collabOpen() {
    return this.call<{ open: Record<string, number> }>("GET", "collab").then((r) => r.open);
  }

  /** Closes the collaboration connections (of `room`, or all) with `code`, or abruptly. */
  collabDrop(code?: number, room?: string) {
    return this.call<{ dropped: number }>("POST", "collab/drop", { code, room });
  }

  /** While on, new collaboration sockets are refused at the upgrade (HTTP 503). */
  collabRefuse(refuse = true) {
    return this.call("POST", "collab/refuse", { refuse });
  }

  /** A room's stored body as plain text (a line per block, mentions as `@label`); null when it has none. */
  collabText(room: string) {
    return this.call<{ text: string | null }>("GET", `collab/text/${encodeURIComponent(room)}`).then((r) => r.text);
  }

  /** The file store's objects: route, size, type, and how many live file records name each. */
  storeObjects() {
    return this.call<{ route: string; size: number; type: string; refs: number }[]>("GET", "store");
  }

  /**
   * The next `times` answers of api/brain: a ready-made `script` (answer, text, failure, slow, bench), its `text`,
   * `hold` (waits before its text until `releaseBrain`), raw `parts`, or an HTTP `status` with `body`.
   */
  brain(script: Record<string, unknown>) {
    return this.call("POST", "brain", script);
  }

  /** Held answer streams go on. */
  releaseBrain() {
    return this.call<{ released: number }>("POST", "brain/release", {});
  }

  /** How many answer streams wait to be released. */
  brainHolding() {
    return this.call<{ holding: number }>("GET", "brain").then((r) => r.holding);
  }

  /** Drives the meetings of test builds: `presence`, `volume`, `tile`, `transcript`, `bot`, `drop`, `stop`, `recording-limit`. */
  /** Sets the sentences the transcription stream plays back; without a script, what the streams received. */
  transcribe(script?: string[]) {
    return script ? this.call("POST", "transcribe", { script }) : this.call("GET", "transcribe");
  }

  meeting<T = any>(route: string, body: Record<string, unknown>) {
    return this.call<T>("POST", `meeting/${route}`, body);
  }

  /** Expires live tokens now: access tokens ("jwt expired" next), refresh credentials, or both. */
  expire(kind: "access" | "refresh" | "both" = "access", user?: string) {
    return this.call<{ expired: number }>("POST", "expire", { kind, user });
  }

  /** Ends the user's (or every) session on the server; the browser keeps its cookies. */
  revoke(user?: string) {
    return this.call<{ revoked: number }>("POST", "revoke", { user });
  }

  /** The request log with times (ms since the epoch): GraphQL operations, REST paths, files, socket events. */
  log(filter: { kind?: LogEntry["kind"]; since?: number } = {}): Promise<LogEntry[]> {
    const q = new URLSearchParams();
    if (filter.kind) q.set("kind", filter.kind);
    if (filter.since) q.set("since", String(filter.since));
    return this.call("GET", `log?${q}`);
  }

  clearLog() {
    return this.call("DELETE", "log");
  }

  /** Stored records of a type, as the server holds them (relations as ids). */
  /** Marks every team's welcome dialog as seen, so nothing covers the page. */
  async welcomeSeen() {
    for (const t of await this.records<{ id: string; onboarding?: Record<string, unknown> | null }>("Team")) {
      if (t.onboarding) await this.change("Team", t.id, { onboarding: { ...t.onboarding, initialModal: true } });
    }
  }

  records<T = Record<string, any>>(type: string): Promise<T[]> {
    return this.call("GET", `records/${type}`);
  }

  /** One stored object's bytes. */
  async storeObject(route: string): Promise<Buffer> {
    const res = await this.api.fetch(`${this.baseURL}/__test/store/object?route=${encodeURIComponent(route)}`);
    if (!res.ok()) throw new Error(`stand-in store object ${route}: ${res.status()}`);
    return res.body();
  }

  /** The next `times` uploads to the file store answer `status` and store nothing. */
  failPut(status = 500, times = 1) {
    return this.call("POST", "store/fail", { status, times });
  }

  /** The next `times` uploads answer only `ms` after their bytes arrived. */
  slowPut(ms: number, times = 1) {
    return this.call("POST", "store/slow", { ms, times });
  }

  mailbox() {
    return this.call<Mail[]>("GET", "mailbox");
  }

  /** Makes the links and codes of the mails to `to` stop working now. */
  expireMails(to: string) {
    return this.call<{ expired: number }>("POST", "mailbox/expire", { to });
  }

  /** Signs the browser context in through the real `Login` mutation, so its cookies hold the session. */
  async signIn(context: BrowserContext, email = this.seedInfo.demoEmail, password = this.seedInfo.demoPassword) {
    const res = await context.request.post(`${this.baseURL}/`, {
      data: { operationName: "Login", query: LOGIN, variables: { email, password } },
    });
    const body = await res.json();
    if (!body.data?.login) throw new Error(`sign-in as ${email} failed: ${JSON.stringify(body.errors)}`);
    return body.data.login as { token: string; user: { id: string; team: { url: string } } };
  }

  /** Signs a seeded user in without a password (test control). */
  async signInAs(context: BrowserContext, email: string) {
    const res = await context.request.post(`${this.baseURL}/__test/signin`, { data: { email } });
    if (!res.ok()) throw new Error(`sign-in as ${email} failed: ${await res.text()}`);
    return (await res.json()).user as { id: string; email: string };
  }
}
