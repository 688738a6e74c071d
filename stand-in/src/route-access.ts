import { BODY_KINDS, type Access } from "./access.ts";
import { isPublicRoute } from "./file-store.ts";
import { CHAT_KINDS, chatOf, routeSegments, THUMBNAIL_SUFFIX } from "./files.ts";
import type { Rec, Store } from "./store.ts";

// Who may read the bytes under a storage route: the access rule applied to the records the route names.

/** Where the API's file host answers: `<origin>/cdn/<route>` sends a reader who may see the route on to the store. */
export const CDN_PREFIX = "/cdn/";

const teamOf = (store: Store, r: Rec) => r.team ?? store.get("Project", r.project)?.team ?? store.get("User", r.author)?.team;

/**
 * The shared doc whose room holds a media route (`<team>/docs/<space>/<doc id>/<name>`): anyone may read it.
 * A doc moved to another space or team no longer publishes what was stored under its old place.
 */
export function sharedDocOf(store: Store, parts: string[] | null): Rec | undefined {
  const found = parts?.length === 5 && parts[1] === "docs" ? store.one(BODY_KINDS, parts[3]) : undefined;
  const w = found?.type === "Wall" ? found.rec : undefined;
  if (!w || !w.shared || w.deletedAt || teamOf(store, w) !== parts![0] || (w.project && w.project !== parts![2])) return undefined;
  return w;
}

/** Whether `u` (null when signed out) may read the bytes stored under `route`. */
export function mayReadRoute(store: Store, access: Access, u: Rec | null, route: string): boolean {
  const parts = routeSegments(route);
  if (!parts) return false;
  if (isPublicRoute(route)) return true;
  if (sharedDocOf(store, parts)) return true;
  if (!u) return false;
  const [team, kind, place] = parts;
  // A media block of a body: the doc or task whose room it is, or the space of a draft not saved yet.
  if (kind === "docs" && parts.length === 5) {
    const room = parts[3];
    if (room === "temp") return team === u.team && access.canSee(u, "Project", store.get("Project", place));
    const body = store.one(BODY_KINDS, room);
    return !!body && !body.rec.deletedAt && teamOf(store, body.rec) === team && access.canSee(u, body.type, body.rec);
  }
  if (CHAT_KINDS[kind] && parts.length === 4) {
    const chat = chatOf(store, kind, place, team);
    if (chat && access.inConversation(u, chat.type, place)) return true;
  }
  // A registered file (or its small copy): its record.
  const location = route.endsWith(THUMBNAIL_SUFFIX) ? route.slice(0, -THUMBNAIL_SUFFIX.length) : route;
  return store.list("File", (f) => !f.deletedAt && f.location === location).some((f) => access.canSee(u, "File", f));
}
