import { GraphQLError } from "graphql";
import type { Ctx } from "./api.ts";
import type { FileStore } from "./file-store.ts";
import { routeSegments } from "./files.ts";
import { uniq } from "./records.ts";
import { newId, now, type Rec, type Store } from "./store.ts";
import type { Root } from "./domain.ts";


export type DocDeps = {
  store: Store;
  files: FileStore;
  me: (ctx: Ctx) => Rec;
  publish: (type: string, r: Rec, extra?: string[]) => Rec;
  visible: (u: Rec, r: Rec) => boolean;
};

export const DOC_ERRORS = {
  wrongWall: "Wrong wall",
  wrongDocument: "Wrong document",
  badKind: "Unknown version kind",
  notShared: "Wrong file",
} as const;

const VERSION = "DocumentVersion";
const KINDS = ["edit", "ai"];

export function docRoots(d: DocDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const { store, files, me, publish, visible } = d;
  const fail = (text: string) => new GraphQLError(text);

  /** The doc or task whose body the room holds, when the user may read it. */
  const body = (u: Rec, id: string): Rec => {
    const r = store.get("Wall", id) ?? store.get("Task", id);
    if (!r || r.deletedAt || !visible(u, r)) throw fail(DOC_ERRORS.wrongDocument);
    return r;
  };
  const versionsOf = (id: string) => store.list(VERSION, (v) => v.document === id).reverse();
  // Kept in the order written, so two versions of one millisecond still list newest first.

  /**
   * The route a media block's address names: the path of an address (a file CDN's or this store's), or the route
   * itself.
   */
  const routeOf = (url: string): string[] | null => {
    let path = url;
    try {
      path = new URL(url).pathname;
    } catch {
      // not an address: a bare route
    }
    path = decodeURIComponent(path).replace(/^\/+/, "").replace(/^store\//, "");
    return routeSegments(path);
  };

  const Query: Record<string, Root> = {
    // Only media under a shared doc's own room (`<team>/docs/<space>/<doc id>/<name>`) is signed for anonymous
    // readers; nothing else of the store leaves through here.
    signedDownloadPublicURLDoc: ({ url }, ctx) => {
      const parts = typeof url === "string" ? routeOf(url) : null;
      const w = parts?.length === 5 && parts[1] === "docs" ? store.get("Wall", parts[3]) : undefined;
      const team = w ? (w.team ?? store.get("Project", w.project)?.team ?? store.get("User", w.author)?.team) : undefined;
      if (!w || !w.shared || w.deletedAt || team !== parts![0] || (w.project && w.project !== parts![2])) {
        throw fail(DOC_ERRORS.notShared);
      }
      return files.sign(ctx.origin, parts!.join("/"), "get", "public");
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
    duplicateWorkspace: ({ id }, ctx) => {
      const u = me(ctx);
      const w = store.get("Wall", id);
      if (!w || w.deletedAt || !visible(u, w)) throw fail(DOC_ERRORS.wrongWall);
      const at = now();
      return publish("Wall", store.put("Wall", {
        id: newId(), title: `${w.title || "Untitled"} copy`, emoji: w.emoji ?? null, cover: w.cover ?? null,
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
