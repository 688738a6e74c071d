import { GraphQLError } from "graphql";
import { BODY_KINDS, type Ctx } from "./access.ts";
import { copyRoom, flushDocBodyOf, isEmbedded, seedRoomWithText, writeStoredDocBody } from "./collab.ts";
import type { FileStore } from "./file-store.ts";
import { routeSegments } from "./files.ts";
import { sharedDocOf } from "./route-access.ts";
import { byDesc, given, page, uniq } from "./records.ts";
import { newId, now, type Rec, type Store } from "./store.ts";
import type { Root } from "./domain.ts";


export type DocDeps = {
  store: Store;
  files: FileStore;
  me: (ctx: Ctx) => Rec;
  publish: (type: string, r: Rec, extra?: string[]) => Rec;
  change: (type: string, id: string, fields: Record<string, unknown>, extra?: string[]) => Rec;
  visible: (u: Rec, r: Rec) => boolean;
  /** The space when the user is one of its members; throws "Wrong Project" otherwise. */
  space: (u: Rec, id: string) => Rec;
  /** The signed-in user, or null. */
  caller: (ctx: Ctx) => Rec | null;
};

export const DOC_ERRORS = {
  wrongWall: "Wrong wall",
  wrongFolder: "Wrong folder",
  wrongDocument: "Wrong document",
  badKind: "Unknown version kind",
  notShared: "Wrong file",
} as const;

const VERSION = "DocumentVersion";

/** A body given as words: neither the editor's blocks (a JSON list) nor an embedded page's address. */
const isPlainText = (text: unknown): text is string => {
  if (typeof text !== "string" || !text.trim() || isEmbedded(text)) return false;
  try {
    return !Array.isArray(JSON.parse(text));
  } catch {
    return true;
  }
};
const KINDS = ["edit", "ai"];

