import type { Ctx } from "./access.ts";
import type { PubSub } from "./pubsub.ts";
import type { Rec, Store } from "./store.ts";

// The shapes every group of operations is built from.

export type Root = (args: any, ctx: Ctx) => unknown;
export type Sub = (args: any, ctx: Ctx) => AsyncIterableIterator<unknown>;

/** What `api.ts` hands each group: the store, the push channel, the caller and the push of a record. */
export type DomainDeps = {
  store: Store;
  pubsub: PubSub;
  /** The signed-in user; throws the token error otherwise. */
  me: (ctx: Ctx) => Rec;
  /** Stores nothing itself: pushes the record to everyone concerned. */
  publish: (type: string, r: Rec, extra?: string[]) => Rec;
};
