import type { Cache, OperationVariables } from "@apollo/client";
import { InMemoryCache } from "@apollo/client";

// The reader's saved list reads: a memoised function whose cache maps a key to an entry that knows the reads using it.
interface SavedListReads {
  forgetKey?: (key: unknown) => boolean;
  options?: { cache?: { map?: Map<unknown, { value?: { parents?: Set<unknown> } }> } };
}

/**
 * Drops the saved reads of lists that no saved read uses any longer; returns how many it dropped.
 *
 * The cache saves each list it reads, keyed by the stored array, and every change of a list stores a new array. The
 * read of the old array stays saved, holding its items and a link from each of them, until ten thousand others push
 * it out: a conversation's history paged in twenty at a time would keep one such read for every length it has had,
 * memory growing with the square of its length. A read nothing uses is only saved for a read of that very array,
 * which no longer happens once the list has moved on; should it happen, the list is simply read anew.
 */
export function forgetDetachedListReads(cache: InMemoryCache): number {
  const reads = (cache as unknown as { storeReader?: { executeSubSelectedArray?: SavedListReads } }).storeReader?.executeSubSelectedArray;
  const saved = reads?.options?.cache?.map;
  if (!reads?.forgetKey || !(saved instanceof Map)) return 0;
  let dropped = 0;
  for (const [key, node] of saved) {
    if (node.value?.parents?.size === 0 && reads.forgetKey(key)) dropped += 1;
  }
  return dropped;
}

// The parts of the cache these reads rely on: its stored data, whose `stump` is the optimistic view while no
// optimistic change is pending, and the optimistic view in use.
interface CacheInternals {
  data: { stump?: unknown };
  optimisticData: unknown;
  txCount?: number;
}

/**
 * The page's cache.
 *
 * While no optimistic change is pending, the optimistic view holds nothing of its own and shows the stored data as
 * it is; a plain diff is then answered through it too. Both kinds of diff so give the very same result objects, and
 * the client's check whether a watched result is optimistic (it diffs the query both ways and compares) finds one
 * object twice instead of comparing every field of every listed record.
 *
 * After each broadcast, when every watched query has read what changed, old list reads go.
 */
export class AppCache extends InMemoryCache {
  private get internals(): CacheInternals {
    return this as unknown as CacheInternals;
  }

  /**
   * A plain diff goes through the optimistic view while that view is the stored data itself. (A one-off read keeps
   * the direct way: read through the view, a record's fields cost the cache more bookkeeping, which only pays off
   * where the optimistic read of the same query is being watched anyway.) One signature serves the client's overloads.
   */
  override diff(options: Cache.DiffOptions<any, OperationVariables>): any {
    if (options.optimistic) return super.diff(options);
    const { data, optimisticData } = this.internals;
    // Inside an optimistic change both point at its layer, which has no `stump`.
    return super.diff(data.stump !== undefined && optimisticData === data.stump ? { ...options, optimistic: true } : options);
  }

  protected override broadcastWatches(...args: Parameters<InMemoryCache["broadcastWatches"]>): void {
    super.broadcastWatches(...args);
    // Inside a batch nothing was broadcast yet; its end broadcasts again.
    if (!this.internals.txCount) forgetDetachedListReads(this);
  }
}
