import type http from "node:http";
import type { WebSocket } from "ws";
import type { CookieScope, Sessions } from "./auth.ts";
import { roomText, type Collab } from "./collab.ts";
import { BRAIN_SCRIPTS } from "./brain.ts";
import type { Control, LogEntry } from "./control.ts";
import type { PubSub } from "./pubsub.ts";
import { expireMails } from "./mail.ts";
import { sendJson as send } from "./reply.ts";
import { hashPassword, now, type Rec, type Store } from "./store.ts";

type Deps = {
  store: Store;
  sessions: Sessions;
  pubsub: PubSub;
  control: Control;
  sockets: Set<WebSocket>;
  collab: Collab;
  reset: (seed?: boolean) => void;
  /** The file store's own routes under /__test/store. */
  storeControl: (req: http.IncomingMessage, res: http.ServerResponse, url: URL, body: any) => void;
  /** The meeting socket's controls under /__test/meeting. */
  meetingControl: (req: http.IncomingMessage, res: http.ServerResponse, url: URL, body: any) => void;
  /** The transcription stream's script and what it received, under /__test/transcribe. */
  transcribeControl: (req: http.IncomingMessage, res: http.ServerResponse, body: any) => void;
  seedInfo: () => unknown;
  signInCookies: (user: Rec, scope: CookieScope) => string[];
};

async function json(req: http.IncomingMessage): Promise<any> {
  const chunks: Buffer[] = [];
  for await (const c of req) chunks.push(c as Buffer);
  const text = Buffer.concat(chunks).toString("utf8");
  return text ? JSON.parse(text) : {};
}

