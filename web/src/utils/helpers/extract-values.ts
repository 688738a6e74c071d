// The assistant's answer is a text of lines; four forms carry meaning and every other line is ignored:
//   data: "<escaped text>"      a piece of the answer (every quoted piece of the line counts, in order)
//   loading: <status>           a status to show while the answer is prepared
//   thinking: <JSON object>     one step of the assistant's visible reasoning
//   bootstrapping: <JSON>       the server preparing the workspace's knowledge

/** One step of the assistant's visible reasoning; its `label` is its identity. */
export interface ThinkingStep {
  label: string;
  description?: string;
  detail?: string;
  sources?: string[];
  /** Seconds the step took. */
  duration?: number;
  status?: "active" | "completed";
}

export type BootstrapPhase = "checking" | "discovering" | "indexing" | "ready" | "silent";

/** The server preparing the workspace's knowledge before it can answer. */
export interface BootstrapEvent {
  stage: "bootstrap";
  phase: BootstrapPhase;
  message?: string;
  spaces?: number;
  done?: number;
  total?: number;
  chunks?: number;
  durationMs?: number;
}

export interface ExtractedValues {
  /** The raw, still escaped text pieces in order. */
  contents: string[];
  /** The last status in the text. */
  loadingStatus: string | null;
  thinkingSteps: ThinkingStep[];
  /** The last valid preparation event. */
  bootstrapEvent: BootstrapEvent | null;
}

// A quoted piece: a backslash and the character after it count as one unit, so an escaped quote does not end it.
const DATA_PIECE = /"((?:\\[\s\S]|[^"\\])*)"/g;
const PREFIXES = { data: "data: ", loading: "loading: ", thinking: "thinking: ", bootstrapping: "bootstrapping: " } as const;

function parseObject(text: string): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(text);
    return value && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

/** Reads the meaningful lines of an answer's text; malformed steps and events are skipped. */
export function extractValues(text: string): ExtractedValues {
  const out: ExtractedValues = { contents: [], loadingStatus: null, thinkingSteps: [], bootstrapEvent: null };
  for (const line of text.split("\n")) {
    if (line.startsWith(PREFIXES.data)) {
      for (const match of line.slice(PREFIXES.data.length).matchAll(DATA_PIECE)) out.contents.push(match[1]);
    } else if (line.startsWith(PREFIXES.loading)) {
      out.loadingStatus = line.slice(PREFIXES.loading.length);
    } else if (line.startsWith(PREFIXES.thinking)) {
      const step = parseObject(line.slice(PREFIXES.thinking.length));
      if (step && typeof step.label === "string" && step.label) out.thinkingSteps.push(step as unknown as ThinkingStep);
    } else if (line.startsWith(PREFIXES.bootstrapping)) {
      const event = parseObject(line.slice(PREFIXES.bootstrapping.length));
      if (event && event.stage === "bootstrap" && typeof event.phase === "string" && event.phase) {
        out.bootstrapEvent = event as unknown as BootstrapEvent;
      }
    }
  }
  return out;
}

/** A piece's text as shown: backslash-n becomes a line feed, then backslash-quote a quote; other escapes stay. */
export const decodeAiText = (escaped: string): string => escaped.replace(/\\n/g, "\n").replace(/\\"/g, '"');
