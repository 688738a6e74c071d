import { searchWorkspace, type Result, type SearchDeps } from "./search.ts";
import type { Rec } from "./store.ts";

// What the stand-in's assistant answers when no test scripted it: questions get the asker's own workspace items that
// match their words, as workspace links; rewrites of a text get that text changed as asked. No model runs here.

const STOP = new Set(
  ("about after again all also and any are because been before but can could did does doing done for from get give had has have " +
    "here how into its just let like list made make many more most much need not now off one our out over please really she should " +
    "show some such tell than that the their them then there these they this those too under until very was were what when where " +
    "which while who why will with would you your yours find me my mine is it an a of on or to in at by be we us do i")
    .split(" "),
);

/** The words of a question worth looking for: three letters or more, no common words, each once. */
export function questionWords(question: string): string[] {
  const words = question.toLowerCase().match(/[\p{L}\p{N}]+/gu) ?? [];
  return [...new Set(words.filter((w) => w.length >= 3 && !STOP.has(w)))];
}

/** How many items of each kind an answer lists. */
const PER_KIND = 5;

const clean = (text: unknown, max = 80) => {
  const t = String(text ?? "").replace(/[[\]()\n]/g, " ").replace(/\s+/g, " ").trim();
  return t.length > max ? `${t.slice(0, max - 1)}…` : t;
};

