import { randomBytes, scryptSync, timingSafeEqual } from "node:crypto";
import type { Mail } from "./mail.ts";

/** A stored record: relations hold ids (or id lists), embedded values are plain objects. */
export type Rec = { id: string; [field: string]: any };

/** Server-made ids: 24 hexadecimal digits. */
export function newId(): string {
  return randomBytes(12).toString("hex");
}

export function now(): string {
  return new Date().toISOString();
}

export function hashPassword(password: string): string {
  const salt = randomBytes(16);
  // Low cost is enough for a local stand-in; the point is not to keep passwords in the clear.
  const hash = scryptSync(password, salt, 32, { N: 1024 });
  return `${salt.toString("hex")}:${hash.toString("hex")}`;
}

export function checkPassword(password: string, stored: string | undefined): boolean {
  if (!stored) return false;
  const [salt, hash] = stored.split(":");
  const got = scryptSync(password, Buffer.from(salt, "hex"), 32, { N: 1024 });
  return timingSafeEqual(got, Buffer.from(hash, "hex"));
}

export const ID_TAKEN = "This id is already in use";

export class Store {
  private tables = new Map<string, Map<string, Rec>>();
  /** user id -> password hash; never part of a user record. */
  passwords = new Map<string, string>();
  /** `${userId}:${conversationId}` -> when the user last viewed that conversation. */
  views = new Map<string, string>();
  /** Mails the server would have sent (verification, recovery). */
  mailbox: Mail[] = [];

  table(type: string): Map<string, Rec> {
    let t = this.tables.get(type);
    if (!t) this.tables.set(type, (t = new Map()));
    return t;
  }

  // Reads make no table: a lookup in a type nobody stored leaves the store as it was.
  get(type: string, id: string | null | undefined): Rec | undefined {
    return id ? this.tables.get(type)?.get(id) : undefined;
  }

  list(type: string, pred: (r: Rec) => boolean = () => true): Rec[] {
    return [...(this.tables.get(type)?.values() ?? [])].filter(pred);
  }

  /** Inserts or merges; a record keeps the id it comes with (client-made ids stay). */
  put(type: string, rec: Partial<Rec>): Rec {
    const id = rec.id ?? newId();
    const old = this.table(type).get(id);
    const merged = { ...(old ?? {}), ...rec, id } as Rec;
    this.table(type).set(id, merged);
    return merged;
  }

  /** Adds a new record: an id already taken is refused, never merged into (a client chooses the ids of its new records). */
  insert(type: string, rec: Partial<Rec>): Rec {
    if (rec.id && this.table(type).has(rec.id)) throw new Error(ID_TAKEN);
    return this.put(type, rec);
  }

  types(): string[] {
    return [...this.tables.keys()];
  }

  userByEmail(email: string): Rec | undefined {
    const e = email.trim().toLowerCase();
    return this.list("User", (u) => (u.email ?? "").toLowerCase() === e)[0];
  }

  /** The user of that address, or a new unverified one in `teamId`. */
  userForEmail(email: string, teamId: string): Rec {
    return this.userByEmail(email) ?? this.put("User", { email: email.trim().toLowerCase(), isAuth: false, team: teamId, createdAt: now() });
  }
}
