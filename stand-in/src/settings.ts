import { GraphQLError } from "graphql";
import type { Ctx } from "./access.ts";
import type { DomainDeps, Root } from "./domain.ts";
import { byDesc } from "./records.ts";
import { now, type Rec } from "./store.ts";

export type SettingsDeps = DomainDeps & {
  change: (type: string, id: string, fields: Record<string, unknown>, extra?: string[]) => Rec;
  /** A space-bound record is the business of that space's members. */
  visible: (u: Rec, r: Rec) => boolean;
};

export const SETTINGS_ERRORS = {
  wrongSetting: "Wrong setting",
  badName: "A setting needs a name",
  wrongItem: "Wrong item",
} as const;

/** How long the bin keeps a deleted item. */
export const RETENTION_MS = 30 * 86_400_000;

/** Each kind of item the bin holds: its record type and the field that names it. */
const KINDS: Record<string, { type: string; name: string }> = {
  task: { type: "Task", name: "name" },
  doc: { type: "Wall", name: "title" },
  file: { type: "File", name: "name" },
  folder: { type: "Folder", name: "name" },
  event: { type: "Event", name: "title" },
  space: { type: "Project", name: "name" },
  list: { type: "Tag", name: "name" },
  template: { type: "Template", name: "name" },
};

export function settingsRoots(d: SettingsDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const { store, me, change, visible } = d;
  const fail = (text: string) => new GraphQLError(text);

  /** Who may restore or purge: whoever could have deleted it. */
  const mayChange = (u: Rec, kind: string, r: Rec): boolean => {
    switch (kind) {
      case "event":
        return r.author === u.id && r.team === u.team;
      case "space":
        return r.team === u.team && (r.users ?? []).includes(u.id);
      case "template":
        return r.team === u.team;
      default:
        return visible(u, r);
    }
  };
  const expiry = (r: Rec) => Date.parse(r.deletedAt) + RETENTION_MS;
  const binned = (u: Rec, kind: string, r: Rec | undefined): r is Rec =>
    !!r && !!r.deletedAt && expiry(r) > Date.now() && mayChange(u, kind, r);
  const asItem = (kind: string, r: Rec) => ({
    id: r.id, type: kind, name: r[KINDS[kind].name] ?? null, deletedAt: r.deletedAt,
    expiresAt: new Date(expiry(r)).toISOString(), project: kind === "space" ? r.id : r.project ?? null,
  });
  /** The binned item the caller may change, or the error. */
  const item = (ctx: Ctx, id: string, kind: string) => {
    const u = me(ctx);
    const k = KINDS[kind];
    const r = k ? store.get(k.type, id) : undefined;
    if (!k || !binned(u, kind, r)) throw fail(SETTINGS_ERRORS.wrongItem);
    return { k, r };
  };

  const getDeletedItems: Root = (_, ctx) => {
    const u = me(ctx);
    return Object.entries(KINDS)
      .flatMap(([kind, k]) => store.list(k.type, (r) => binned(u, kind, r)).map((r) => asItem(kind, r)))
      .sort(byDesc("deletedAt"));
  };

  const setSetting: Root = ({ id, name, active }, ctx) => {
    const u = me(ctx);
    if (!String(name ?? "").trim()) throw fail(SETTINGS_ERRORS.badName);
    const at = now();
    if (id) {
      const s = store.get("Setting", id);
      if (!s || s.user !== u.id) throw fail(SETTINGS_ERRORS.wrongSetting);
      return store.put("Setting", { id, name, active, updatedAt: at });
    }
    // One record per name: a second store of the same name changes the first.
    const existing = store.list("Setting", (s) => s.user === u.id && s.name === name)[0];
    return store.put("Setting", { ...(existing ?? { user: u.id, createdAt: at }), name, active, updatedAt: at });
  };

  const restoreDeletedItem: Root = ({ id, type }, ctx) => {
    const { k, r } = item(ctx, id, type);
    const back = change(k.type, r.id, { deletedAt: null });
    return { ...asItem(type, { ...back, deletedAt: r.deletedAt }) };
  };

  const purgeDeletedItem: Root = ({ id, type }, ctx) => {
    const { k, r } = item(ctx, id, type);
    store.table(k.type).delete(r.id);
    return asItem(type, r);
  };

  return { Query: { getDeletedItems }, Mutation: { setSetting, restoreDeletedItem, purgeDeletedItem } };
}
