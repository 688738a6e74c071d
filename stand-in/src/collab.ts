import { randomUUID } from "node:crypto";
import type http from "node:http";
import type { Duplex } from "node:stream";
import { WebSocketServer, type WebSocket } from "ws";
import * as Y from "yjs";
import { docs, setPersistence, setupWSConnection, type WSSharedDoc } from "@y/websocket-server/utils";
import { CLOSE_CODES } from "../../web/src/utils/close-codes.ts";
import type { Sessions } from "./auth.ts";
import type { Control } from "./control.ts";
import { bodyBlocks } from "./room-blocks.ts";
import { BODY_KINDS } from "./access.ts";
import type { Store } from "./store.ts";

// The collaboration server: the Yjs sync and awareness protocol of y-websocket at /collaboration/<room>?token=…,
// one room per body (a doc's room is its id, a task description's the task's id). Each room's document lives in
// the store as its list of updates (table `CollabRoom`), so a reload or a later connection finds it again.

export const COLLAB_PATH = "/collaboration/";
/** Store table of the rooms' documents: `{ id: room, updates: base64[] }`. */
export const ROOM_TABLE = "CollabRoom";
/** Past this many stored updates a room is rewritten as one. */
const COMPACT_AFTER = 500;

type Instance = { store: Store; generation: number };

// The server package keeps its rooms in one module-wide map and takes one persistence; several stand-ins may run
// in one process (unit tests), so each names its rooms `<instance>.<generation>:<room>` and the one persistence
// below hands every room to the stand-in and the store generation it belongs to.
const instances = new Map<string, Instance>();
let nextInstance = 1;

const docName = (key: string, inst: Instance, room: string) => `${key}.${inst.generation}:${room}`;

function parseDocName(name: string): { inst: Instance; generation: number; room: string } | null {
  const m = name.match(/^(\d+)\.(\d+):(.*)$/);
  const inst = m && instances.get(m[1]);
  return inst ? { inst, generation: Number(m![2]), room: m![3] } : null;
}

const toBase64 = (u: Uint8Array) => Buffer.from(u).toString("base64");

/** Appends one update to a room's stored list, rewriting the list as one update when it grows long. */
function storeUpdate(store: Store, room: string, update: Uint8Array, doc: Y.Doc) {
  const rec = store.get(ROOM_TABLE, room);
  const updates: string[] = rec?.updates ?? [];
  const next = updates.length >= COMPACT_AFTER ? [toBase64(Y.encodeStateAsUpdate(doc))] : [...updates, toBase64(update)];
  store.put(ROOM_TABLE, { id: room, updates: next });
}

/**
 * While a body changes, its doc's public text is written at most this often: it is read from the whole body, which
 * for a long doc costs more than a keystroke may.
 */
const DOC_BODY_WRITE_MS = 200;
type PendingBody = { store: Store; room: string; timer: ReturnType<typeof setTimeout>; write: () => void };
const pendingBodies = new Map<Y.Doc, PendingBody>();

function writeDocBodySoon(doc: Y.Doc, body: Omit<PendingBody, "timer">) {
  if (pendingBodies.has(doc)) return;
  const timer = setTimeout(() => flushDocBody(doc), DOC_BODY_WRITE_MS);
  timer.unref?.();
  pendingBodies.set(doc, { ...body, timer });
}

/** Writes a doc's public text now if a change to its body is waiting: for whoever reads the doc. */
export function flushDocBodyOf(store: Store, room: string): void {
  for (const [doc, body] of pendingBodies) if (body.store === store && body.room === room) flushDocBody(doc);
}

function flushDocBody(doc: Y.Doc) {
  const pending = pendingBodies.get(doc);
  if (!pending) return;
  pendingBodies.delete(doc);
  clearTimeout(pending.timer);
  pending.write();
}

setPersistence({
  provider: null,
  // Runs synchronously inside the server's room creation, so the stored body is in the document before the server
  // sends its first sync step: a client never sees the room empty while the body is still loading.
  bindState: (name: string, doc: WSSharedDoc) => {
    const found = parseDocName(name);
    if (!found) return;
    const { inst, generation, room } = found;
    for (const u of inst.store.get(ROOM_TABLE, room)?.updates ?? []) Y.applyUpdate(doc, Buffer.from(u, "base64"));
    doc.on("update", (update: Uint8Array) => {
      // A room of a store that has been reset since writes nothing into the fresh one.
      if (inst.generation !== generation) return;
      storeUpdate(inst.store, room, update, doc);
      writeDocBodySoon(doc, { store: inst.store, room, write: () => inst.generation === generation && writeDocBody(inst.store, room, doc) });
    });
  },
  writeState: async (name: string, doc: WSSharedDoc) => {
    flushDocBody(doc);
    const found = parseDocName(name);
    if (found && found.inst.generation === found.generation) {
      found.inst.store.put(ROOM_TABLE, { id: found.room, updates: [toBase64(Y.encodeStateAsUpdate(doc))] });
    }
  },
});

