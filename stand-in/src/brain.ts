import type http from "node:http";
import { barRewrite, rewriteText, workspaceAnswer, type AnswerDeps } from "./assistant-answers.ts";
import { ownConversation } from "./assistant.ts";
import { TOKEN_TEXTS, type TokenCheck } from "./auth.ts";
import type { LogEntry } from "./control.ts";
import { sendJson } from "./reply.ts";
import type { Rec, Store } from "./store.ts";

// The assistant's answer stream: lines of `data: "<escaped text>"`, `loading: <status>`,
// `thinking: <json>` and `bootstrapping: <json>`. What the assistant really thinks is not
// this server's business: tests script the answers through the control API; unscripted, it
// answers from the asker's workspace (assistant-answers.ts).

/** One step of a raw script: text to send as it is (lines may be cut anywhere), a pause, a hold until released, a dropped connection. */
export type BrainPart = { send: string } | { wait: number } | { hold: true } | { fail: true };

export const BRAIN_SCRIPTS = ["answer", "text", "failure", "slow", "bench"] as const;
export type BrainScriptName = (typeof BRAIN_SCRIPTS)[number];

export type BrainScript = {
  /** A ready-made stream (default "answer"); `parts` replaces it. */
  script?: BrainScriptName;
  /** The answer's text (default: the unscripted answer). */
  text?: string;
  /** Pause between lines of the "slow" script, ms. */
  delayMs?: number;
  /** Size of the "bench" stream, bytes. */
  size?: number;
  /** The stream stops before its first text line until released through the control API. */
  hold?: boolean;
  parts?: BrainPart[];
  /** Answer with this HTTP status and `body` instead of a stream. */
  status?: number;
  body?: unknown;
  /** How many requests use it (default 1). */
  times?: number;
};

/** The scripts tests have queued, and the streams waiting to be released. */
export class BrainControl {
  private queue: (BrainScript & { times: number })[] = [];
  private waiting = new Set<() => void>();

  add(script: BrainScript): void {
    this.queue.push({ ...script, times: script.times ?? 1 });
  }

  take(): BrainScript | undefined {
    const next = this.queue[0];
    if (!next) return undefined;
    if (--next.times <= 0) this.queue.shift();
    return next;
  }

  /** Resolves when the test releases held streams (or the reset drops them). */
  held(): Promise<void> {
    return new Promise((resolve) => this.waiting.add(resolve));
  }

  release(): number {
    const n = this.waiting.size;
    for (const go of this.waiting) go();
    this.waiting.clear();
    return n;
  }

  get holding(): number {
    return this.waiting.size;
  }

  reset(): void {
    this.queue = [];
    this.release();
  }
}

/** One text piece as a line: a line break becomes backslash-n and a quote backslash-quote. */
export const dataLine = (text: string) => `data: "${text.replace(/\n/g, "\\n").replace(/"/g, '\\"')}"\n`;
const jsonLine = (kind: "thinking" | "bootstrapping", value: unknown) => `${kind}: ${JSON.stringify(value)}\n`;

/** The answer's text in pieces, as a model streams it: a word with the space after it. */
const pieces = (text: string) => text.match(/\S+\s*|\s+/g) ?? [];

function thinkingLines(): string[] {
  return [
    jsonLine("bootstrapping", { stage: "bootstrap", phase: "checking", message: "Checking your workspace" }),
    jsonLine("bootstrapping", { stage: "bootstrap", phase: "ready" }),
    "loading: Searching your workspace\n",
    jsonLine("thinking", { label: "Reading your workspace", description: "Tasks, documents and chats", status: "active", detail: "Looking at recent tasks" }),
    jsonLine("thinking", { label: "Reading your workspace", status: "completed", duration: 1.2, sources: ["Engineering board", "Release notes"] }),
    jsonLine("thinking", { label: "Writing the answer", status: "active" }),
  ];
}

/** About `size` bytes of a typical stream: mostly text pieces, a status and a step now and then. */
function benchLines(size: number): string[] {
  const out: string[] = [];
  let bytes = 0;
  for (let i = 0; bytes < size; i++) {
    // A few steps, each told again as it goes on, as a long answer would.
    const line =
      i % 200 === 0 ? jsonLine("thinking", { label: `Step ${(i / 200) % 8}`, status: i % 400 ? "completed" : "active", duration: 0.4 })
      : i % 97 === 0 ? `loading: Working ${i}\n`
      : dataLine(i % 13 === 0 ? 'a "quoted" word\n' : `word${i} `);
    out.push(line);
    bytes += Buffer.byteLength(line);
  }
  return out;
}

/** The parts of a named script; `answer` is the text when the script gives none. */
export function scriptParts(s: BrainScript, answer: string): BrainPart[] {
  if (s.parts) return s.parts;
  const text = (s.text ?? answer).replace(/\r/g, "");
  const textLines = pieces(text).map(dataLine);
  const hold: BrainPart[] = s.hold ? [{ hold: true }] : [];
  const each = (lines: string[]): BrainPart[] => lines.map((send) => ({ send }));
  switch (s.script ?? "answer") {
    case "text":
      return [...hold, ...each(textLines)];
    case "failure":
      // Half the answer, then the connection drops (a moment later, so the half arrives on its own).
      return [...each(thinkingLines()), ...hold, ...each(textLines.slice(0, Math.max(1, textLines.length >> 1))), { wait: 100 }, { fail: true }];
    case "slow": {
      const wait = s.delayMs ?? 300;
      const paced = (lines: string[]): BrainPart[] => lines.flatMap((send) => [{ wait }, { send }]);
      return [...paced(thinkingLines()), ...hold, ...paced(textLines)];
    }
    case "bench": {
      // Network-sized chunks that cut lines anywhere.
      const all = benchLines(s.size ?? 1 << 20).join("");
      const parts: BrainPart[] = [];
      for (let i = 0; i < all.length; i += 16_384) parts.push({ send: all.slice(i, i + 16_384) });
      return parts;
    }
    default:
      return [...each(thinkingLines()), ...hold, ...each(textLines)];
  }
}

