import type { FieldPolicy, Reference, StoreObject, TypePolicies } from "@apollo/client";
import { defaultDataIdFromObject, isReference } from "@apollo/client";
import { canonicalStringify } from "@apollo/client/utilities";
import { WeakCache } from "@wry/caches";
import { defaultMakeCacheKey, wrap } from "optimism";

type ReadFieldFn = (fieldName: string, from: Reference | StoreObject) => unknown;

// Cache key of a list item: the reference key, else the item's own id.
function itemKey(item: unknown, readField: ReadFieldFn): string | undefined {
  if (isReference(item)) return item.__ref;
  if (item && typeof item === "object") {
    const id = readField("id", item as StoreObject);
    if (typeof id === "string" || typeof id === "number") return String(id);
  }
  return undefined;
}

function isSetValue(value: unknown): boolean {
  return value !== undefined && value !== null && value !== "" && value !== false;
}

// A copy of `base` followed by the incoming items it does not list yet, in order.
function appendUnseen(base: readonly unknown[], incoming: readonly unknown[] | undefined, readField: ReadFieldFn): unknown[] {
  const merged = base.slice();
  const seen = new Set<string>();
  for (const item of merged) {
    const key = itemKey(item, readField);
    if (key !== undefined) seen.add(key);
  }
  for (const item of incoming ?? []) {
    const key = itemKey(item, readField);
    if (key !== undefined && seen.has(key)) continue;
    if (key !== undefined) seen.add(key);
    merged.push(item);
  }
  return merged;
}

function withoutSoftDeleted(existing: readonly unknown[], readField: ReadFieldFn): readonly unknown[] {
  const kept = existing.filter((item) => {
    if (!item || typeof item !== "object") return true;
    return !isSetValue(readField("deletedAt", item as StoreObject));
  });
  // Nothing hidden: the stored list itself, so its read is reused.
  return kept.length === existing.length ? existing : kept;
}

/**
 * The visible items of one stored list as one store layer holds it, remembered until the list or one of its items'
 * `deletedAt` changes (the items' reads register there, and the cache marks this entry stale with them). A screen
 * whose list only had an item renamed so gets the same array back: its read neither checks every item again nor
 * makes a new list.
 */
const visibleItems = wrap((existing: readonly unknown[], _layer: unknown, readField: ReadFieldFn) => withoutSoftDeleted(existing, readField), {
  makeCacheKey: (existing, layer) => defaultMakeCacheKey(existing, layer),
  cache: WeakCache,
});

type HideOptions = { readField: ReadFieldFn; canRead?: unknown; cache?: unknown };

/** Read: a list never shows items whose `deletedAt` is set; the records stay cached. */
export function hideSoftDeleted(existing: unknown, { readField, canRead, cache }: HideOptions): unknown {
  if (!Array.isArray(existing)) return existing;
  // Each store layer has its own `canRead`; without result caching nothing would mark a remembered list stale.
  const remembers = typeof canRead === "function" && (cache as { config?: { resultCaching?: boolean } } | undefined)?.config?.resultCaching !== false;
  return remembers ? visibleItems(existing, canRead, readField) : withoutSoftDeleted(existing, readField);
}

/** Merge: pages at an offset extend the stored list; offset 0 (or none) replaces it. */
export function offsetPagination(offsetArg: "skip" | "offset"): FieldPolicy["merge"] {
  return (existing: readonly unknown[] | undefined, incoming: readonly unknown[], { args, readField }) => {
    const raw = args?.[offsetArg];
    const offset = typeof raw === "number" ? raw : 0;
    return appendUnseen(offset > 0 && Array.isArray(existing) ? existing : [], incoming, readField);
  };
}

/** Merge: the list only grows; incoming items not yet listed are appended in order. */
export const appendById: FieldPolicy["merge"] = (
  existing: readonly unknown[] | undefined,
  incoming: readonly unknown[],
  { readField },
) => appendUnseen(Array.isArray(existing) ? existing : [], incoming, readField);

/**
 * Merge: a list kept newest first. Each incoming item not yet listed goes before the first stored item older than
 * it (by `createdAt`), else to the end; so an older page lands behind the loaded ones and a newer one in front.
 */
export const insertNewestFirst: FieldPolicy["merge"] = (
  existing: readonly unknown[] | undefined,
  incoming: readonly unknown[],
  { readField },
) => {
  const merged = Array.isArray(existing) ? existing.slice() : [];
  const seen = new Set<string>();
  for (const item of merged) {
    const key = itemKey(item, readField);
    if (key !== undefined) seen.add(key);
  }
  const timeOf = (item: unknown) => {
    const at = item && typeof item === "object" ? readField("createdAt", item as StoreObject) : undefined;
    return typeof at === "string" && at ? at : undefined;
  };
  // Each held time is read once: a page merged into a long history would otherwise read every time per message.
  const times = merged.map(timeOf);
  for (const item of incoming ?? []) {
    const key = itemKey(item, readField);
    if (key !== undefined && seen.has(key)) continue;
    if (key !== undefined) seen.add(key);
    const at = timeOf(item);
    const older = at === undefined ? -1 : times.findIndex((t) => t !== undefined && t < at);
    if (older < 0) {
      merged.push(item);
      times.push(at);
    } else {
      merged.splice(older, 0, item);
      times.splice(older, 0, at);
    }
  }
  return merged;
};

// A policy with its own merge or read would otherwise ignore every argument;
// these lists are told apart by all of theirs, in the client's default form.
const allArguments: FieldPolicy["keyArgs"] = (args, { fieldName }) =>
  args && Object.keys(args).length > 0 ? `${fieldName}(${canonicalStringify(args)})` : fieldName;

const replaceAndHide: FieldPolicy = {
  keyArgs: allArguments,
  merge: (_existing, incoming) => incoming,
  read: hideSoftDeleted as FieldPolicy["read"],
};

/** The id of the assistant's answer while it streams, shown in its conversation's message list. */
export const AI_PREVIEW_ID = "preview";

export const typePolicies: TypePolicies = {
  Query: {
    fields: {
      getTasksNew: {
        keyArgs: ["project", "stateProject", "assignees", "duedate", "sort", "sortDirection", "name", "onlyChat"],
        merge: offsetPagination("skip"),
        read: hideSoftDeleted as FieldPolicy["read"],
      },
      getWalls: {
        keyArgs: ["project", "folder"],
        merge: offsetPagination("offset"),
        read: hideSoftDeleted as FieldPolicy["read"],
      },
      getMessages: {
        keyArgs: ["project", "task", "privat", "meetingroom"],
        merge: insertNewestFirst,
      },
      getNotifications: {
        keyArgs: ["project"],
        merge: appendById,
      },
      getFiles: replaceAndHide,
      getFolders: replaceAndHide,
      getProjects: replaceAndHide,
      getEvents: replaceAndHide,
      getTags: replaceAndHide,
      getTemplates: replaceAndHide,
    },
  },
  // Embedded records without an id: an answer that selects fewer of their fields must not drop the rest.
  User: { fields: { onboardingChecklist: { merge: true } } },
  // The answer being streamed (id 'preview') is one record per conversation, so two answers never share one.
  MessageAI: {
    keyFields: (object) =>
      object.id === AI_PREVIEW_ID && typeof object.previewOf === "string" ? `MessageAI:${AI_PREVIEW_ID}:${object.previewOf}` : defaultDataIdFromObject(object),
  },
  Team: { fields: { onboarding: { merge: true } } },
};
