import { createHmac, randomBytes, timingSafeEqual } from "node:crypto";
import { createReadStream, createWriteStream, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import type http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { pipeline } from "node:stream/promises";
import type { Control } from "./control.ts";
import { sendJson } from "./reply.ts";
import { sleep } from "./control.ts";

/** An object kept under a storage route: its bytes lie in `file`, in the store's folder on disk. */
export type StoredObject = { size: number; type: string; at: string; file: string };

export type SignOp = "put" | "get";

/** Where the store answers: `<origin>/store/<route>?op=&exp=&u=&sig=`. */
export const STORE_PREFIX = "/store/";
/** Signed addresses live this long. */
export const SIGNED_TTL_MS = 15 * 60_000;
/** Largest object the store takes (100 MiB). */
export const MAX_OBJECT = 100 * 1024 * 1024;
/** What a team may keep in the store, all its objects together (1 GiB). */
export const TEAM_QUOTA = 1024 * 1024 * 1024;
export const STORE_ERRORS = {
  quota: "Your team's storage is full",
} as const;

// Folders of the stores of this process, removed when it exits however it ends.
const folders = new Set<string>();
process.once("exit", () => {
  for (const dir of folders) rmSync(dir, { recursive: true, force: true });
});

/** A PUT switch set by tests: the next matching uploads fail with `status`, or answer only after `ms`. */
type PutRule = { status?: number; ms?: number; route?: string; times: number };

const CORS = {
  "access-control-allow-methods": "GET, HEAD, PUT, OPTIONS",
  "access-control-allow-headers": "content-type",
  "access-control-expose-headers": "content-length, content-type",
  "access-control-max-age": "600",
};

/**
 * The file store: objects by storage route, reached only through HMAC-signed addresses that name the
 * operation, the route, the user they were made for and when they expire.
 */
export class FileStore {
  readonly objects = new Map<string, StoredObject>();
  /** Where the bytes lie: a fresh folder of this store, emptied on reset and removed on close. */
  readonly dir: string;
  private serial = 0;
  /** team -> bytes of uploads under way, held against the quota until they end. */
  private arriving = new Map<string, number>();
  /** route -> users an upload address was made for; a file record may name such a route. */
  private issued = new Map<string, Set<string>>();
  private fails: PutRule[] = [];
  private slows: PutRule[] = [];

  /** Largest upload taken; a larger one is refused from its headers. */
  maxObject = MAX_OBJECT;

  constructor(
    private control: Control,
    /** What each team may keep in the store. */
    readonly teamQuota = TEAM_QUOTA,
    private secret = randomBytes(32).toString("hex"),
  ) {
    this.dir = mkdtempSync(path.join(tmpdir(), "tessarune-store-"));
    folders.add(this.dir);
  }

  /** A fresh file name in the store's folder. */
  private nextFile(): string {
    return path.join(this.dir, String(++this.serial));
  }

  /** Keeps `bytes` under `route` (seeded and published objects; uploads come through `handle`). */
  put(route: string, bytes: Buffer, type: string, at = new Date().toISOString()): void {
    const file = this.nextFile();
    writeFileSync(file, bytes);
    this.drop(route);
    this.objects.set(route, { size: bytes.length, type: mediaType(type), at, file });
  }

  /** The bytes under `route`, or null. */
  read(route: string): Buffer | null {
    const obj = this.objects.get(route);
    return obj ? readFileSync(obj.file) : null;
  }

  /** Removes the object under `route`, bytes and all. */
  drop(route: string): void {
    const obj = this.objects.get(route);
    if (!obj) return;
    this.objects.delete(route);
    rmSync(obj.file, { force: true });
  }

  /** Bytes a team keeps in the store: every object under its routes. */
  used(team: string): number {
    let n = 0;
    for (const [route, obj] of this.objects) if (route.startsWith(`${team}/`)) n += obj.size;
    return n;
  }

  /** Bytes the team may still add, uploads under way counted. */
  room(team: string): number {
    return this.teamQuota - this.used(team) - (this.arriving.get(team) ?? 0);
  }

  /** Removes the store's folder: the stand-in is closing. */
  close(): void {
    this.objects.clear();
    rmSync(this.dir, { recursive: true, force: true });
    folders.delete(this.dir);
  }

  reset(): void {
    this.maxObject = MAX_OBJECT;
    this.objects.clear();
    this.arriving.clear();
    rmSync(this.dir, { recursive: true, force: true });
    mkdirSync(this.dir, { recursive: true, mode: 0o700 });
    this.issued.clear();
    this.fails = [];
    this.slows = [];
  }

  private signature(op: SignOp, route: string, exp: number, user: string): Buffer {
    return createHmac("sha256", this.secret).update(`${op}\n${route}\n${exp}\n${user}`).digest();
  }

  /** A signed address of `route` on `origin`; an upload address also lets `user` register the route. */
  sign(origin: string, route: string, op: SignOp, user: string, ttlMs = SIGNED_TTL_MS): string {
    if (op === "put") {
      const users = this.issued.get(route) ?? new Set<string>();
      users.add(user);
      this.issued.set(route, users);
    }
    const exp = Date.now() + ttlMs;
    const q = new URLSearchParams({ op, exp: String(exp), u: user, sig: this.signature(op, route, exp, user).toString("base64url") });
    return `${origin}${STORE_PREFIX}${route}?${q}`;
  }

  /** Whether a route is taken: bytes lie there, or an upload address of it was made for someone else than `user`. */
  taken(route: string, user: string): boolean {
    if (this.objects.has(route)) return true;
    const users = this.issued.get(route);
    return !!users && [...users].some((x) => x !== user);
  }

  /** Whether an upload address of `route` was made for `user`. */
  signedFor(route: string, user: string): boolean {
    return this.issued.get(route)?.has(user) ?? false;
  }

  /** Why a request's address does not hold, or null when it does. */
  private refusal(route: string, op: SignOp, q: URLSearchParams): string | null {
    const exp = Number(q.get("exp"));
    const user = q.get("u") ?? "";
    const sig = Buffer.from(q.get("sig") ?? "", "base64url");
    if (q.get("op") !== op || !Number.isFinite(exp) || !user) return "not signed for this operation";
    const want = this.signature(op, route, exp, user);
    if (sig.length !== want.length || !timingSafeEqual(sig, want)) return "bad signature";
    if (exp < Date.now()) return "expired";
    return null;
  }

  /**
   * Writes a request's body to `part` as it arrives. Past the object's limit or the team's room it stops at once,
   * leaving the rest unread (the answer closes the connection); bytes under way count against the team's room.
   */
  private receive(req: http.IncomingMessage, part: string, team: string): Promise<{ size: number; over: string | null; broken: boolean }> {
    return new Promise((resolve) => {
      const out = createWriteStream(part, { mode: 0o600 });
      let size = 0;
      let settled = false;
      const finish = (over: string | null, broken = false) => {
        if (settled) return;
        settled = true;
        this.arriving.set(team, (this.arriving.get(team) ?? 0) - size);
        resolve({ size, over, broken });
      };
      // A stopped upload leaves nothing behind: its part goes once the file is closed (it may not be open yet).
      let stopped = false;
      const stop = (over: string | null, broken = false) => {
        if (settled || stopped) return;
        stopped = true;
        req.pause();
        out.once("close", () => {
          rmSync(part, { force: true });
          finish(over, broken);
        });
        out.destroy();
      };
      req.on("data", (c: Buffer) => {
        if (settled || stopped) return;
        if (size + c.length > this.maxObject) return stop("too large");
        if (c.length > this.room(team)) return stop(STORE_ERRORS.quota);
        size += c.length;
        this.arriving.set(team, (this.arriving.get(team) ?? 0) + c.length);
        if (!out.write(c)) {
          req.pause();
          out.once("drain", () => req.resume());
        }
      });
      req.on("end", () => !settled && !stopped && out.end(() => finish(null)));
      req.on("close", () => !req.complete && stop(null, true));
      req.on("error", () => stop(null, true));
      out.on("error", () => stop(null, true));
    });
  }

  private take(rules: PutRule[], route: string): PutRule | undefined {
    const rule = rules.find((r) => r.times > 0 && (!r.route || route.includes(r.route)));
    if (rule) rule.times--;
    return rule;
  }

  /** Serves `/store/<route>`: PUT stores, GET and HEAD read, OPTIONS answers the preflight. */
  async handle(req: http.IncomingMessage, res: http.ServerResponse, url: URL): Promise<void> {
    const route = decodeURIComponent(url.pathname.slice(STORE_PREFIX.length));
    const origin = req.headers.origin;
    // The store reads no cookie (a signature is an address's only key), so a page's credentials give it nothing.
    const cors = { ...CORS, "access-control-allow-origin": origin ?? "*", ...(origin ? { "access-control-allow-credentials": "true" } : {}), vary: "origin" };
    const entry = this.control.record({ kind: "store", method: req.method, path: route });
    const answer = (status: number, headers: Record<string, string | number> = {}, body?: Buffer | string) => {
      entry.status = status;
      res.writeHead(status, { ...cors, "cache-control": "no-store", "x-content-type-options": "nosniff", ...headers });
      res.end(req.method === "HEAD" ? undefined : body);
    };

    if (req.method === "OPTIONS") return answer(204);
    if (req.method === "PUT") {
      // Refusals are decided from the request line and headers alone; a refused body is never read.
      const refuse = (status: number, why: string) => {
        entry.failed = why;
        res.setHeader("connection", "close");
        answer(status, { "content-type": "text/plain" }, why);
      };
      const refused = this.refusal(route, "put", url.searchParams);
      if (refused) return refuse(403, refused);
      const declared = Number(req.headers["content-length"]);
      if (Number.isFinite(declared) && declared > this.maxObject) return refuse(413, "too large");
      const team = route.split("/")[0];
      if (Number.isFinite(declared) && declared > this.room(team)) return refuse(413, STORE_ERRORS.quota);
      // An upload address writes a fresh route once: it never replaces bytes already stored.
      if (this.objects.has(route)) return refuse(409, "already stored");
      const file = this.nextFile();
      const part = `${file}.part`;
      const got = await this.receive(req, part, team);
      if (got.over || got.broken) {
        rmSync(part, { force: true });
        // A body cut off by its sender answers nobody; one past a limit is refused.
        return got.over ? refuse(413, got.over) : void res.destroy();
      }
      const size = got.size;
      entry.size = size;
      const slow = this.take(this.slows, route);
      if (slow?.ms) await sleep(slow.ms);
      const fail = this.take(this.fails, route);
      // Two uploads to one route at once: the first to finish keeps it.
      const refusedNow = fail ? null : this.objects.has(route) ? "already stored" : null;
      if (fail || refusedNow) rmSync(part, { force: true });
      if (fail) {
        entry.failed = `status ${fail.status}`;
        return answer(fail.status ?? 500, { "content-type": "text/plain" }, "upload refused");
      }
      if (refusedNow) return refuse(409, refusedNow);
      renameSync(part, file);
      this.objects.set(route, { size, type: mediaType(req.headers["content-type"]), at: new Date().toISOString(), file });
      return answer(200);
    }
    if (req.method === "GET" || req.method === "HEAD") {
      // Published copies (covers) are for anyone.
      const refused = isPublicRoute(route) ? null : this.refusal(route, "get", url.searchParams);
      if (refused) {
        entry.failed = refused;
        return answer(403, { "content-type": "text/plain" }, refused);
      }
      const obj = this.objects.get(route);
      if (!obj) return answer(404, { "content-type": "text/plain" }, "no such object");
      entry.size = obj.size;
      entry.status = 200;
      res.writeHead(200, { ...cors, "cache-control": "no-store", "x-content-type-options": "nosniff", "content-length": obj.size, ...servedAs(obj.type, route) });
      if (req.method === "HEAD") return void res.end();
      // Read from disk as the answer goes out: a large object never sits in memory whole.
      await pipeline(createReadStream(obj.file), res).catch(() => res.destroy());
      return;
    }
    return answer(405, { allow: "GET, HEAD, PUT, OPTIONS" });
  }

  /** Test control under /__test/store: the objects, one object's bytes, and the PUT switches. */
  controlRoute(req: http.IncomingMessage, res: http.ServerResponse, url: URL, body: any, refs: (route: string) => number): void {
    const route = `${req.method} ${url.pathname.slice("/__test/store".length) || "/"}`;
    const rule = (): PutRule => ({ status: body.status, ms: body.ms, route: body.route, times: body.times ?? 1 });
    switch (route) {
      case "GET /":
        return sendJson(res, 200, [...this.objects].map(([r, o]) => ({ route: r, size: o.size, type: o.type, at: o.at, refs: refs(r) })));
      case "GET /object": {
        const name = url.searchParams.get("route") ?? "";
        const obj = this.objects.get(name);
        const bytes = this.read(name);
        if (!obj || !bytes) return sendJson(res, 404, { error: "No such object" });
        res.writeHead(200, { "content-type": obj.type, "content-length": bytes.length });
        res.end(bytes);
        return;
      }
      case "POST /fail":
        this.fails.push({ ...rule(), status: body.status ?? 500 });
        return sendJson(res, 200, { ok: true });
      case "DELETE /fail":
        this.fails = [];
        return sendJson(res, 200, { ok: true });
      case "POST /slow":
        if (typeof body.ms !== "number") return sendJson(res, 400, { error: "ms is required" });
        this.slows.push(rule());
        return sendJson(res, 200, { ok: true });
      case "DELETE /slow":
        this.slows = [];
        return sendJson(res, 200, { ok: true });
      default:
        return sendJson(res, 404, { error: `No test route ${route}` });
    }
  }
}

/** A team's published copies: `<team>/public/<folder>/<name>`, read without a signature. */
export const isPublicRoute = (route: string) => route.split("/")[1] === "public";

/** Stores published bytes (covers, chosen by the server under a fresh name) and answers their address. */
export function publish(store: FileStore, origin: string, route: string, bytes: Buffer, type: string): string {
  store.put(route, bytes, type);
  return `${origin}${STORE_PREFIX}${route}`;
}

/** Types served as they are: pictures, sound, video and PDF. */
const MEDIA_TYPES = new Set([
  "image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp", "image/avif", "image/heic", "image/heif",
  "audio/mpeg", "audio/mp4", "audio/ogg", "audio/wav", "audio/webm", "audio/aac", "audio/flac",
  "video/mp4", "video/webm", "video/ogg", "video/quicktime",
  "application/pdf",
]);
/** Text the client previews, and SVG drawings: shown in place, sandboxed. */
const PREVIEWED_TYPES = new Set(["text/plain", "text/html", "text/markdown", "text/x-markdown", "text/csv", "image/svg+xml"]);
/** What every other type is kept and served as. */
export const OPAQUE_TYPE = "application/octet-stream";
/** Parameters a type may carry (their values are dropped): a text's charset, a recording's codecs. */
const KNOWN_PARAMETERS = new Set(["charset", "codecs"]);
const ESSENCE = /^[a-z0-9][a-z0-9!#$&^_.+-]*\/[a-z0-9][a-z0-9!#$&^_.+-]*$/;

/**
 * The one media type bytes are kept under: a single `type/subtype` of the allow-lists above, with no parameter but
 * the known ones, else `application/octet-stream`. A list of types (`image/png, text/html`) or an odd parameter would
 * let a browser pick the type it runs, so only the parsed essence is ever sent back.
 */
export function mediaType(raw: string | undefined | null): string {
  const [essence, ...params] = String(raw ?? "").toLowerCase().split(";").map((x) => x.trim());
  if (!ESSENCE.test(essence) || (!MEDIA_TYPES.has(essence) && !PREVIEWED_TYPES.has(essence))) return OPAQUE_TYPE;
  // A parameter's value may hold a comma (`codecs=vp8,opus`); its name may not be anything unknown.
  const ok = params.every((p) => !p || KNOWN_PARAMETERS.has(p.slice(0, p.indexOf("=")).trim()));
  return ok ? essence : OPAQUE_TYPE;
}

/**
 * How stored bytes are served, by their kept type. Pictures, sound, video and PDF show in place; previewed text and
 * drawings show sandboxed (an opaque origin without cookies, storage or scripts); everything else is a sandboxed
 * download of opaque bytes.
 */
export function servedAs(type: string, route: string): Record<string, string> {
  const t = mediaType(type);
  if (MEDIA_TYPES.has(t)) return { "content-type": t };
  const sandbox = { "content-security-policy": "sandbox" };
  if (PREVIEWED_TYPES.has(t)) return { ...sandbox, "content-type": t };
  const name = (route.split("/").pop() ?? "file").replace(/[^A-Za-z0-9._-]/g, "_");
  return { ...sandbox, "content-type": OPAQUE_TYPE, "content-disposition": `attachment; filename="${name}"` };
}
