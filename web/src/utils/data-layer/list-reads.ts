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

// The parts of the cache these reads rely on: the stored data (the root store, whose `stump` is the optimistic
// view while no optimistic change is pending), the optimistic view in use (a chain of layers down to that stump,
// each holding the records it changes), and the root store's record of which reads use which fields.
interface StoreInternals {
  data: Record<string, Record<string, unknown> | undefined>;
  parent?: StoreInternals;
  lookup?(dataId: string): Record<string, unknown> | undefined;
}
interface RootInternals extends StoreInternals {
  stump?: StoreInternals;
  group?: { dirty(dataId: string, storeFieldName: string): void };
}
interface CacheInternals {
  data: RootInternals;
  optimisticData: StoreInternals;
  txCount?: number;
}

/**
 * The page's cache.
 *
 * While no optimistic change is pending, the optimistic view holds nothing of its own and shows the stored data as
 * it is, so an optimistic diff is answered from the stored data directly. That costs a record's fields a third of the
 * bookkeeping a read through the view costs, and both kinds of diff give the very same result objects: the client's
 * check whether a watched result is optimistic (it diffs the query both ways and compares) finds one object twice
 * instead of comparing every field of every listed record. When an optimistic change arrives, the reads of the
 * fields it changes are marked stale, so the watches that show them read again, through the view.
 *
 * After each broadcast, when every watched query has read what changed, old list reads go.
 */
export class AppCache extends InMemoryCache {
  private layered = false;

  private get internals(): CacheInternals {
    return this as unknown as CacheInternals;
  }

  /** Whether the optimistic view is the stored data itself (and this cache can tell). */
  private viewIsStored(): boolean {
    const { data, optimisticData } = this.internals;
    // Inside an optimistic change the stored data is its layer, which has no `stump`.
    return data.stump !== undefined && optimisticData === data.stump && typeof data.group?.dirty === "function";
  }

  /** One signature serves the client's overloads. */
  override diff(options: Cache.DiffOptions<any, OperationVariables>): any {
    return super.diff(options.optimistic && this.viewIsStored() ? { ...options, optimistic: false } : options);
  }

  /** The reads of every field the pending optimistic layers change, which were read from the stored data. */
  private markLayeredFieldsStale(): void {
    const { data: root, optimisticData } = this.internals;
    const group = root.group!;
    for (let layer: StoreInternals | undefined = optimisticData; layer && layer !== root.stump; layer = layer.parent) {
      for (const [dataId, own] of Object.entries(layer.data)) {
        const stored = root.lookup?.(dataId);
        // A record the layer adds or removes: every read that looked for it.
        if (!own || !stored) group.dirty(dataId, "__exists");
        for (const storeFieldName of Object.keys(own ?? stored ?? {})) group.dirty(dataId, storeFieldName);
      }
    }
  }

  protected override broadcastWatches(...args: Parameters<InMemoryCache["broadcastWatches"]>): void {
    const internals = this.internals;
    if (!internals.txCount) {
      const layered = !this.viewIsStored();
      // Watches last read from the stored data; those showing what the new layers change must read through them.
      if (layered && !this.layered && internals.data.group) this.markLayeredFieldsStale();
      this.layered = layered;
    }
    super.broadcastWatches(...args);
    // Inside a batch nothing was broadcast yet; its end broadcasts again.
    if (!internals.txCount) forgetDetachedListReads(this);
  }
}