/** Whether a doc's body is another page's address (an embedded doc) rather than blocks. */
export const isEmbedded = (description: unknown) => typeof description === "string" && description.trim().startsWith("https://");

/**
 * Keeps a doc's `description`, the text its public page shows, in step with its body: the body's blocks as JSON.
 * A task's room, and an embedded doc, are left alone.
 */
export function writeDocBody(store: Store, room: string, doc: Y.Doc): void {
  const found = store.one(BODY_KINDS, room);
  const w = found?.type === "Wall" ? found.rec : undefined;
  if (!w || isEmbedded(w.description)) return;
  const description = JSON.stringify(bodyBlocks(doc));
  if (description !== w.description) store.put("Wall", { id: w.id, description });
}

/** The stored document of a room, or null when nobody has written to it. */
function storedRoom(store: Store, room: string): Y.Doc | null {
  const rec = store.get(ROOM_TABLE, room);
  if (!rec) return null;
  const doc = new Y.Doc();
  for (const u of rec.updates ?? []) Y.applyUpdate(doc, Buffer.from(u, "base64"));
  return doc;
}

/** Writes a doc's `description` from its stored room, when it has one (a doc about to be shared). */
export function writeStoredDocBody(store: Store, room: string): void {
  const doc = storedRoom(store, room);
  if (!doc) return;
  writeDocBody(store, room, doc);
  doc.destroy();
}

/** The room's text as plain words (blocks joined by newlines), for tests and the control API. */
export function roomText(store: Store, room: string): string | null {
  const doc = storedRoom(store, room);
  if (!doc) return null;
  const text = xmlText(doc.getXmlFragment("document-store"));
  doc.destroy();
  return text;
}

function xmlText(node: Y.XmlFragment | Y.XmlElement | Y.XmlText): string {
  if (node instanceof Y.XmlText) return node.toString().replace(/<[^>]*>/g, "");
  if (node instanceof Y.XmlElement && node.nodeName === "mention") return `@${String(node.getAttribute("label") ?? "")}`;
  const parts = node.toArray().map((c) => xmlText(c as Y.XmlElement | Y.XmlText));
  // A block container ends a line; inline pieces join as they are.
  return node instanceof Y.XmlElement && node.nodeName === "blockContainer" ? `${parts.join("")}\n` : parts.join("");
}

/** Gives room `to` the body of room `from` as it is stored (a copied doc); nothing when `from` has none. */
export function copyRoom(store: Store, from: string, to: string): void {
  const rec = store.get(ROOM_TABLE, from);
  if (rec) store.put(ROOM_TABLE, { id: to, updates: [...(rec.updates ?? [])] });
}

/**
 * Starts a doc's room with plain text, a paragraph per line, laid out as the editor lays its blocks out; the doc's
 * public text follows. A doc made from a message brings its words this way.
 */
export function seedRoomWithText(store: Store, room: string, text: string): void {
  const doc = new Y.Doc();
  const group = new Y.XmlElement("blockGroup");
  group.insert(0, text.split(/\r?\n/).map((line) => {
    const words = new Y.XmlText();
    words.insert(0, line);
    const paragraph = new Y.XmlElement("paragraph");
    paragraph.setAttribute("textColor", "default");
    paragraph.setAttribute("backgroundColor", "default");
    paragraph.setAttribute("textAlignment", "left");
    paragraph.insert(0, [words]);
    const block = new Y.XmlElement("blockContainer");
    block.setAttribute("id", randomUUID());
    block.insert(0, [paragraph]);
    return block;
  }));
  doc.getXmlFragment("document-store").insert(0, [group]);
  seedRoom(store, room, toBase64(Y.encodeStateAsUpdate(doc)));
  writeDocBody(store, room, doc);
  doc.destroy();
}

/** Seeds a room's document from a whole-state update (base64), as a new task's draft brings it. */
export function seedRoom(store: Store, room: string, stateBase64: string): void {
  store.put(ROOM_TABLE, { id: room, updates: [stateBase64] });
}

export type RoomCheck = { ok: true; userId: string } | { ok: false; code: number; reason: string };

/**
 * Who may open a room: a live token, and a room that names a doc or a task the user may see (a member of its
 * space; without a space, of its team). Every other room id is refused, `temp` included: drafts stay local until
 * their task exists.
 */
