import type { Ctx } from "./access.ts";
import type { Rec, Store } from "./store.ts";
import type { Root } from "./domain.ts";


export type SearchDeps = {
  store: Store;
  me: (ctx: Ctx) => Rec;
  /** Whether a space-bound record is visible to the user (membership of its space). */
  visible: (u: Rec, r: Rec) => boolean;
  /** The conversation a message belongs to: [record type, id, argument name], or null. */
  conversationOf: (m: Rec) => [string, string, string] | null;
  /** Whether the user takes part in the conversation of that type and id. */
  inConversation: (u: Rec, type: string, id: string) => boolean;
  /** Activity and system notices are not searched. */
  isNotice: (type: unknown) => boolean;
};

/** The most results one search returns. */
export const SEARCH_LIMIT = 50;

/** What the client sends as `filter`, and the kinds each one searches. */
const KINDS: Record<string, string[]> = {
  All: ["Task", "Workspace", "File", "Space", "Message"],
  Task: ["Task"],
  Docs: ["Workspace"],
  File: ["File"],
  Messages: ["Message"],
};

/** How the client names a message's source. */
const MESSAGE_TYPE: Record<string, string> = { Task: "task_comment", Meetingroom: "meeting", Project: "space", Privat: "chat" };

export type Result = Record<string, unknown> & { id: string; type: string; title: string; createdAt?: string };

/** The words of a block-editor body (JSON blocks), or the text itself when it is not one. */
export function bodyText(body: unknown): string {
  const raw = String(body ?? "");
  let blocks: unknown;
  try {
    blocks = JSON.parse(raw);
  } catch {
    return raw;
  }
  if (!Array.isArray(blocks)) return raw;
  // Inline pieces join as they are (a link holds its own pieces); each block and nested block is a line.
  const inline = (node: any): string =>
    typeof node?.text === "string" ? node.text : Array.isArray(node?.content) ? node.content.map(inline).join("") : "";
  const lines: string[] = [];
  const block = (b: any) => {
    const text = inline(b);
    if (text) lines.push(text);
    if (Array.isArray(b?.children)) b.children.forEach(block);
  };
  blocks.forEach(block);
  return lines.join("\n");
}

/** What to look for: the words, how they must match, and the optional filters of a search. */
export type SearchQuery = {
  words: string[];
  /** "all": every word (the search box); "any": at least one (the assistant's questions). */
  match: "all" | "any";
  filter?: string;
  space?: string;
  startdate?: string;
  enddate?: string;
};

