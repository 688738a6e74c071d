import type { ApolloCache, DocumentNode } from "@apollo/client";

// A hidden page gets no animation frames: its pushes are written after this long instead.
export const HIDDEN_FLUSH_MS = 100;
// The longest a page rests after writing pushes before it writes the next ones.
export const MAX_REST_MS = 250;

type Job = () => void;
interface Pending {
  jobs: Job[];
  frame: number;
  timer: ReturnType<typeof setTimeout> | undefined;
}

const pending = new WeakMap<ApolloCache, Pending>();
// When each cache may write pushes again: after a write of pushes that took a while, the page gets as long for its
// own work (input, drawing) before the next; pushes that arrive meanwhile gather into that next batch, so a steady
// stream makes fewer, larger batches and the watched lists are read again less often.
const restUntil = new WeakMap<ApolloCache, number>();

function flush(cache: ApolloCache): void {
  const queued = pending.get(cache);
  if (!queued) return;
  pending.delete(cache);
  if (queued.frame) cancelAnimationFrame(queued.frame);
  clearTimeout(queued.timer);
  const start = performance.now();
  // One batch: the watched queries are read again once, after every queued push is in.
  cache.batch({
    update: () => {
      for (const job of queued.jobs) {
        try {
          job();
        } catch (error) {
          if (import.meta.env?.DEV || import.meta.env?.MODE === "test") console.error("Error applying a pushed change:", error);
        }
      }
    },
  });
  const end = performance.now();
  restUntil.set(cache, end + Math.min(end - start, MAX_REST_MS));
}

/**
 * Runs a cache change with the next frame, together with every other change queued before that frame, in
 * one batch with one broadcast. Changes run in the order they were queued. Right after a long write the next
 * one waits for the page's rest (see `restUntil`).
 */
export function writeInFrame(cache: ApolloCache, job: Job): void {
  let queued = pending.get(cache);
  if (!queued) {
    const waiting: Pending = { jobs: [], frame: 0, timer: undefined };
    pending.set(cache, waiting);
    const rest = Math.max(0, (restUntil.get(cache) ?? 0) - performance.now());
    const onFrame = () => {
      if (performance.now() < (restUntil.get(cache) ?? 0)) waiting.frame = requestAnimationFrame(onFrame);
      else flush(cache);
    };
    if (typeof requestAnimationFrame === "function") waiting.frame = requestAnimationFrame(onFrame);
    waiting.timer = setTimeout(() => flush(cache), rest + HIDDEN_FLUSH_MS);
    queued = waiting;
  }
  queued.jobs.push(job);
}

/** Writes now whatever is queued for this cache (a test, or a reader that cannot wait for the frame). */
export const flushFrameWrites = (cache: ApolloCache): void => flush(cache);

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
