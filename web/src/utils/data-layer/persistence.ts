import type { InMemoryCache, NormalizedCacheObject } from "@apollo/client";
import { readUserCookie } from "../cookies";
import { isPWA } from "../platform";
import { typePolicies } from "./cache-policies";
import { AppCache } from "./list-reads";

export const CACHE_VERSION = "5";
export const CACHE_VERSION_KEY = "tessarune-cache-version";
export const CACHE_KEY_PREFIX = "tessarune-cache:";
export const PERSIST_DEBOUNCE_MS = 1000;
export const MAX_PERSISTED_SIZE = 5242880;

type Storage = Pick<globalThis.Storage, "getItem" | "setItem" | "removeItem" | "key" | "length">;

const log = (...args: unknown[]) => {
  if (import.meta.env.DEV && import.meta.env.MODE !== "test") console.debug("[cache persist]", ...args);
};

export function createCache(): InMemoryCache {
  return new AppCache({ typePolicies, resultCaching: true });
}

/**
 * The persisted copy belongs to one user in one team, so one account's data is
 * never restored for another. Without a signed-in user nothing is persisted.
 */
export function persistedCacheKey(host: string = window.location.host): string | null {
  const user = readUserCookie();
  if (!user) return null;
  const team = user.team;
  let teamKey: string = host;
  if (typeof team === "string" && team) teamKey = team;
  else if (team && typeof team === "object" && typeof (team as { id?: unknown }).id === "string") teamKey = (team as { id: string }).id;
  return `${CACHE_KEY_PREFIX}${encodeURIComponent(user.id)}:${encodeURIComponent(teamKey)}`;
}

export interface Persister {
  /** Writes the cache now (also what the debounce ends in). */
  persist(): void;
  /** Restores the stored copy into the cache, if any. */
  restore(): void;
  /** Deletes this key's stored copy. */
  remove(): void;
  /** Stops persisting for the rest of the page's life. */
  stop(): void;
  readonly stopped: boolean;
}

let activePersister: Persister | null = null;

/** Serialises the cache after writes, debounced; never after reads. */
export function attachPersister(
  cache: InMemoryCache,
  storage: Storage,
  key: string,
  {
    debounceMs = PERSIST_DEBOUNCE_MS,
    maxSize = MAX_PERSISTED_SIZE,
    stillSignedIn = () => true,
  }: { debounceMs?: number; maxSize?: number; stillSignedIn?: () => boolean } = {},
): Persister {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let stopped = false;
  const originals = { write: cache.write, modify: cache.modify, evict: cache.evict, reset: cache.reset };

  const persister: Persister = {
    get stopped() {
      return stopped;
    },
    persist() {
      clearTimeout(timer);
      timer = undefined;
      if (stopped) return;
      // Another window may have signed out or given up on the session since:
      // its purge must not be undone from here.
      if (!stillSignedIn()) {
        persister.stop();
        return;
      }
      try {
        const text = JSON.stringify(cache.extract());
        if (text.length > maxSize) {
          // Dropped rather than truncated, and not retried on this page.
          log("size cap exceeded:", text.length);
          storage.removeItem(key);
          persister.stop();
          return;
        }
        storage.setItem(key, text);
        log("persisted", text.length, "characters");
      } catch (error) {
        console.warn("Cache persistence failed, continuing without cache:", error);
        persister.stop();
      }
    },
    restore() {
      if (stopped) return;
      const text = storage.getItem(key);
      if (!text) return;
      cache.restore(JSON.parse(text) as NormalizedCacheObject);
      log("restored", text.length, "characters");
    },
    remove() {
      storage.removeItem(key);
    },
    stop() {
      stopped = true;
      clearTimeout(timer);
      timer = undefined;
      cache.write = originals.write;
      cache.modify = originals.modify;
      cache.evict = originals.evict;
      cache.reset = originals.reset;
      if (activePersister === persister) activePersister = null;
    },
  };

  const schedule = () => {
    if (stopped) return;
    clearTimeout(timer);
    timer = setTimeout(() => persister.persist(), debounceMs);
  };
  const wrap = <F extends (...args: never[]) => unknown>(fn: F): F =>
    function (this: unknown, ...args: Parameters<F>) {
      const result = fn.apply(this, args);
      schedule();
      return result;
    } as F;

  cache.write = wrap(originals.write);
  cache.modify = wrap(originals.modify);
  cache.evict = wrap(originals.evict);
  cache.reset = wrap(originals.reset);
  activePersister = persister;
  return persister;
}

function persistedKeys(storage: Storage): string[] {
  const keys: string[] = [];
  for (let i = 0; i < storage.length; i++) {
    const key = storage.key(i);
    if (key && key.startsWith(CACHE_KEY_PREFIX)) keys.push(key);
  }
  return keys;
}

/** Sign-out: stops persisting and deletes every persisted copy of this browser. */
export function purgePersistedCache(storage: Storage | undefined = safeLocalStorage()): void {
  activePersister?.stop();
  if (!storage) return;
  try {
    for (const key of persistedKeys(storage)) storage.removeItem(key);
  } catch (error) {
    console.warn("Cache persistence failed, continuing without cache:", error);
  }
}

function safeLocalStorage(): Storage | undefined {
  try {
    return window.localStorage;
  } catch {
    return undefined;
  }
}

export interface CacheOptions {
  storage?: Storage;
  installed?: boolean;
  key?: string | null;
}

/** The page's cache; in the installed app it is persisted per user and team. */
export async function createCacheWithPersistence(options: CacheOptions = {}): Promise<InMemoryCache> {
  const cache = createCache();
  const installed = options.installed ?? isPWA();
  if (!installed) return cache;

  let persister: Persister | undefined;
  try {
    const storage = options.storage ?? window.localStorage;
    const key = options.key !== undefined ? options.key : persistedCacheKey();
    if (!key) {
      // Signed out: nothing of a previous session may linger.
      purgePersistedCache(storage);
      return cache;
    }
    // A copy keyed by the cookies is written only while they still name its session.
    const stillSignedIn = options.key === undefined ? () => persistedCacheKey() === key : undefined;
    persister = attachPersister(cache, storage, key, { stillSignedIn });
    if (storage.getItem(CACHE_VERSION_KEY) === CACHE_VERSION) {
      const p = persister;
      // After the first render, so a restore never delays start-up.
      setTimeout(() => {
        try {
          p.restore();
        } catch (error) {
          console.warn("Cache persistence failed, continuing without cache:", error);
          p.stop();
        }
      }, 0);
    } else {
      for (const old of persistedKeys(storage)) storage.removeItem(old);
      storage.setItem(CACHE_VERSION_KEY, CACHE_VERSION);
    }
  } catch (error) {
    console.warn("Cache persistence failed, continuing without cache:", error);
    persister?.stop();
  }
  return cache;
}
