import { GraphQLError } from "graphql";
import { BODY_KINDS, conversationTeam, type Ctx } from "./access.ts";
import { CONVERSATION_ERRORS } from "./conversations.ts";
import { publish as publishBytes, STORE_ERRORS, type FileStore } from "./file-store.ts";
import { PICTURES_PREFIX, searchPictures } from "./pictures.ts";
import { byDesc, given, page } from "./records.ts";
import { newId, now, type Rec, type Store } from "./store.ts";
import type { Root } from "./domain.ts";


export type FileDeps = {
  store: Store;
  files: FileStore;
  me: (ctx: Ctx) => Rec;
  publish: (type: string, r: Rec, extra?: string[]) => Rec;
  change: (type: string, id: string, fields: Record<string, unknown>, extra?: string[]) => Rec;
  /** The space when the user is one of its members; throws "Wrong Project" otherwise. */
  space: (u: Rec, id: string) => Rec;
  visible: (u: Rec, r: Rec) => boolean;
  /** Whether the user takes part in the conversation of that type and id. */
  inConversation: (u: Rec, type: string, id: string) => boolean;
};

export const FILE_ERRORS = {
  badRoute: "Invalid storage route",
  wrongTeam: "Wrong team",
  wrongPlace: "You cannot store files there",
  unsigned: "Unknown file location",
  taken: "This storage route is already in use",
  badThumbnail: "The thumbnail must lie beside the file",
  wrongFile: "Wrong file",
  wrongFolder: "Wrong folder",
  notPicture: "Only pictures can be published",
  tooLarge: "The picture is too large",
  quota: STORE_ERRORS.quota,
} as const;

/** Largest published picture. */
export const MAX_PUBLIC_BYTES = 10 * 1024 * 1024;
const DATA_URL = /^data:([^;,]+);base64,(.*)$/s;

/** The suffix of a file's small copy, stored beside it. */
export const THUMBNAIL_SUFFIX = "_preview";

// Each segment starts with a letter or digit and holds letters, digits, dots, hyphens and underscores.
const SEGMENT = /^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$/;
/** The space segment of a media route of a doc that lies in no space. */
export const NO_SPACE = "none";
/** Conversation folders of a chat upload: route kind -> conversation type ("chats" takes any kind). */
export const CHAT_KINDS: Record<string, string[]> = {
  privates: ["Privat"],
  projects: ["Project"],
  tasks: ["Task"],
  meetingrooms: ["Meetingroom"],
  chats: ["Privat", "Project", "Task", "Meetingroom"],
};

/**
 * The conversation a chat route's folder names: the one conversation of the route kind's types with that id, of the
 * route's team (a private conversation belongs to no team: its people decide).
 */
export function chatOf(store: Store, kind: string, id: string, team: string): { type: string; rec: Rec } | undefined {
  const found = store.one(CHAT_KINDS[kind] ?? [], id);
  if (!found || found.rec.deletedAt) return undefined;
  const owner = conversationTeam(store, found.type, found.rec);
  return found.type === "Privat" || owner === team ? found : undefined;
}

/** The segments of a well-formed storage route: no leading slash, no empty segment, no `..`, no odd characters. */
export function routeSegments(route: unknown): string[] | null {
  if (typeof route !== "string" || !route || route.length > 512 || route.includes("..")) return null;
  const parts = route.split("/");
  return parts.every((p) => SEGMENT.test(p)) ? parts : null;
}

