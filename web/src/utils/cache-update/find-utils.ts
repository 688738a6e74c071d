import type { ApolloClient, NormalizedCacheObject, StoreObject } from "@apollo/client";
import { isReference } from "@apollo/client";
import { gql } from "@apollo/client";
import { docData } from "../../js/types/field-lists";
import { logFailure } from "./shared";

type Snapshot = NormalizedCacheObject;
type Resolved = Record<string, any>;

const LIST_FIELDS = ["users", "files", "tags", "subtasks", "messages", "followers", "trackingTimes", "usersInvited", "usersAccepted", "usersRejected"];
const SINGLE_FIELDS = ["project", "sprint", "stateProject", "parentTask", "folder", "author", "state", "wall", "length", "user", "meet"];
// A conversation id carries no type name; these are the kinds it can be.
const CONVERSATION_TYPES = ["Task", "Privat", "Project", "Meetingroom", "ConversationAi", "Message"];

// Includes the optimistic layers, so a record created a moment ago is found.
const snapshotOf = (client: ApolloClient): Snapshot => client.cache.extract(true) as Snapshot;

function pathKey(value: unknown): string {
  if (isReference(value)) return value.__ref;
  try {
    return JSON.stringify(value);
  } catch {
    return String(value);
  }
}

/** A shallow copy of a record with its relations resolved from the snapshot; the cache is untouched. */
function resolve(record: StoreObject, snapshot: Snapshot, path: Set<string>, key: string): Resolved {
  if (path.has(key)) return record;
  const inner = new Set(path).add(key);
  const out: Resolved = { ...record };
  for (const field of LIST_FIELDS) {
    const list = out[field];
    if (!Array.isArray(list) || !list.some((item) => isReference(item))) continue;
    out[field] = list
      .filter((item) => item !== null && item !== undefined)
      .map((item) => (isReference(item) && snapshot[item.__ref] ? resolve(snapshot[item.__ref] as StoreObject, snapshot, inner, item.__ref) : item));
  }
  for (const field of SINGLE_FIELDS) {
    const value = out[field];
    if (!isReference(value) || !snapshot[value.__ref]) continue;
    if (inner.has(value.__ref)) continue;
    out[field] = resolve(snapshot[value.__ref] as StoreObject, snapshot, inner, value.__ref);
  }
  if (out.__typename === "TrackingTime" && out.user && typeof out.user === "object" && !isReference(out.user)) {
    const { __typename, id, firstname, lastname, profileImg } = out.user;
    out.user = { __typename, id, firstname, lastname, profileImg };
  }
  return out;
}

function lookUp(snapshot: Snapshot, key: string): Resolved | null {
  const record = snapshot[key];
  return record ? resolve(record as StoreObject, snapshot, new Set([pathKey(record)]), key) : null;
}

/** Finds a record by id without a query, resolved; null when absent. Never throws. */
export function findItemInCache(client: ApolloClient, id: string, typename?: string): Resolved | null {
  try {
    if (!id) return null;
    const snapshot = snapshotOf(client);
    if (typename) {
      const key = client.cache.identify({ __typename: typename, id });
      if (key && snapshot[key]) return lookUp(snapshot, key);
      const plain = `${typename}:${id}`;
      if (snapshot[plain]) return lookUp(snapshot, plain);
    } else {
      for (const guess of CONVERSATION_TYPES) {
        const key = `${guess}:${id}`;
        if (snapshot[key]) return lookUp(snapshot, key);
      }
    }
    for (const [key, record] of Object.entries(snapshot)) {
      if (typename && !key.includes(typename)) continue;
      if (record && (record as StoreObject).id === id) return lookUp(snapshot, key);
    }
    return null;
  } catch (error) {
    logFailure("Error finding item in cache:", error);
    return null;
  }
}

const reader = (typename: string) => (client: ApolloClient, id: string) => findItemInCache(client, id, typename);

export const findUserInCache = reader("User");
export const findProjectInCache = reader("Project");
export const findTaskInCache = reader("Task");
export const findFileInCache = reader("File");
export const findDocInCache = reader("Wall");
export const findStateProjectInCache = reader("StateProject");
export const findTagInCache = reader("Tag");
export const findFolderInCache = reader("Folder");
export const findEventInCache = reader("Event");
export const findVideocallInCache = reader("Videocall");
export const findIdInCache = (client: ApolloClient, id: string) => findItemInCache(client, id);

export function findSprintInCache(client: ApolloClient, id: string): Resolved | null {
  const tag = findItemInCache(client, id, "Tag");
  return tag?.isSprint === true ? tag : null;
}

function isTaskRecord(key: string, record: unknown): record is StoreObject {
  return key.startsWith("Task:") && !!record && typeof record === "object";
}

export function findSubtasksInCache(client: ApolloClient, parentId: string): Resolved[] {
  try {
    const snapshot = snapshotOf(client);
    const parentKey = client.cache.identify({ __typename: "Task", id: parentId }) ?? `Task:${parentId}`;
    const out: Resolved[] = [];
    for (const [key, record] of Object.entries(snapshot)) {
      if (!isTaskRecord(key, record)) continue;
      const parent = record.parentTask;
      if (isReference(parent) && parent.__ref === parentKey) out.push(lookUp(snapshot, key)!);
    }
    return out;
  } catch (error) {
    logFailure("Error finding subtasks in cache:", error);
    return [];
  }
}

/** The cached top-level, live tasks of a space, resolved. */
export function findSpaceTasksInCache(client: ApolloClient, spaceId: string): Resolved[] {
  try {
    const snapshot = snapshotOf(client);
    const spaceKey = client.cache.identify({ __typename: "Project", id: spaceId }) ?? `Project:${spaceId}`;
    const out: Resolved[] = [];
    for (const [key, record] of Object.entries(snapshot)) {
      if (!isTaskRecord(key, record) || record.deletedAt || record.parentTask) continue;
      if (isReference(record.project) && record.project.__ref === spaceKey) out.push(lookUp(snapshot, key)!);
    }
    return out;
  } catch (error) {
    logFailure("Error finding the tasks of a space in cache:", error);
    return [];
  }
}

/** Parent task id -> number of cached subtasks, in one scan. */
export function buildSubtaskCountMap(client: ApolloClient): Map<string, number> {
  const counts = new Map<string, number>();
  try {
    for (const [key, record] of Object.entries(snapshotOf(client))) {
      if (!isTaskRecord(key, record)) continue;
      const parent = record.parentTask;
      if (!isReference(parent)) continue;
      const parentId = parent.__ref.slice(parent.__ref.indexOf(":") + 1);
      counts.set(parentId, (counts.get(parentId) ?? 0) + 1);
    }
  } catch (error) {
    logFailure("Error counting subtasks in cache:", error);
  }
  return counts;
}

// The document's own query belongs to the documents feature; this one asks for
// the same record when a caller wants it fetched.
const GET_WALL_FOR_LOOKUP = gql`
  query GetWall($id: ID!) {
    getWall(id: $id) {
      ...docData
    }
  }
  ${docData}
`;

export async function findDocInCacheOrNot(client: ApolloClient, id: string, cacheOnly = true): Promise<Resolved | null> {
  const cached = findDocInCache(client, id);
  if (cached || cacheOnly) return cached;
  try {
    const result = await client.query<{ getWall: Resolved | null }>({ query: GET_WALL_FOR_LOOKUP, variables: { id } });
    return result.data?.getWall ?? null;
  } catch (error) {
    logFailure("Error fetching doc:", error);
    return null;
  }
}
