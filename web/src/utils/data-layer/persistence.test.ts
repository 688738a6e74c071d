import { gql } from "@apollo/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  CACHE_KEY_PREFIX,
  CACHE_VERSION_KEY,
  MAX_PERSISTED_SIZE,
  attachPersister,
  createCache,
  createCacheWithPersistence,
  persistedCacheKey,
  purgePersistedCache,
} from "./persistence";

class MemoryStorage {
  map = new Map<string, string>();
  sets = 0;
  get length() {
    return this.map.size;
  }
  key(i: number) {
    return [...this.map.keys()][i] ?? null;
  }
  getItem(k: string) {
    return this.map.get(k) ?? null;
  }
  setItem(k: string, v: string) {
    this.sets++;
    this.map.set(k, v);
  }
  removeItem(k: string) {
    this.map.delete(k);
  }
}

const PROJECTS = gql`
  query P {
    getProjects {
      id
      name
      deletedAt
    }
  }
`;
const space = (id: string, name = id) => ({ __typename: "Project", id, name, deletedAt: null });
const KEY = `${CACHE_KEY_PREFIX}u1:t1`;

function setUserCookie(value: object | null) {
  document.cookie = value
    ? `user=${encodeURIComponent(JSON.stringify(value))}; path=/`
    : "user=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/";
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  setUserCookie(null);
});

describe("persister", () => {
  it("writes 1000 ms after the last write, never after reads", () => {
    const cache = createCache();
    const storage = new MemoryStorage();
    attachPersister(cache, storage, KEY);

    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("a")] } });
    vi.advanceTimersByTime(600);
    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("a"), space("b")] } });
    vi.advanceTimersByTime(999);
    expect(storage.sets).toBe(0);
    vi.advanceTimersByTime(1);
    expect(storage.sets).toBe(1);
    expect(JSON.parse(storage.getItem(KEY)!)["Project:b"]).toMatchObject({ name: "b" });

    cache.readQuery({ query: PROJECTS });
    vi.advanceTimersByTime(5000);
    expect(storage.sets).toBe(1);

    cache.modify({ id: "Project:a", fields: { name: () => "renamed" } });
    vi.advanceTimersByTime(1000);
    expect(storage.sets).toBe(2);
  });

  it("drops the copy past the size cap and stops for the page's life", () => {
    const cache = createCache();
    const storage = new MemoryStorage();
    const persister = attachPersister(cache, storage, KEY);
    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("a")] } });
    vi.advanceTimersByTime(1000);
    expect(storage.getItem(KEY)).not.toBeNull();

    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("big", "x".repeat(MAX_PERSISTED_SIZE))] } });
    vi.advanceTimersByTime(1000);
    expect(storage.getItem(KEY)).toBeNull();
    expect(persister.stopped).toBe(true);

    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("small")] } });
    vi.advanceTimersByTime(1000);
    expect(storage.getItem(KEY)).toBeNull();
  });

  it("warns and goes on in memory when storage refuses the write", () => {
    const cache = createCache();
    const storage = new MemoryStorage();
    storage.setItem = () => {
      throw new DOMException("full", "QuotaExceededError");
    };
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    attachPersister(cache, storage, KEY);
    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("a")] } });
    vi.advanceTimersByTime(1000);
    expect(warn).toHaveBeenCalledWith("Cache persistence failed, continuing without cache:", expect.anything());
    expect(cache.readQuery<{ getProjects: unknown[] }>({ query: PROJECTS })?.getProjects).toHaveLength(1);
    warn.mockRestore();
  });
});