/** The records of the user's current team that the user may see and that match, unordered. */
export function searchWorkspace(d: SearchDeps, u: Rec, q: SearchQuery): Result[] {
  const { store, visible } = d;
  const spaceOf = (id: unknown) => (typeof id === "string" ? store.get("Project", id) : undefined);
  const spaceFields = (p: Rec | undefined) =>
    p ? { project: p.id, projectTitle: p.name ?? null, projectLogo: p.logo ?? null, projectColor: p.color ?? null } : {};
  /** Only the caller's current team is searched, though a user may belong to several. */
  const inTeam = (r: Rec) => {
    const p = spaceOf(r.project);
    return p ? p.team === u.team && !p.deletedAt : true;
  };
  const { words } = q;
  if (!words.length) return [];
  const kinds = new Set(KINDS[q.filter ?? "All"] ?? KINDS.All);
  const from = q.startdate ? Date.parse(q.startdate) : -Infinity;
  const to = q.enddate ? Date.parse(q.enddate) : Infinity;
  const matches = (...texts: unknown[]) => {
    const hay = texts.map((t) => String(t ?? "")).join("\n").toLowerCase();
    return q.match === "all" ? words.every((w) => hay.includes(w)) : words.some((w) => hay.includes(w));
  };
  const inWindow = (r: Rec) => {
    const at = Date.parse(String(r.createdAt ?? ""));
    return Number.isNaN(at) ? from === -Infinity && to === Infinity : at >= from && at <= to;
  };
  const inSpace = (projectId: unknown) => !q.space || projectId === q.space;
  const seen = (r: Rec) => !r.deletedAt && inSpace(r.project) && inWindow(r) && visible(u, r) && inTeam(r);
  const found: Result[] = [];
  if (kinds.has("Task"))
    for (const t of store.list("Task", (t) => !t.isTemplate && seen(t))) {
      const description = t.preview || bodyText(t.description);
      if (matches(t.name, description))
        found.push({ id: t.id, type: "Task", title: t.name ?? "", description, color: t.color ?? null, createdAt: t.createdAt, ...spaceFields(spaceOf(t.project)) });
    }
  if (kinds.has("Workspace"))
    for (const w of store.list("Wall", (w) => seen(w))) {
      // An embedded document's description is the address of what it embeds.
      const description = String(w.description ?? "").startsWith("https://") ? w.description : w.preview ?? "";
      if (matches(w.title, description))
        found.push({ id: w.id, type: "Workspace", title: w.title ?? "", description, emoji: w.emoji ?? null, createdAt: w.createdAt, ...spaceFields(spaceOf(w.project)) });
    }
  if (kinds.has("File"))
    for (const f of store.list("File", (f) => seen(f))) {
      if (matches(f.name))
        found.push({ id: f.id, type: "File", title: f.name ?? "", description: null, createdAt: f.createdAt, ...spaceFields(spaceOf(f.project)) });
    }
  if (kinds.has("Space"))
    for (const p of store.list("Project", (p) => p.team === u.team && !p.deletedAt && (p.users ?? []).includes(u.id) && inSpace(p.id) && inWindow(p))) {
      if (matches(p.name))
        found.push({ id: p.id, type: "Space", title: p.name ?? "", logo: p.logo ?? null, color: p.color ?? null, createdAt: p.createdAt, link: `/${p.id}`, ...spaceFields(p) });
    }
  if (kinds.has("Message")) {
    for (const m of store.list("Message", (m) => !m.deletedAt && !d.isNotice(m.type) && inWindow(m))) {
      const conv = d.conversationOf(m);
      if (!conv) continue;
      const [type, id] = conv;
      const rec = store.get(type, id);
      const space = type === "Project" ? rec : spaceOf(rec?.project);
      if (!rec || (space && (space.team !== u.team || space.deletedAt)) || !inSpace(space?.id) || !d.inConversation(u, type, id)) continue;
      const text = bodyText(m.body);
      if (matches(text))
        found.push({ id: m.id, type: "Message", title: text, messageId: id, messageType: MESSAGE_TYPE[type], createdAt: m.createdAt, ...spaceFields(space) });
    }
    // The assistant's conversations are their author's alone, and belong to no space.
    if (!q.space) {
      const mine = new Set(store.list("ConversationAi", (c) => c.user === u.id && !c.deletedAt).map((c) => c.id));
      for (const m of store.list("MessageAI", (m) => mine.has(m.conversation) && inWindow(m))) {
        if (matches(m.body))
          found.push({ id: m.id, type: "Message", title: String(m.body ?? ""), messageId: m.conversation, messageType: "ai", createdAt: m.createdAt });
      }
    }
  }
  return found;
}

export function searchRoots(d: SearchDeps): { Query: Record<string, Root>; Mutation: Record<string, Root> } {
  const getSearch: Root = (a, ctx) => {
    const u = d.me(ctx);
    const words = String(a.text ?? "").toLowerCase().split(/\s+/).filter(Boolean);
    const found = searchWorkspace(d, u, { words, match: "all", filter: a.filter, space: a.space, startdate: a.startdate, enddate: a.enddate });
    // Hits in the title first, then the newest.
    const inTitle = (r: Result) => words.every((w) => r.title.toLowerCase().includes(w));
    return found
      .sort((x, y) => Number(inTitle(y)) - Number(inTitle(x)) || String(y.createdAt ?? "").localeCompare(String(x.createdAt ?? "")))
      .slice(0, SEARCH_LIMIT);
  };

  return { Query: { getSearch }, Mutation: {} };
}
