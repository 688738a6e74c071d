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

/** The page's cache: after each broadcast, when every watched query has read what changed, old list reads go. */
export class AppCache extends InMemoryCache {
  protected override broadcastWatches(...args: Parameters<InMemoryCache["broadcastWatches"]>): void {
    super.broadcastWatches(...args);
    // Inside a batch nothing was broadcast yet; its end broadcasts again.
    if (!(this as unknown as { txCount?: number }).txCount) forgetDetachedListReads(this);
  }
}