/** An id as one piece of a link's address: nothing in it can end the link, start another or leave the path. */
const part = (id: unknown) => encodeURIComponent(String(id ?? "")).replace(/[!'()*]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`);
/** A markdown link to a workspace item: its label cleaned, its address built from the record's ids. */
const link = (label: string, address: string) => `[${label}](${address})`;

type Found = { heading: string; line: string; score: number; at: string };

export type AnswerDeps = SearchDeps & {
  /** Whether the user may see the event (its people and team). */
  canSeeEvent: (u: Rec, e: Rec) => boolean;
};

/**
 * The asker's tasks, docs, files, events and messages that match the question's words, best first, as workspace
 * links. `shared`: the answer is read by a whole conversation, so it names only records of `space`.
 */
export function workspaceAnswer(d: AnswerDeps, u: Rec, question: string, opts: { space?: string; shared?: boolean } = {}): string {
  const words = questionWords(question);
  const score = (...texts: unknown[]) => {
    const hay = texts.map((t) => String(t ?? "")).join("\n").toLowerCase();
    return words.filter((w) => hay.includes(w)).length;
  };
  const found: Found[] = [];
  const add = (heading: string, line: string, s: number, at: unknown) => found.push({ heading, line, score: s, at: String(at ?? "") });
  const searchable = !opts.shared || !!opts.space;
  const results: Result[] = searchable
    ? searchWorkspace(d, u, { words, match: "any", space: opts.space })
    : [];
  for (const r of results) {
    const s = score(r.title, r.description);
    if (r.type === "Task") add("Tasks", link(clean(r.title) || "Untitled task", `?t=${part(r.id)}`), s, r.createdAt);
    else if (r.type === "Workspace") add("Docs", link(clean(r.title) || "Untitled", `${r.project ? `/${part(r.project)}` : ""}/docs/d/${part(r.id)}`), s, r.createdAt);
    else if (r.type === "File") add("Files", link(clean(r.title) || "File", `?f=${part(r.id)}`), s, r.createdAt);
    else if (r.type === "Message" && r.messageType !== "ai" && !opts.shared) {
      const where = r.messageType === "task_comment" ? `?t=${part(r.messageId)}` : `/chats/${part(r.messageId)}`;
      add("Messages", `${link(clean(r.title) || "Message", where)}${r.projectTitle ? ` in ${clean(r.projectTitle, 40)}` : ""}`, s, r.createdAt);
    }
  }
  if (!opts.shared && words.length) {
    for (const e of d.store.list("Event", (e) => !e.deletedAt && d.canSeeEvent(u, e))) {
      const s = score(e.title, e.description);
      if (s) add("Events", `${link(clean(e.title) || "Event", `?e=${part(e.id)}`)} on ${clean(String(e.startDate ?? "").slice(0, 10))}`, s, e.startDate);
    }
  }
  const quoted = `"${clean(question, 200)}"`;
  if (!found.length) return `I found nothing in your workspace that matches ${quoted}.`;
  const sections = ["Tasks", "Docs", "Files", "Events", "Messages"].flatMap((heading) => {
    const items = found
      .filter((f) => f.heading === heading)
      .sort((x, y) => y.score - x.score || y.at.localeCompare(x.at))
      .slice(0, PER_KIND);
    return items.length ? [`**${heading}**\n${items.map((i) => `- ${i.line}`).join("\n")}`] : [];
  });
  return `Here is what I found in your workspace about ${quoted}:\n\n${sections.join("\n\n")}`;
}

const FILLER = /\b(?:very|really|just|actually|basically|quite|simply|totally|literally|definitely)\s+/gi;
const SIMPLER: [RegExp, string][] = [
  [/\butili[sz]e\b/gi, "use"],
  [/\bapproximately\b/gi, "about"],
  [/\bcommence\b/gi, "start"],
  [/\bfacilitate\b/gi, "help"],
  [/\bin order to\b/gi, "to"],
  [/\bnumerous\b/gi, "many"],
  [/\badditional\b/gi, "more"],
  [/\bregarding\b/gi, "about"],
  [/\bsubsequently\b/gi, "then"],
  [/\bprior to\b/gi, "before"],
];
const MISSPELT: [RegExp, string][] = [
  [/\bteh\b/gi, "the"],
  [/\brecieve\b/gi, "receive"],
  [/\bseperate\b/gi, "separate"],
  [/\boccured\b/gi, "occurred"],
  [/\bdefinately\b/gi, "definitely"],
  [/\bwich\b/gi, "which"],
  [/\badress\b/gi, "address"],
  [/\buntill?\b/gi, "until"],
  [/\bi\b/g, "I"],
];
const CONTRACTIONS: [RegExp, string][] = [
  [/\bdon't\b/gi, "do not"],
  [/\bcan't\b/gi, "cannot"],
  [/\bwon't\b/gi, "will not"],
  [/\bit's\b/gi, "it is"],
  [/\bwe're\b/gi, "we are"],
  [/\bI'm\b/g, "I am"],
  [/\blet's\b/gi, "let us"],
  [/\bthanks\b/gi, "thank you"],
  [/\bgonna\b/gi, "going to"],
];
const STRONGER: [RegExp, string][] = [
  [/\ba lot of\b/gi, "many"],
  [/\bgood\b/gi, "solid"],
  [/\bbad\b/gi, "poor"],
  [/\bbig\b/gi, "large"],
  [/\bget\b/gi, "obtain"],
  [/\bthings\b/gi, "items"],
];

/** Each pair's replacement, keeping a capital first letter where the replaced word had one. */
const replaceAll = (text: string, pairs: [RegExp, string][]) =>
  pairs.reduce((t, [from, to]) => t.replace(from, (found: string) => (/^\p{Lu}/u.test(found) ? to[0].toUpperCase() + to.slice(1) : to)), text);
/** Sentences start with a capital and the text ends with a full stop. */
const tidy = (text: string) => {
  const t = text.replace(/[ \t]+/g, " ").replace(/ +([,.!?;:])/g, "$1").trim();
  const capped = t.replace(/(^|[.!?]\s+)(\p{Ll})/gu, (_m, before: string, c: string) => before + c.toUpperCase());
  return /[.!?…:]$/.test(capped) || !capped ? capped : `${capped}.`;
};
const firstSentence = (text: string) => text.match(/^.*?[.!?](?=\s|$)/s)?.[0] ?? text;

/**
 * The selected text rewritten as the action asks (an editor action, possibly with "to" and its option, or a canned
 * rewrite of the AI bar): deterministic word-level edits. A translation is marked with its language, since no
 * translator runs here.
 */
export function rewriteText(action: string, text: string): string {
  const kind = action.replace(/^selection-/, "").split(" ")[0].toLowerCase();
  const option = action.includes(" to ") ? action.slice(action.indexOf(" to ") + 4).trim() : "";
  switch (kind) {
    case "shorter":
    case "summarize": {
      const trimmed = tidy(text.replace(FILLER, "").replace(/\s*\([^)]*\)/g, ""));
      const first = firstSentence(trimmed);
      return first !== trimmed ? first : trimmed.split(" ").length > 3 ? tidy(trimmed.split(" ").slice(0, -1).join(" ").replace(/[.!?]$/, "")) : trimmed;
    }
    case "simplify":
      return tidy(replaceAll(text.replace(FILLER, ""), SIMPLER));
    case "spelling":
      return tidy(replaceAll(text, MISSPELT));
    case "longer":
    case "continue":
      return `${tidy(text)} In short, this is what the team should keep in mind next.`;
    case "translate":
      return `(${option || "translated"}) ${tidy(text)}`;
    case "changetone":
      return /casual|friendly/i.test(option) ? tidy(text.replace(/\bdo not\b/gi, "don't").replace(/\bit is\b/gi, "it's").replace(/\bthank you\b/gi, "thanks")) : tidy(replaceAll(text, CONTRACTIONS));
    default:
      return tidy(replaceAll(replaceAll(replaceAll(text.replace(FILLER, ""), MISSPELT), SIMPLER), STRONGER));
  }
}

const BAR_REWRITES = new Set(["selection-spelling", "selection-improve", "selection-shorter", "selection-simplify", "selection-summarize", "selection-translate"]);

/**
 * The answer to an AI bar rewrite of selected text (its prompt carries the selection between triple quotes), as
 * `rewriteText` gives it; null for any other question.
 */
export function barRewrite(action: unknown, message: string): string | null {
  if (typeof action !== "string" || !BAR_REWRITES.has(action)) return null;
  const m = message.match(/\n"""\n([\s\S]*)\n"""$/);
  if (!m) return null;
  const into = action === "selection-translate" ? message.match(/\binto\s+([\p{L}-]+)/u)?.[1] : undefined;
  return rewriteText(into ? `translate to ${into}` : action, m[1]);
}