export function checkRoom(store: Store, sessions: Sessions, room: string, token: string | null, open = false): RoomCheck {
  // An open connection is checked against its session, not its token's age: it closes when the session ends.
  const auth = open ? sessions.live(token) : sessions.check(token);
  if (!auth.ok) return { ok: false, code: CLOSE_CODES.unauthorized, reason: auth.reason };
  const user = store.get("User", auth.userId);
  if (!user || user.deletedAt) return { ok: false, code: CLOSE_CODES.unauthorized, reason: "invalid" };
  const body = store.one(BODY_KINDS, room)?.rec;
  if (!body || body.deletedAt) return { ok: false, code: CLOSE_CODES.notFound, reason: "no such room" };
  const space = body.project ? store.get("Project", body.project) : undefined;
  const allowed = body.project
    ? !!space && !space.deletedAt && (space.users ?? []).includes(user.id)
    : body.team
      ? body.team === user.team
      : body.author === user.id;
  return allowed ? { ok: true, userId: user.id } : { ok: false, code: CLOSE_CODES.forbidden, reason: "not a member" };
}

export function createCollab({ store, sessions, control }: { store: Store; sessions: Sessions; control: Control }) {
  const key = String(nextInstance++);
  const inst: Instance = { store, generation: 0 };
  instances.set(key, inst);
  const wss = new WebSocketServer({ noServer: true });
  const conns = new Map<WebSocket, string>();
  const tokens = new Map<WebSocket, string | null>();
  let refusing = false;

  /** Drops every room and connection; the rooms' documents stay in the store for as long as it lives. */
  function closeAll(code?: number, room?: string) {
    let n = 0;
    for (const [ws, r] of conns) {
      if (room && r !== room) continue;
      if (code) ws.close(code, "");
      else ws.terminate();
      n++;
    }
    return n;
  }

  return {
    handles: (pathname: string) => pathname.startsWith(COLLAB_PATH),

    upgrade(req: http.IncomingMessage, socket: Duplex, head: Buffer) {
      const url = new URL(req.url ?? "/", "http://stand-in");
      const room = decodeURIComponent(url.pathname.slice(COLLAB_PATH.length));
      if (refusing) {
        control.record({ kind: "collab-refused", path: room, status: 503 });
        socket.end("HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        return;
      }
      wss.handleUpgrade(req, socket, head, (ws) => {
        const check = checkRoom(store, sessions, room, url.searchParams.get("token"));
        if (!check.ok) {
          // Accepted and closed at once: only a close code tells the client not to come back.
          control.record({ kind: "collab-refused", path: room, code: check.code, failed: check.reason });
          ws.close(check.code, check.reason);
          return;
        }
        conns.set(ws, room);
        tokens.set(ws, url.searchParams.get("token"));
        control.record({ kind: "collab-connect", path: room, user: check.userId });
        ws.on("close", (code) => {
          conns.delete(ws);
          tokens.delete(ws);
          control.record({ kind: "collab-close", path: room, code, user: check.userId });
        });
        setupWSConnection(ws, req, { docName: docName(key, inst, room) });
      });
    },

    /**
     * Checks every open connection again, as at its opening: one whose session ended, whose person left the room's
     * space or team, or whose doc or task is gone is closed with the refusal's code, and relays nothing more.
     */
    recheck() {
      for (const [ws, room] of conns) {
        const check = checkRoom(store, sessions, room, tokens.get(ws) ?? null, true);
        if (check.ok) continue;
        conns.delete(ws);
        ws.close(check.code, check.reason);
      }
    },

    /** Test control: closes the open connections (of one room, or all) with `code`, or abruptly. */
    drop: (code?: number, room?: string) => closeAll(code, room),

    /** Test control: while on, new connections are refused at the upgrade (HTTP 503), as by a server that is down. */
    refuse(on: boolean) {
      refusing = on;
    },

    /** Open connections per room. */
    open(): Record<string, number> {
      const out: Record<string, number> = {};
      for (const r of conns.values()) out[r] = (out[r] ?? 0) + 1;
      return out;
    },

    /** A fresh store: the old rooms are closed and forgotten, and write nothing into the new store. */
    reset() {
      refusing = false;
      closeAll();
      const prefix = `${key}.${inst.generation}:`;
      for (const [name, doc] of docs) {
        if (!name.startsWith(prefix)) continue;
        docs.delete(name);
        pendingBodies.delete(doc);
        doc.destroy();
      }
      inst.generation++;
    },

    close() {
      closeAll();
      wss.close();
      instances.delete(key);
    },
  };
}

export type Collab = ReturnType<typeof createCollab>;
