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

/**
 * Whether a client may give a new record this id: the server's form (24 hexadecimal digits) or the web client's own
 * (`c` and 24 lower-case letters or digits). Ids reach links, routes and rooms, so no other text may become one.
 */
export const isRecordId = (id: string) => /^(?:[0-9a-f]{24}|c[0-9a-z]{24})$/.test(id);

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

  /**
   * Whether any record, of any kind, has this id. Ids are one space: docs and tasks share rooms, versions and media
   * routes, conversations share chat routes, so a new record never takes an id another kind holds.
   */
  taken(id: string): boolean {
    for (const t of this.tables.values()) if (t.has(id)) return true;
    return false;
  }

  /**
   * The one record of those kinds that has this id, with its kind; none when no kind or more than one has it (ids
   * of records made elsewhere that meet are nobody's, rather than the first kind's).
   */
  one(types: readonly string[], id: string | null | undefined): { type: string; rec: Rec } | undefined {
    const found = types.flatMap((type) => {
      const rec = this.get(type, id);
      return rec ? [{ type, rec }] : [];
    });
    return found.length === 1 ? found[0] : undefined;
  }

  /** Adds a new record: an id already taken is refused, never merged into (a client chooses the ids of its new records). */
  insert(type: string, rec: Partial<Rec>): Rec {
    if (rec.id && this.taken(rec.id)) throw new Error(ID_TAKEN);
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