async function readJson(req: http.IncomingMessage): Promise<unknown> {
  const chunks: Buffer[] = [];
  for await (const c of req) chunks.push(c as Buffer);
  return JSON.parse(Buffer.concat(chunks).toString("utf8"));
}

export type BrainDeps = {
  store: Store;
  /** What unscripted answers search. */
  answers: AnswerDeps;
  auth: TokenCheck;
  brain: BrainControl;
  /** The request's log entry: it gets the body. */
  entry?: LogEntry;
};

/** POST api/brain: checks the asker and the question's scope, then streams the scripted (or the unscripted) answer. */
export async function handleBrain(req: http.IncomingMessage, res: http.ServerResponse, d: BrainDeps): Promise<void> {
  // The log shows how each request was answered.
  const refuse = (status: number, error: string) => {
    if (d.entry) d.entry.status = status;
    sendJson(res, status, { error });
  };
  if (req.method !== "POST") return refuse(405, "Method not allowed");
  let body: Rec;
  try {
    body = (await readJson(req)) as Rec;
  } catch {
    return refuse(400, "Body must be JSON");
  }
  if (d.entry) d.entry.variables = body;
  if (!d.auth.ok) return refuse(401, TOKEN_TEXTS[d.auth.reason]);
  const u = d.store.get("User", d.auth.userId);
  if (!u || u.deletedAt) return refuse(401, TOKEN_TEXTS.invalid);
  if (!body || typeof body !== "object" || typeof body.message !== "string") return refuse(400, "message is required");
  if (body.conversation !== undefined && !ownConversation(d.store, u, body.conversation)) return refuse(403, "Wrong conversation");
  if (body.spaceId !== undefined) {
    const p = d.store.get("Project", body.spaceId);
    if (!p || p.deletedAt || !(p.users ?? []).includes(u.id)) return refuse(403, "Wrong Project");
  }

  const script = d.brain.take() ?? {};
  if (d.entry) d.entry.status = script.status ?? 200;
  if (script.status) {
    const text = typeof script.body === "string" ? script.body : JSON.stringify(script.body ?? { error: "Error" });
    res.writeHead(script.status, { "content-type": typeof script.body === "string" ? "text/plain" : "application/json", "cache-control": "no-store" });
    res.end(text);
    return;
  }

  let gone = false;
  res.on("close", () => {
    gone = true;
  });
  res.writeHead(200, { "content-type": "text/event-stream; charset=utf-8", "cache-control": "no-store" });
  res.flushHeaders();
  // An editor's request carries its document; an AI bar rewrite its selection; anything else asks the workspace.
  const message = body.message;
  const answer = () =>
    typeof body.action === "string" && body.context && typeof body.context === "object"
      ? rewriteText(body.action, message)
      : barRewrite(body.action, message) ?? workspaceAnswer(d.answers, u, message, { space: typeof body.spaceId === "string" ? body.spaceId : undefined });
  for (const part of scriptParts(script, script.text === undefined && !script.parts ? answer() : "")) {
    if (gone) return;
    if ("send" in part) res.write(part.send);
    else if ("wait" in part) await new Promise((r) => setTimeout(r, part.wait));
    else if ("hold" in part) await Promise.race([d.brain.held(), new Promise((r) => res.once("close", r))]);
    else if ("fail" in part) {
      // The answer breaks off: what was sent arrives, then the connection closes before the body's end.
      res.socket?.end();
      return;
    }
  }
  res.end();
}

/** The id under which the assistant's messages are stored; the web client knows it by the same id. */
export const BRAIN_USER_ID = "000000000000000000000b1a";

/** A message asks the assistant when its text holds "@brain" as a word. */
export const asksBrain = (text: string) => /(^|\s)@brain(?=\s|$)/i.test(text);

/** The text of a stream's `data:` lines, line by line as they complete (a part may cut a line anywhere). */
export function dataReader(): (chunk: string) => string {
  let rest = "";
  return (chunk) => {
    rest += chunk;
    const lines = rest.split("\n");
    rest = lines.pop() ?? "";
    let text = "";
    for (const line of lines) {
      if (!line.startsWith("data: ")) continue;
      try {
        text += JSON.parse(line.slice(6));
      } catch {
        text += line.slice(6).replace(/^"|"$/g, "");
      }
    }
    return text;
  };
}

export type ThreadAnswerDeps = {
  brain: BrainControl;
  /** Stores the answer's text so far and pushes it to the conversation. */
  write: (body: string) => void;
};

/**
 * The assistant's answer to a request in a conversation, streamed as it is in AI conversations: each piece of the
 * scripted stream grows the answer message, which the first piece creates. A failing or refused stream leaves what
 * was written.
 */
export async function streamThreadAnswer(answer: () => string, d: ThreadAnswerDeps): Promise<void> {
  const script = d.brain.take() ?? {};
  if (script.status) return;
  const read = dataReader();
  let body = "";
  for (const part of scriptParts(script, script.text === undefined && !script.parts ? answer() : "")) {
    if ("send" in part) {
      const text = read(part.send);
      if (!text) continue;
      body += text;
      d.write(body);
    } else if ("wait" in part) await new Promise((r) => setTimeout(r, part.wait));
    else if ("hold" in part) await d.brain.held();
    else if ("fail" in part) return;
  }
}
