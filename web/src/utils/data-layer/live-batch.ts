import type { ApolloCache, DocumentNode } from "@apollo/client";

// A hidden page gets no animation frames: its pushes are written after this long instead.
export const HIDDEN_FLUSH_MS = 100;

type Job = () => void;
interface Pending {
  jobs: Job[];
  frame: number;
  timer: ReturnType<typeof setTimeout> | undefined;
}

const pending = new WeakMap<ApolloCache, Pending>();

function flush(cache: ApolloCache): void {
  const queued = pending.get(cache);
  if (!queued) return;
  pending.delete(cache);
  if (queued.frame) cancelAnimationFrame(queued.frame);
  clearTimeout(queued.timer);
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
}

/**
 * Runs a cache change with the next frame, together with every other change queued before that frame, in
 * one batch with one broadcast. Changes run in the order they were queued.
 */
export function writeInFrame(cache: ApolloCache, job: Job): void {
  let queued = pending.get(cache);
  if (!queued) {
    queued = { jobs: [], frame: 0, timer: undefined };
    pending.set(cache, queued);
    if (typeof requestAnimationFrame === "function") queued.frame = requestAnimationFrame(() => flush(cache));
    queued.timer = setTimeout(() => flush(cache), HIDDEN_FLUSH_MS);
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
