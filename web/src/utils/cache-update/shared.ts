import type { ApolloCache, ApolloClient, Reference, StoreObject } from "@apollo/client";
import { isReference } from "@apollo/client";

export type Payload = Record<string, any>;
export type CacheOrClient = ApolloCache | ApolloClient;
export type ToReference = (obj: StoreObject | string, mergeIntoStore?: boolean) => Reference | undefined;
export type ReadField = (fieldName: string, from?: StoreObject | Reference) => any;
export type Args = Record<string, any>;

export const asCache = (target: CacheOrClient): ApolloCache =>
  "cache" in target && (target as ApolloClient).cache ? (target as ApolloClient).cache : (target as ApolloCache);

// Writers never let a failure escape; the console is muted outside development.
export function logFailure(message: string, error?: unknown): void {
  if (import.meta.env?.DEV || import.meta.env?.MODE === "test") console.error(message, error);
}

export const isSet = (value: unknown) => value !== undefined && value !== null && value !== "" && value !== false;

/** Runs several cache changes with one broadcast to the watched queries at the end. */
export function inBatch(cache: ApolloCache, update: () => void): void {
  cache.batch({ update: () => update() });
}

/** A payload counts as deleted when `delete` is true or `deletedAt` holds a value. */
export const isDeletedPayload = (payload: Payload | null | undefined) =>
  !!payload && (payload.delete === true || isSet(payload.deletedAt));

/** The id of a relation given as an object, a reference or a text. */
export function relationId(value: unknown, readField?: ReadField): string | undefined {
  if (value === null || value === undefined) return undefined;
  if (typeof value === "string") return value || undefined;
  if (typeof value === "number") return String(value);
  if (isReference(value)) {
    const id = readField?.("id", value);
    if (id !== undefined && id !== null) return String(id);
    const at = value.__ref.indexOf(":");
    return at >= 0 ? value.__ref.slice(at + 1) : undefined;
  }
  if (typeof value === "object" && "id" in (value as object)) {
    const id = (value as { id: unknown }).id;
    return id === null || id === undefined || id === "" ? undefined : String(id);
  }
  return undefined;
}

/**
 * The identifying arguments of a stored list variant, from its store name:
 * `field:{json}` (key-argument form), `field({json})` (full-argument form) or
 * the bare field name. A name that cannot be read yields null.
 */
export function variantArgs(storeFieldName: string, fieldName: string): Args | null {
  if (!storeFieldName.startsWith(fieldName)) return null;
  const rest = storeFieldName.slice(fieldName.length);
  if (rest === "") return {};
  try {
    if (rest.startsWith(":")) return JSON.parse(rest.slice(1)) ?? {};
    if (rest.startsWith("(") && rest.endsWith(")")) return JSON.parse(rest.slice(1, -1)) ?? {};
  } catch {
    return null;
  }
  return null;
}

/** The id of a list item: a reference read through the cache, or a plain object's own id. */
export function itemId(item: unknown, readField: ReadField): string | undefined {
  if (!item) return undefined;
  if (isReference(item)) {
    const id = readField("id", item);
    return id === undefined || id === null ? relationId(item) : String(id);
  }
  return relationId(item);
}

/** Objects with a type name and an id become references; lists are converted item by item. */
export function toStoreValue(value: unknown, toReference: ToReference): unknown {
  if (Array.isArray(value)) return value.map((item) => toStoreValue(item, toReference));
  if (value && typeof value === "object" && !isReference(value)) {
    const obj = value as Payload;
    if (obj.__typename && obj.id !== undefined && obj.id !== null) return toReference(obj as StoreObject) ?? value;
  }
  return value;
}

/** A relation given as an object or an id, as a reference to a record of `typename` (null clears). */
export function relationRef(value: unknown, typename: string, toReference: ToReference): unknown {
  if (value === null) return null;
  if (value === undefined) return undefined;
  if (isReference(value)) return value;
  const id = relationId(value);
  if (!id) return value;
  const obj = typeof value === "object" ? { ...(value as Payload), __typename: (value as Payload).__typename ?? typename } : { __typename: typename, id };
  return toReference(writable(obj, toReference), true) ?? value;
}