/** The test-control API; mounted only in test mode. */
export function testRoutes(d: Deps) {
  return async (req: http.IncomingMessage, res: http.ServerResponse, url: URL, scope: CookieScope) => {
    const route = `${req.method} ${url.pathname.slice("/__test".length)}`;
    let body: any = {};
    try {
      if (req.method === "POST" || req.method === "PUT") body = await json(req);
    } catch {
      return send(res, 400, { error: "Body must be JSON" });
    }
    if (url.pathname === "/__test/store" || url.pathname.startsWith("/__test/store/")) return d.storeControl(req, res, url, body);
    if (url.pathname === "/__test/meeting" || url.pathname.startsWith("/__test/meeting/")) return d.meetingControl(req, res, url, body);
    if (url.pathname === "/__test/transcribe") return d.transcribeControl(req, res, body);
    const records = url.pathname.match(/^\/__test\/records\/(\w+)$/);
    const room = url.pathname.match(/^\/__test\/collab\/text\/([^/]+)$/);
    if (room && req.method === "GET") return send(res, 200, { text: roomText(d.store, decodeURIComponent(room[1])) });
    if (records && req.method === "GET") return send(res, 200, d.store.list(records[1]));

    switch (route) {
      case "POST /reset":
        d.reset(body.seed !== false);
        return send(res, 200, { ok: true, seed: d.seedInfo() });
      case "GET /seed":
        return send(res, 200, d.seedInfo());
      case "POST /seed": {
        // { records: { Task: [...], ... }, passwords: { email: password } }
        const ids: Record<string, string[]> = {};
        for (const [type, list] of Object.entries(body.records ?? {})) {
          ids[type] = (list as Rec[]).map((r) => d.store.put(type, r).id);
        }
        for (const [email, password] of Object.entries(body.passwords ?? {})) {
          const u = d.store.userByEmail(email);
          if (u) d.store.passwords.set(u.id, hashPassword(String(password)));
        }
        return send(res, 200, { ok: true, ids });
      }
      case "POST /change": {
        // Changes a stored record as another client would; `push` sends it to subscribers of `field`.
        const { type, id, fields, push, field, users } = body;
        if (!type || !id || !d.store.get(type, id)) return send(res, 404, { error: "No such record" });
        const rec = d.store.put(type, { ...fields, id, updatedAt: now() });
        const delivered = push && field ? d.pubsub.publish(field, rec, users ?? null) : 0;
        return send(res, 200, { ok: true, record: rec, delivered });
      }
      case "POST /push": {
        // { field: "subTask", payload: {...}, users?: [ids] }: sends a payload as the server would.
        if (!body.field || !body.payload) return send(res, 400, { error: "field and payload are required" });
        const delivered = d.pubsub.publish(body.field, body.payload, body.users ?? null);
        d.control.record({ kind: "push", operation: body.field });
        return send(res, 200, { ok: true, delivered });
      }
      case "POST /fail": {
        if (!body.operation || (!body.message && !body.status)) return send(res, 400, { error: "operation and message or status are required" });
        d.control.fails.push({ operation: body.operation, message: body.message, status: body.status, times: body.times ?? 1 });
        return send(res, 200, { ok: true });
      }
      case "DELETE /fail":
        d.control.fails = [];
        return send(res, 200, { ok: true });
      case "POST /delay":
        if (typeof body.ms !== "number") return send(res, 400, { error: "ms is required" });
        d.control.delays.push({ operation: body.operation, ms: body.ms, times: body.times });
        return send(res, 200, { ok: true });
      case "DELETE /delay":
        d.control.delays = [];
        return send(res, 200, { ok: true });
      case "POST /hold":
        d.control.holds.push({ operation: body.operation, times: body.times });
        return send(res, 200, { ok: true });
      case "GET /hold":
        return send(res, 200, { holding: d.control.held.map((h) => h.operation ?? null) });
      case "POST /hold/release":
        return send(res, 200, { ok: true, released: d.control.release(body.operation) });
      case "GET /sockets":
        // `?field=subMessage` counts only that subscription's subscribers.
        return send(res, 200, {
          open: d.sockets.size,
          subscriptions: d.pubsub.count(url.searchParams.get("field") ?? undefined),
          refusing: d.control.refuseSockets,
        });
      case "POST /sockets/drop": {
        const n = d.sockets.size;
        for (const ws of d.sockets) body.code ? ws.close(body.code, body.reason ?? "") : ws.terminate();
        return send(res, 200, { ok: true, dropped: n });
      }
      case "POST /sockets/refuse":
        d.control.refuseSockets = body.refuse !== false;
        return send(res, 200, { ok: true, refusing: d.control.refuseSockets });
      case "GET /collab":
        // Open collaboration connections per room.
        return send(res, 200, { open: d.collab.open() });
      case "POST /collab/drop":
        // { code?, room? }: closes collaboration connections (of one room, or all) with `code`, or abruptly.
        return send(res, 200, { ok: true, dropped: d.collab.drop(body.code, body.room) });
      case "POST /collab/refuse":
        d.collab.refuse(body.refuse !== false);
        return send(res, 200, { ok: true });
      case "POST /expire": {
        const kind = body.kind ?? "access";
        if (!["access", "refresh", "both"].includes(kind)) return send(res, 400, { error: "kind is access, refresh or both" });
        return send(res, 200, { ok: true, expired: d.sessions.expire(kind, body.user) });
      }
      case "POST /revoke":
        // { user? }: the sessions of that user (or all) end on the server; the browser keeps its cookies.
        return send(res, 200, { ok: true, revoked: d.sessions.revokeAll(body.user) });
      case "POST /signin": {
        // Signs a seeded user in without a password: sets the session cookies on the caller.
        const u = d.store.userByEmail(body.email ?? "");
        if (!u) return send(res, 404, { error: "No such user" });
        return send(res, 200, { ok: true, user: { id: u.id, email: u.email } }, d.signInCookies(u, scope));
      }
      case "GET /log": {
        const since = Number(url.searchParams.get("since") ?? 0);
        const kind = url.searchParams.get("kind");
        return send(res, 200, d.control.log.filter((e: LogEntry) => e.t >= since && (!kind || e.kind === kind)));
      }
      case "DELETE /log":
        d.control.log = [];
        return send(res, 200, { ok: true });
      case "POST /brain":
        // A scripted answer for the next `times` requests of api/brain (see brain.ts).
        if (body.script !== undefined && !(BRAIN_SCRIPTS as readonly string[]).includes(body.script)) {
          return send(res, 400, { error: `script is one of ${BRAIN_SCRIPTS.join(", ")}` });
        }
        d.control.brain.add(body);
        return send(res, 200, { ok: true });
      case "POST /brain/release":
        return send(res, 200, { ok: true, released: d.control.brain.release() });
      case "GET /brain":
        return send(res, 200, { holding: d.control.brain.holding });
      case "DELETE /brain":
        d.control.brain.reset();
        return send(res, 200, { ok: true });
      case "GET /mailbox":
        return send(res, 200, d.store.mailbox);
      case "POST /mailbox/expire":
        // { to?, kind? }: matching mails' links and codes stop working now.
        return send(res, 200, { ok: true, expired: expireMails(d.store.mailbox, body) });
      default:
        return send(res, 404, { error: `No test route ${route}` });
    }
  };
}
