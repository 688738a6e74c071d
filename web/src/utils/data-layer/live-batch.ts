import type { ApolloCache, DocumentNode } from "@apollo/client";

// A hidden page gets no animation frames: its pushes are written after this long instead.
export const HIDDEN_FLUSH_MS = 100;
// How long one frame spends writing pushes at most; what does not fit goes with the next frame, so a storm of pushes
// never holds one frame for the time all of them take.
export const FRAME_WRITE_BUDGET_MS = 40;
// After a write that emptied the queue, the page rests as long as that write took (at most this long) before it
// writes again: pushes that arrive meanwhile gather into one batch, so the watched lists are read again less often.
export const MAX_REST_MS = 100;

type Job = () => void;
// Pushes of one subscription that came one after another, handled together; at most this many, so a frame's
// budget still splits a long run of them.
export const MAX_GROUP = 50;
interface Group {
  query: DocumentNode;
  variables: string;
  results: Record<string, unknown>[];
  payloads: unknown[];
  // The record each result carries.
  records: (string | undefined)[];
  written: boolean;
}
const groups = new WeakMap<Job, Group>();
// Per cache and subscription, where the newest queued push of each record waits (variables and record as key).
const waiting = new WeakMap<ApolloCache, WeakMap<DocumentNode, Map<string, { group: Group; index: number }>>>();

function pushedRecord(result: Record<string, unknown>): string | undefined {
  const record = Object.values(result)[0] as { __typename?: unknown; id?: unknown } | null | undefined;
  return record && typeof record.__typename === "string" && (typeof record.id === "string" || typeof record.id === "number")
    ? `${record.__typename}:${record.id}`
    : undefined;
}
interface Pending {
  jobs: Job[];
  frame: number;
  timer: ReturnType<typeof setTimeout> | undefined;
}

const pending = new WeakMap<ApolloCache, Pending>();
// When each cache may write pushes again.
const restUntil = new WeakMap<ApolloCache, number>();

function schedule(cache: ApolloCache, jobs: Job[]): Pending {
  const queued: Pending = { jobs, frame: 0, timer: undefined };
  pending.set(cache, queued);
  const onFrame = () => {
    if (performance.now() < (restUntil.get(cache) ?? 0)) queued.frame = requestAnimationFrame(onFrame);
    else flush(cache, FRAME_WRITE_BUDGET_MS);
  };
  if (typeof requestAnimationFrame === "function") queued.frame = requestAnimationFrame(onFrame);
  const rest = Math.max(0, (restUntil.get(cache) ?? 0) - performance.now());
  queued.timer = setTimeout(() => flush(cache, FRAME_WRITE_BUDGET_MS), rest + HIDDEN_FLUSH_MS);
  return queued;
}

function flush(cache: ApolloCache, budgetMs: number): void {
  const queued = pending.get(cache);
  if (!queued) return;
  pending.delete(cache);
  if (queued.frame) cancelAnimationFrame(queued.frame);
  clearTimeout(queued.timer);
  const start = performance.now();
  let done = 0;
  // One batch: the watched queries are read again once, after every push written now is in.
  cache.batch({
    update: () => {
      while (done < queued.jobs.length) {
        const job = queued.jobs[done++];
        try {
          job();
        } catch (error) {
          if (import.meta.env?.DEV || import.meta.env?.MODE === "test") console.error("Error applying a pushed change:", error);
        }
        if (performance.now() - start >= budgetMs) break;
      }
    },
  });
  // Nothing can arrive during the write: what is left goes first with the next frame.
  if (done < queued.jobs.length) schedule(cache, queued.jobs.slice(done));
  else {
    const end = performance.now();
    restUntil.set(cache, end + Math.min(end - start, MAX_REST_MS));
  }
}

/**
 * Runs a cache change with the next frame, together with every other change queued before that frame, in
 * one batch with one broadcast. Changes run in the order they were queued; those that do not fit into the
 * frame's budget follow with the next frame. Right after a long write, the next waits for the page's rest.
 */
export function writeInFrame(cache: ApolloCache, job: Job): void {
  (pending.get(cache) ?? schedule(cache, [])).jobs.push(job);
}

/** Writes now whatever is queued for this cache (a test, or a reader that cannot wait for the frame). */
export const flushFrameWrites = (cache: ApolloCache): void => flush(cache, Infinity);

/**
 * A pushed subscription result, stored as the client stores one (its records first), then handed to its
 * handler; both with the frame's other pushes.
 */
export function writePushInFrame(
  cache: ApolloCache,
  query: DocumentNode,
  variables: Record<string, unknown> | undefined,
  result: Record<string, unknown>,
  handle: () => void,
): void {
  writeInFrame(cache, () => {
    cache.write({ dataId: "ROOT_SUBSCRIPTION", query: cache.transformDocument(query), variables, result });
    handle();
  });
}

/**
 * Pushed subscription results that are handled together: each is stored as the client stores one, and a push that
 * comes right after another of the same subscription (nothing queued between them) joins its group, whose `handle`
 * then takes every payload of the group at once, in arrival order, after all of them are stored. A result whose
 * storing fails is left out of its group's payloads. A push of a record that an earlier push of the same
 * subscription still waits to write replaces that one: the record is written once, newest, in the first's place.
 */
export function writePushesInFrame<P>(
  cache: ApolloCache,
  query: DocumentNode,
  variables: Record<string, unknown> | undefined,
  result: Record<string, unknown>,
  payload: P,
  handle: (payloads: P[]) => void,
): void {
  const key = JSON.stringify(variables ?? null);
  const queued = pending.get(cache) ?? schedule(cache, []);
  // A push carries its record whole in the subscription's fields, so a later push of the same record, while the
  // earlier still waits, takes the earlier's place: a storm of changes to a few records writes each once per frame,
  // and a new record keeps the place in its lists that its first push gave it.
  const record = pushedRecord(result);
  let byQuery = waiting.get(cache);
  if (!byQuery) waiting.set(cache, (byQuery = new WeakMap()));
  let latest = byQuery.get(query);
  if (!latest) byQuery.set(query, (latest = new Map()));
  const at = record === undefined ? undefined : `${key}\n${record}`;
  const earlier = at === undefined ? undefined : latest.get(at);
  if (earlier && !earlier.group.written) {
    earlier.group.results[earlier.index] = result;
    earlier.group.payloads[earlier.index] = payload;
    return;
  }
  const tail = queued.jobs.at(-1);
  const last = tail && groups.get(tail);
  const add = (group: Group) => {
    group.results.push(result);
    group.payloads.push(payload);
    group.records.push(at);
    if (at !== undefined) latest.set(at, { group, index: group.results.length - 1 });
  };
  if (last && last.query === query && last.variables === key && last.results.length < MAX_GROUP) {
    add(last);
    return;
  }
  const group: Group = { query, variables: key, results: [], payloads: [], records: [], written: false };
  add(group);
  const job = () => {
    group.written = true;
    for (const each of group.records) if (each !== undefined && latest.get(each)?.group === group) latest.delete(each);
    const document = cache.transformDocument(query);
    const stored: P[] = [];
    group.results.forEach((each, i) => {
      try {
        cache.write({ dataId: "ROOT_SUBSCRIPTION", query: document, variables, result: each });
        stored.push(group.payloads[i] as P);
      } catch (error) {
        if (import.meta.env?.DEV || import.meta.env?.MODE === "test") console.error("Error storing a pushed change:", error);
      }
    });
    if (stored.length) handle(stored);
  };
  groups.set(job, group);
  queued.jobs.push(job);
}