// Nested relations of an object written as a record become references first,
// because a raw store merge keeps nested objects inline.
function writable(obj: Payload, toReference: ToReference): StoreObject {
  const out: Payload = {};
  for (const [key, value] of Object.entries(obj)) out[key] = toStoreValue(value, toReference);
  return out as StoreObject;
}

/** Writes a payload as a record of `typename` (relations as references) and returns its reference. */
export function writeRecord(
  typename: string,
  payload: Payload,
  toReference: ToReference,
  relations: Record<string, string> = {},
): Reference | undefined {
  const out: Payload = { ...payload, __typename: payload.__typename ?? typename };
  for (const [field, relType] of Object.entries(relations)) {
    if (field in out) out[field] = relationRef(out[field], relType, toReference);
  }
  return toReference(writable(out, toReference), true);
}

/** The cache id of a payload's record, when it can be identified. */
export function recordId(cache: ApolloCache, typename: string, payload: Payload): string | undefined {
  if (payload?.id === undefined || payload?.id === null || payload.id === "") return undefined;
  return cache.identify({ __typename: typename, id: payload.id } as StoreObject);
}

/** True when the record is stored in the cache being written (inside an optimistic update: its layer). */
export function hasRecord(cache: ApolloCache, id: string | undefined): boolean {
  if (!id) return false;
  let found = false;
  cache.modify({
    id,
    fields: (value) => {
      found = true;
      return value;
    },
  });
  return found;
}

/**
 * Record update: every field the payload carries and the record already
 * stores is replaced; fields the record lacks are not added.
 */
export function updateRecord(
  cache: ApolloCache,
  typename: string,
  payload: Payload,
  convert?: (field: string, value: unknown, toReference: ToReference) => unknown,
): boolean {
  const id = recordId(cache, typename, payload);
  if (!id) return false;
  let found = false;
  cache.modify({
    id,
    fields: (value, { fieldName, toReference }) => {
      found = true;
      if (fieldName === "__typename" || fieldName === "id" || !(fieldName in payload)) return value;
      const incoming = payload[fieldName];
      const next = convert ? convert(fieldName, incoming, toReference as ToReference) : toStoreValue(incoming, toReference as ToReference);
      // An unchanged value keeps its identity, so the watching screens are not re-read.
      return (sameStoreValue(value, next) ? value : next) as any;
    },
  });
  return found;
}

/** Equal stored values: same primitives, same references, or lists/objects of equal values. */
export function sameStoreValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (!a || !b || typeof a !== "object" || typeof b !== "object") return false;
  if (isReference(a) || isReference(b)) return isReference(a) && isReference(b) && a.__ref === b.__ref;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a)) return a.length === (b as unknown[]).length && a.every((item, i) => sameStoreValue(item, (b as unknown[])[i]));
  const ka = Object.keys(a);
  const kb = Object.keys(b);
  return ka.length === kb.length && ka.every((k) => sameStoreValue((a as Payload)[k], (b as Payload)[k]));
}

/** Runs `modify` over every stored variant of a root list field. */
export function modifyLists(
  cache: ApolloCache,
  fieldName: string,
  modify: (list: readonly any[], ctx: { args: Args | null; readField: ReadField; toReference: ToReference; storeFieldName: string }) => readonly any[],
): void {
  cache.modify({
    id: "ROOT_QUERY",
    fields: {
      [fieldName]: (existing: any, { storeFieldName, readField, toReference }: any) => {
        if (!Array.isArray(existing)) return existing;
        return modify(existing, { args: variantArgs(storeFieldName, fieldName), readField, toReference, storeFieldName }) as any;
      },
    },
  });
}

/** Drops the items with these ids from every variant of a list field. */
export function dropFromLists(cache: ApolloCache, fieldName: string, ids: Set<string>): void {
  modifyLists(cache, fieldName, (list, { readField }) => {
    const kept = list.filter((item) => {
      const id = itemId(item, readField);
      return id === undefined || !ids.has(id);
    });
    return kept.length === list.length ? list : kept;
  });
}

export function evictAndCollect(cache: ApolloCache, typename: string | undefined, ids: Iterable<string>): void {
  if (typename) {
    for (const id of ids) {
      const key = cache.identify({ __typename: typename, id } as StoreObject);
      if (key) cache.evict({ id: key });
    }
  }
  cache.gc();
}

export const listHas = (list: readonly any[], id: string, readField: ReadField) =>
  list.some((item) => itemId(item, readField) === id);