export function fileRoots(d: FileDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const { store, files, me, publish, change, space, visible, inConversation } = d;
  const fail = (text: string) => new GraphQLError(text);
  const inSpace = (u: Rec, id: string) => {
    const p = store.get("Project", id);
    return !!p && !p.deletedAt && p.team === u.team && (p.users ?? []).includes(u.id);
  };

  // A doc outside every space stores its media under this space segment, in its own room.
  const spacelessDoc = (u: Rec, room: string) => {
    const found = store.one(BODY_KINDS, room);
    const w = found?.type === "Wall" ? found.rec : undefined;
    return !!w && !w.deletedAt && !w.project && visible(u, w);
  };

  /** Throws unless the user may upload under `route`: the current team, then a space or conversation of theirs. */
  const checkRoute = (u: Rec, route: unknown): string => {
    const s = routeSegments(route);
    if (!s) throw fail(FILE_ERRORS.badRoute);
    if (s[0] !== u.team) throw fail(FILE_ERRORS.wrongTeam);
    const [, kind, place] = s;
    const ok =
      kind === "ai-files" ? s.length === 3
      : kind === "docs" ? s.length === 5 && (inSpace(u, place) || (place === NO_SPACE && spacelessDoc(u, s[3])))
      : CHAT_KINDS[kind] ? s.length === 4 && inChat(u, kind, place, s[0])
      : s.length === 4 && place === "files" && inSpace(u, kind);
    if (!ok) throw fail(FILE_ERRORS.wrongPlace);
    return route as string;
  };

  const inChat = (u: Rec, kind: string, id: string, team: string) => {
    const chat = chatOf(store, kind, id, team);
    return !!chat && inConversation(u, chat.type, id);
  };
  const liveWith = (location: string) => store.list("File", (f) => !f.deletedAt && f.location === location);
  /** A record may name a location that was signed for the caller, or one the caller can already read. */
  const mayName = (u: Rec, location: string) => files.signedFor(location, u.id) || liveWith(location).some((f) => visible(u, f));
  const ownFile = (u: Rec, id: string) => {
    const f = store.get("File", id);
    if (!f || f.deletedAt || !visible(u, f)) throw fail(FILE_ERRORS.wrongFile);
    return f;
  };
  const ownFolder = (u: Rec, id: string) => {
    const f = store.get("Folder", id);
    if (!f || f.deletedAt || !visible(u, f)) throw fail(FILE_ERRORS.wrongFolder);
    return f;
  };
  const addStorage = (u: Rec, bytes: number) => {
    const t = store.get("Team", u.team);
    if (t) store.put("Team", { id: t.id, storage: Math.max(0, (t.storage ?? 0) + bytes) });
  };

  const Query: Record<string, Root> = {
    getFiles: (a, ctx) => {
      const u = me(ctx);
      const list = store.list("File", (f) => !f.deletedAt && visible(u, f)
        && (!a.project || f.project === a.project) && (!a.task || f.task === a.task) && (!a.privat || f.privat === a.privat)
        && (!a.category || f.category === a.category) && (!a.folder || f.folder === a.folder)
        // A space alone lists its own top level: files in its folders, tasks or conversations are listed there.
        && (!a.project || a.folder || a.task || a.privat || (!f.folder && !f.task && !f.privat)));
      return page(list.sort(byDesc("createdAt")), a.offset, a.limit);
    },
    getFile: ({ file }, ctx) => {
      const u = me(ctx);
      const f = store.get("File", file);
      return f && !f.deletedAt && visible(u, f) ? f : null;
    },
    getFolders: ({ type, project, folder, offset, limit }, ctx) => {
      const u = me(ctx);
      const list = store.list("Folder", (f) => !f.deletedAt && visible(u, f) && (!type || f.type === type)
        && (!project || f.project === project) && (folder ? f.upfolder === folder : !project || !f.upfolder));
      return page(list, offset, limit);
    },
    getFolder: ({ folder }, ctx) => {
      const u = me(ctx);
      const f = store.get("Folder", folder);
      return f && !f.deletedAt && visible(u, f) ? f : null;
    },
    signedUploadURL: ({ filename, filetype }, ctx) => {
      const u = me(ctx);
      const route = checkRoute(u, filename);
      void filetype;
      // Only a fresh route is signed: never one that holds bytes, that a record names, or that another user may fill;
      // the same for its thumbnail's route, and for the file beside it when the route is itself a thumbnail's.
      const near = [route, route + THUMBNAIL_SUFFIX, ...(route.endsWith(THUMBNAIL_SUFFIX) ? [route.slice(0, -THUMBNAIL_SUFFIX.length)] : [])];
      if (near.some((r) => files.taken(r, u.id) || store.list("File", (f) => f.location === r).length)) throw fail(FILE_ERRORS.taken);
      // A full team is told at once; an upload that would overfill it is refused by the store as its bytes come.
      if (files.room(u.team) <= 0) throw fail(FILE_ERRORS.quota);
      return {
        original: files.sign(ctx.storeOrigin, route, "put", u.id),
        thumbnail: files.sign(ctx.storeOrigin, route + THUMBNAIL_SUFFIX, "put", u.id),
      };
    },
    // Public pages ask without a session: a shared file is signed for anyone, any other only for who may see it.
    signedDownloadPublicURL: ({ file }, ctx) => {
      const f = store.get("File", file);
      const u = ctx.auth.ok ? store.get("User", ctx.auth.userId) : undefined;
      if (!f || f.deletedAt || !f.location || !(f.shared || (u && visible(u, f)))) throw fail(FILE_ERRORS.wrongFile);
      return files.sign(ctx.storeOrigin, f.location, "get", u?.id ?? "public");
    },
    suggestPics: ({ name, value }, ctx) => {
      me(ctx);
      return searchPictures(String(name ?? ""), value ?? 9).map((p) => ({ img: `${ctx.origin}${PICTURES_PREFIX}${p.slug}.png`, name: p.name }));
    },
  };

  const Mutation: Record<string, Root> = {
    setFolder: (a, ctx) => {
      const u = me(ctx);
      space(u, a.project);
      if (a.folder && ownFolder(u, a.folder).project !== a.project) throw fail(FILE_ERRORS.wrongFolder);
      const at = now();
      return publish("Folder", store.put("Folder", {
        name: a.name, project: a.project, task: a.task ?? null, level: a.level ?? 0, upfolder: a.folder ?? null,
        type: a.type ?? "files", author: u.id, createdAt: at, updatedAt: at, deletedAt: null,
      }));
    },
    ediFolder: ({ name, folder }, ctx) => change("Folder", ownFolder(me(ctx), folder).id, { name }),
    delFolder: ({ folder }, ctx) => change("Folder", ownFolder(me(ctx), folder).id, { deletedAt: now() }),
    setFile: (a, ctx) => {
      const u = me(ctx);
      if (a.project) space(u, a.project);
      if (a.folder) ownFolder(u, a.folder);
      // A file sent into a conversation: only its members may.
      if (a.privat && !inConversation(u, "Privat", a.privat)) throw fail(CONVERSATION_ERRORS.wrongConversation);
      if (a.task && !inConversation(u, "Task", a.task)) throw fail(CONVERSATION_ERRORS.wrongConversation);
      if (!mayName(u, a.location)) throw fail(FILE_ERRORS.unsigned);
      if (a.base64 != null && a.base64 !== a.location + THUMBNAIL_SUFFIX) throw fail(FILE_ERRORS.badThumbnail);
      addStorage(u, Number(a.size) || 0);
      return publish("File", store.put("File", {
        ...given(a, ["freelancer"]), id: newId(), url: null, shared: false, author: u.id, team: u.team, createdAt: now(),
        deletedAt: null,
      }));
    },
    ediFile: (a, ctx) => {
      const u = me(ctx);
      const f = ownFile(u, a.file);
      if (a.project) space(u, a.project);
      if (a.folder) ownFolder(u, a.folder);
      return change("File", f.id, given(a, ["file"]));
    },
    // A picture published under the team's public folder (covers): sent as a data URL, or copied from a file.
    uploadPublicFile: ({ file, fileId, folder, name }, ctx) => {
      const u = me(ctx);
      let bytes: Buffer;
      let type: string;
      let label = String(name ?? "picture");
      if (fileId) {
        const f = ownFile(u, fileId);
        const obj = f.location ? files.objects.get(f.location) : undefined;
        const stored = f.location ? files.read(f.location) : null;
        if (!obj || !stored) throw fail(FILE_ERRORS.wrongFile);
        [bytes, type, label] = [stored, obj.type, f.name ?? label];
      } else {
        const m = typeof file === "string" ? DATA_URL.exec(file) : null;
        if (!m) throw fail(FILE_ERRORS.notPicture);
        [bytes, type] = [Buffer.from(m[2], "base64"), m[1]];
      }
      if (!type.startsWith("image/")) throw fail(FILE_ERRORS.notPicture);
      if (bytes.length > MAX_PUBLIC_BYTES) throw fail(FILE_ERRORS.tooLarge);
      if (bytes.length > files.room(u.team)) throw fail(FILE_ERRORS.quota);
      const place = SEGMENT.test(String(folder ?? "")) ? String(folder) : "covers";
      const safe = label.replace(/[^A-Za-z0-9._-]+/g, "-").replace(/^[^A-Za-z0-9]+/, "").slice(0, 80) || "picture";
      const route = `${u.team}/public/${place}/${newId()}-${safe}`;
      return { url: publishBytes(files, ctx.storeOrigin, route, bytes, type), path: route, mimeType: type, size: bytes.length };
    },
    delFile: ({ file }, ctx) => {
      const u = me(ctx);
      const f = ownFile(u, file);
      const gone = change("File", f.id, { deletedAt: now() });
      addStorage(u, -(Number(f.size) || 0));
      // Copies share the stored bytes: they go only with the last record that names them.
      if (f.location && liveWith(f.location).length === 0) {
        files.drop(f.location);
        files.drop(f.location + THUMBNAIL_SUFFIX);
      }
      return gone;
    },
  };

  return { Query, Mutation };
}

/** How many live records name a stored route (a thumbnail counts its file's records). */
export function routeRefs(store: Store, route: string): number {
  const location = route.endsWith(THUMBNAIL_SUFFIX) ? route.slice(0, -THUMBNAIL_SUFFIX.length) : route;
  return store.list("File", (f) => !f.deletedAt && f.location === location).length;
}

/**
 * A file's `url` and `base64` as the reader receives them: the stored bytes and their small copy reached through
 * addresses signed for that reader (the stand-in's file CDN), unless the record holds an address of its own.
 */
export function fileReadFields(files: FileStore) {
  const signed = (route: string, ctx: Ctx) => (ctx.auth.ok ? files.sign(ctx.storeOrigin, route, "get", ctx.auth.userId) : null);
  return {
    url: (src: Rec, _a: unknown, ctx: Ctx) => src.url ?? (src.location ? signed(src.location, ctx) : null),
    base64: (src: Rec, _a: unknown, ctx: Ctx) =>
      src.location && src.base64 === src.location + THUMBNAIL_SUFFIX ? signed(src.base64, ctx) : (src.base64 ?? null),
  };
}