export function docRoots(d: DocDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const { store, files, me, publish, change, visible, space, caller } = d;
  const fail = (text: string) => new GraphQLError(text);

  /** The doc or task whose body the room holds, when the user may read it. */
  const body = (u: Rec, id: string): Rec => {
    const r = store.one(BODY_KINDS, id)?.rec;
    if (!r || r.deletedAt || !visible(u, r)) throw fail(DOC_ERRORS.wrongDocument);
    return r;
  };
  const versionsOf = (id: string) => store.list(VERSION, (v) => v.document === id).reverse();
  // Kept in the order written, so two versions of one millisecond still list newest first.

  /**
   * The route a media block's address names: the path of an address (a file CDN's, the API's file host's or this
   * store's), or the route itself.
   */
  const routeOf = (url: string): string[] | null => {
    let path = url;
    try {
      path = new URL(url).pathname;
    } catch {
      // not an address: a bare route
    }
    path = decodeURIComponent(path).replace(/^\/+/, "").replace(/^(store|cdn)\//, "");
    return routeSegments(path);
  };

  /** A live doc the user may see, or "Wrong wall". */
  const ownWall = (u: Rec, id: string) => {
    const w = store.get("Wall", id);
    if (!w || w.deletedAt || !visible(u, w)) throw fail(DOC_ERRORS.wrongWall);
    return w;
  };

  const ownFolder = (u: Rec, id: string) => {
    const f = store.get("Folder", id);
    if (!f || f.deletedAt || !visible(u, f)) throw fail(DOC_ERRORS.wrongFolder);
    return f;
  };

  const Query: Record<string, Root> = {
    getWalls: ({ project, folder, limit, offset }, ctx) => {
      const u = me(ctx);
      const list = store.list("Wall", (w) => !w.deletedAt && visible(u, w) && (!project || w.project === project)
        && (!folder || w.folder === folder));
      return page(list.sort(byDesc("updatedAt")), offset, limit);
    },
    getWall: ({ id }, ctx) => {
      const u = me(ctx);
      const w = store.get("Wall", id);
      if (w && !w.deletedAt && !visible(u, w)) throw fail(DOC_ERRORS.wrongWall);
      return w && !w.deletedAt ? w : null;
    },
    // Anybody with the link sees the team's name and logo, and nothing else of it.
    getTeamData: ({ file, doc, meetingroom }) => {
      const f = file ? store.get("File", file) : undefined;
      const w = doc ? store.get("Wall", doc) : undefined;
      const room = meetingroom ? store.get("Meetingroom", meetingroom) : undefined;
      const owner = (r: Rec) => r.team ?? store.get("Project", r.project)?.team ?? store.get("User", r.author)?.team;
      const teamId = room && !room.deletedAt ? room.team
        : f && f.shared && !f.deletedAt ? owner(f)
        : w && w.shared && !w.deletedAt ? owner(w) : undefined;
      const t = teamId ? store.get("Team", teamId) : undefined;
      return t ? { id: t.id, name: t.name ?? null, logo: t.logo ?? null } : null;
    },
    // Whoever may see the doc reads it whole; anyone else reads a shared doc's public fields, and of a private doc
    // only that it is private.
    getWorkspace: ({ workspace }, ctx) => {
      flushDocBodyOf(store, workspace);
      const w = store.get("Wall", workspace);
      if (!w || w.deletedAt) return null;
      const u = caller(ctx);
      if (u && visible(u, w)) return w;
      const face = { id: w.id, shared: !!w.shared, title: null, emoji: null, cover: null, description: null };
      return w.shared ? { ...face, title: w.title ?? null, emoji: w.emoji ?? null, cover: w.cover ?? null, description: w.description ?? null } : face;
    },
    getRecentActivity: ({ project }, ctx) => {
      const u = me(ctx);
      const pick = (type: string) => store.list(type, (r) => !r.deletedAt && visible(u, r) && (!project || r.project === project))
        .sort(byDesc(type === "Wall" ? "updatedAt" : "createdAt")).slice(0, 10);
      return { docs: pick("Wall"), files: pick("File") };
    },
    // Only media under a shared doc's own room (`<team>/docs/<space>/<doc id>/<name>`) is signed for anonymous
    // readers; nothing else of the store leaves through here.
    signedDownloadPublicURLDoc: ({ url }, ctx) => {
      const parts = typeof url === "string" ? routeOf(url) : null;
      if (!sharedDocOf(store, parts)) throw fail(DOC_ERRORS.notShared);
      return files.sign(ctx.storeOrigin, parts!.join("/"), "get", "public");
    },
    getDocumentVersions: ({ document }, ctx) => {
      body(me(ctx), document);
      // The list leaves the bodies out: a version's content is read one at a time.
      return versionsOf(document).map(({ content: _c, ...v }) => v);
    },
    getDocumentVersion: ({ id }, ctx) => {
      const u = me(ctx);
      const v = store.get(VERSION, id);
      if (!v) throw fail(DOC_ERRORS.wrongDocument);
      body(u, v.document);
      return v;
    },
  };

  const Mutation: Record<string, Root> = {
    setWorkspace: (a, ctx) => {
      const u = me(ctx);
      if (a.project) space(u, a.project);
      const at = now();
      if (a.folder && a.project && ownFolder(u, a.folder).project !== a.project) throw fail(DOC_ERRORS.wrongFolder);
      const w = store.insert("Wall", {
        ...given(a), id: a.id ?? newId(), title: a.title ?? "", emoji: null, shared: false, author: u.id, team: u.team,
        createdAt: at, updatedAt: at, deletedAt: null,
      });
      // Words given as the body (a doc made from a message) become its room's text, which the editor shows; blocks
      // and an embedded page's address stay as they are.
      if (isPlainText(a.description)) seedRoomWithText(store, w.id, a.description);
      return publish("Wall", store.get("Wall", w.id)!);
    },
    updateWall: (a, ctx) => {
      const u = me(ctx);
      const w = ownWall(u, a.wall);
      // A doc moves only into a space and a folder of the caller's, the folder in the doc's (new) space.
      const project = a.project !== undefined ? a.project : w.project;
      if (a.project) space(u, a.project);
      if (a.folder && project && ownFolder(u, a.folder).project !== project) throw fail(DOC_ERRORS.wrongFolder);
      // A doc being shared publishes its body as it stands.
      if (a.shared) writeStoredDocBody(store, w.id);
      return change("Wall", w.id, given(a, ["wall"]));
    },
    delWorkspace: ({ wall }, ctx) => change("Wall", ownWall(me(ctx), wall).id, { deletedAt: now() }),
    duplicateWorkspace: ({ id }, ctx) => {
      const u = me(ctx);
      const w = ownWall(u, id);
      const at = now();
      const copy = newId();
      // The copy starts with the body as it stands, so its first edit changes that text rather than replacing it.
      copyRoom(store, w.id, copy);
      return publish("Wall", store.put("Wall", {
        id: copy, title: `${w.title || "Untitled"} copy`, emoji: w.emoji ?? null, cover: w.cover ?? null,
        shared: w.shared ?? false, description: w.description ?? null, project: w.project ?? null,
        folder: w.folder ?? null, team: w.team ?? u.team, author: u.id, createdAt: at, updatedAt: at, deletedAt: null,
      }));
    },
    setDocumentVersion: ({ document, content, kind }, ctx) => {
      const u = me(ctx);
      body(u, document);
      const k = kind ?? "edit";
      if (!KINDS.includes(k)) throw fail(DOC_ERRORS.badKind);
      const last = versionsOf(document)[0];
      // The same body written again (a second tab, a collaborator's session) adds its author to the newest version.
      if (last && last.content === content) {
        return store.put(VERSION, { id: last.id, authors: uniq([...(last.authors ?? []), u.id]) });
      }
      return store.put(VERSION, { id: newId(), document, content, kind: k, authors: [u.id], createdAt: now() });
    },
  };

  return { Query, Mutation };
}
