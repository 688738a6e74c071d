import { BrainControl } from "./brain.ts";

/** Fault and timing controls that tests set through the test-control API, and the request log they read. */

export type FailRule = {
  /** Operation name (e.g. "GetMessages") or root field (e.g. "getMessages"). */
  operation: string;
  /** GraphQL error text answered with HTTP 200 ... */
  message?: string;
  /** ... or an HTTP status answered without GraphQL. */
  status?: number;
  /** How many matching requests fail; defaults to 1. */
  times: number;
};

export type DelayRule = { operation?: string; ms: number; times?: number };

/** Matching requests wait until the test releases them: `times` requests, or every one while the rule stands. */
export type HoldRule = { operation?: string; times?: number };

export type LogEntry = {
  /** Milliseconds since the epoch. */
  t: number;
  kind: "graphql" | "rest" | "file" | "ws-upgrade" | "ws-connect" | "ws-refused" | "ws-rejected" | "ws-subscribe" | "ws-close" | "push"
    | "collab-connect" | "collab-refused" | "collab-close" | "store" | "cdn" | "meeting-join" | "meeting-refused" | "meeting-captions";
  operation?: string;
  operationType?: string;
  fields?: string[];
  variables?: Record<string, unknown>;
  path?: string;
  method?: string;
  status?: number;
  /** Bytes a file-store request carried. */
  size?: number;
  user?: string | null;
  failed?: string;
  errors?: string[];
  code?: number;
  transport?: "http" | "ws";
};

export class Control {
  fails: FailRule[] = [];
  delays: DelayRule[] = [];
  holds: HoldRule[] = [];
  /** Requests waiting for `release`, with the operation each named. */
  held: { operation: string | undefined; go: () => void }[] = [];
  refuseSockets = false;
  log: LogEntry[] = [];
  /** Scripted answers of the assistant's stream. */
  brain = new BrainControl();

  reset(): void {
    this.brain.reset();
    this.fails = [];
    this.delays = [];
    this.holds = [];
    this.release();
    this.refuseSockets = false;
    this.log = [];
  }

  record(e: Omit<LogEntry, "t">): LogEntry {
    const entry = { t: Date.now(), ...e } as LogEntry;
    this.log.push(entry);
    return entry;
  }

  private matches(rule: { operation?: string }, name: string | undefined, fields: string[]): boolean {
    if (!rule.operation) return true;
    return rule.operation === name || fields.includes(rule.operation);
  }

  /** Takes one use of the first fail rule that matches, if any. */
  takeFail(name: string | undefined, fields: string[]): FailRule | undefined {
    const rule = this.fails.find((r) => r.times > 0 && this.matches(r, name, fields));
    if (!rule) return undefined;
    rule.times--;
    this.fails = this.fails.filter((r) => r.times > 0);
    return rule;
  }

  /** A wait for the test's release when a hold rule matches; rules with a count are used up. */
  takeHold(name: string | undefined, fields: string[]): Promise<void> | undefined {
    const rule = this.holds.find((r) => (r.times === undefined || r.times > 0) && this.matches(r, name, fields));
    if (!rule) return undefined;
    if (rule.times !== undefined) rule.times--;
    this.holds = this.holds.filter((r) => r.times === undefined || r.times > 0);
    return new Promise((go) => this.held.push({ operation: name, go }));
  }

  /** Lets held requests go on (those of one operation when named); answers how many went. */
  release(operation?: string): number {
    const going = this.held.filter((h) => !operation || h.operation === operation);
    this.held = this.held.filter((h) => !going.includes(h));
    for (const h of going) h.go();
    return going.length;
  }

  /** Total delay for a request; rules with a count are used up. */
  takeDelay(name: string | undefined, fields: string[]): number {
    let ms = 0;
    for (const r of this.delays) {
      if (r.times !== undefined && r.times <= 0) continue;
      if (!this.matches(r, name, fields)) continue;
      ms += r.ms;
      if (r.times !== undefined) r.times--;
    }
    this.delays = this.delays.filter((r) => r.times === undefined || r.times > 0);
    return ms;
  }
}

export const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