describe("createCacheWithPersistence", () => {
  it("outside the installed app persists nothing", async () => {
    const storage = new MemoryStorage();
    const cache = await createCacheWithPersistence({ storage, installed: false, key: KEY });
    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("a")] } });
    vi.advanceTimersByTime(2000);
    expect(storage.length).toBe(0);
  });

  it.each([
    ["an older version", "4"],
    ["no version", null],
  ])("with %s discards every persisted copy and stores 5", async (_label, version) => {
    const storage = new MemoryStorage();
    if (version) storage.setItem(CACHE_VERSION_KEY, version);
    storage.setItem(KEY, JSON.stringify({ "Project:a": { __typename: "Project", id: "a" } }));
    storage.setItem(`${CACHE_KEY_PREFIX}u2:t1`, "{}");
    const cache = await createCacheWithPersistence({ storage, installed: true, key: KEY });
    vi.advanceTimersByTime(0);
    expect(storage.getItem(CACHE_VERSION_KEY)).toBe("5");
    expect(storage.getItem(KEY)).toBeNull();
    expect(storage.getItem(`${CACHE_KEY_PREFIX}u2:t1`)).toBeNull();
    expect(cache.extract()["Project:a"]).toBeUndefined();
  });

  it("restores the current copy in the background, after creation returns", async () => {
    const storage = new MemoryStorage();
    const source = createCache();
    source.writeQuery({ query: PROJECTS, data: { getProjects: [space("a"), space("b")] } });
    storage.setItem(CACHE_VERSION_KEY, "5");
    storage.setItem(KEY, JSON.stringify(source.extract()));

    const cache = await createCacheWithPersistence({ storage, installed: true, key: KEY });
    expect(cache.readQuery({ query: PROJECTS })).toBeNull();
    vi.advanceTimersByTime(0);
    expect(cache.readQuery<{ getProjects: { id: string }[] }>({ query: PROJECTS })?.getProjects.map((p) => p.id)).toEqual(["a", "b"]);
  });

  it("never restores one user's copy for another user or team", async () => {
    const storage = new MemoryStorage();
    storage.setItem(CACHE_VERSION_KEY, "5");
    storage.setItem(`${CACHE_KEY_PREFIX}u1:t1`, JSON.stringify({ ROOT_QUERY: { __typename: "Query", getProjects: [] }, "Project:secret": { __typename: "Project", id: "secret" } }));

    setUserCookie({ id: "u2", email: "b@x.io", team: "t1" });
    const other = await createCacheWithPersistence({ storage, installed: true });
    vi.advanceTimersByTime(0);
    expect(other.extract()["Project:secret"]).toBeUndefined();

    setUserCookie({ id: "u1", email: "a@x.io", team: { id: "t2" } });
    const otherTeam = await createCacheWithPersistence({ storage, installed: true });
    vi.advanceTimersByTime(0);
    expect(otherTeam.extract()["Project:secret"]).toBeUndefined();

    setUserCookie({ id: "u1", email: "a@x.io", team: "t1" });
    const same = await createCacheWithPersistence({ storage, installed: true });
    vi.advanceTimersByTime(0);
    expect(same.extract()["Project:secret"]).toBeDefined();
  });

  it("signed out, persists nothing and clears what a previous session left", async () => {
    const storage = new MemoryStorage();
    storage.setItem(CACHE_VERSION_KEY, "5");
    storage.setItem(KEY, "{}");
    const cache = await createCacheWithPersistence({ storage, installed: true });
    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("a")] } });
    vi.advanceTimersByTime(2000);
    expect([...storage.map.keys()]).toEqual([CACHE_VERSION_KEY]);
  });

  it("warns and returns an in-memory cache when storage is unavailable", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const storage = new MemoryStorage();
    storage.getItem = () => {
      throw new Error("denied");
    };
    const cache = await createCacheWithPersistence({ storage, installed: true, key: KEY });
    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("a")] } });
    vi.advanceTimersByTime(2000);
    expect(warn).toHaveBeenCalledWith("Cache persistence failed, continuing without cache:", expect.any(Error));
    expect(storage.sets).toBe(0);
    warn.mockRestore();
  });
});

describe("sign-out purge", () => {
  it("deletes every copy and a pending write does not bring it back", async () => {
    const storage = new MemoryStorage();
    storage.setItem(CACHE_VERSION_KEY, "5");
    storage.setItem(`${CACHE_KEY_PREFIX}u9:t9`, "{}");
    const cache = await createCacheWithPersistence({ storage, installed: true, key: KEY });
    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("a")] } });
    vi.advanceTimersByTime(1000);
    expect(storage.getItem(KEY)).not.toBeNull();

    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("b")] } });
    purgePersistedCache(storage);
    vi.advanceTimersByTime(5000);
    expect([...storage.map.keys()]).toEqual([CACHE_VERSION_KEY]);
  });
});

describe("another window ends the session", () => {
  it("a copy is not written back once the cookies no longer name its session", async () => {
    setUserCookie({ id: "u1", email: "a@x.io", team: "t1" });
    const storage = new MemoryStorage();
    storage.setItem(CACHE_VERSION_KEY, "5");
    const cache = await createCacheWithPersistence({ storage, installed: true });
    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("a")] } });
    vi.advanceTimersByTime(1000);
    expect(storage.getItem(KEY)).not.toBeNull();

    // The other window signs out: the cookies go and every copy with them.
    setUserCookie(null);
    storage.removeItem(KEY);
    cache.writeQuery({ query: PROJECTS, data: { getProjects: [space("b")] } });
    vi.advanceTimersByTime(5000);
    expect(storage.getItem(KEY)).toBeNull();
  });
});

describe("persistedCacheKey", () => {
  it("keys by user and team, falling back to the host for the team", () => {
    expect(persistedCacheKey("a.example")).toBeNull();
    setUserCookie({ id: "u1", email: "a@x.io" });
    expect(persistedCacheKey("a.example")).toBe(`${CACHE_KEY_PREFIX}u1:a.example`);
    setUserCookie({ id: "u1", email: "a@x.io", team: { id: "t7" } });
    expect(persistedCacheKey("a.example")).toBe(`${CACHE_KEY_PREFIX}u1:t7`);
  });
});

describe("persistence through the client", () => {
  it("answers fetched by the client are persisted after the debounce", async () => {
    const { ApolloClient, ApolloLink } = await import("@apollo/client");
    const { Observable } = await import("rxjs");
    const storage = new MemoryStorage();
    const cache = await createCacheWithPersistence({ storage, installed: true, key: KEY });
    const link = new ApolloLink(
      () =>
        new Observable((observer) => {
          observer.next({ data: { getProjects: [space("fetched")] } });
          observer.complete();
        }),
    );
    const client = new ApolloClient({ link, cache });
    await client.query({ query: PROJECTS });
    expect(storage.getItem(KEY)).toBeNull();
    await vi.advanceTimersByTimeAsync(1000);
    expect(JSON.parse(storage.getItem(KEY)!)["Project:fetched"]).toMatchObject({ name: "fetched" });
  });
});
