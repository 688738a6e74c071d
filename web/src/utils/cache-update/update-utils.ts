import type { ApolloCache, Reference } from "@apollo/client";
import { gql, isReference } from "@apollo/client";
import { GET_EVENTS } from "../../js/graphql/events";
import { GET_MESSAGES } from "../../js/graphql/messages";
import { GET_AI_MESSAGES } from "../../js/graphql/lists";
import { AI_PREVIEW_ID } from "../data-layer/cache-policies";
import { ACTIVITY_MESSAGE_TYPES, HIDDEN_MESSAGE_TYPES } from "../constants";
import {
  type Args,
  type CacheOrClient,
  type Payload,
  type ReadField,
  type ToReference,
  asCache,
  dropFromLists,
  evictAndCollect,
  inBatch,
  hasRecord,
  isDeletedPayload,
  itemId,
  listHas,
  logFailure,
  modifyLists,
  recordId,
  relationId,
  relationRef,
  toStoreValue,
  updateRecord,
  variantArgs,
  writeRecord,
} from "./shared";

// ---------------------------------------------------------------- tasks

export type DueDateCategory = "unassigned" | "overdue" | "today" | "next7days" | "later";

/** The board's due-date group of a deadline, in local time. */
export function dueDateCategory(deadline: unknown, now: Date = new Date()): DueDateCategory {
  if (deadline === null || deadline === undefined || deadline === "") return "unassigned";
  const date = new Date(deadline as string);
  if (Number.isNaN(date.getTime())) return "unassigned";
  const midnight = new Date(now);
  midnight.setHours(0, 0, 0, 0);
  if (date < midnight) return "overdue";
  if (date.toDateString() === now.toDateString()) return "today";
  const weekAhead = new Date(midnight);
  weekAhead.setDate(weekAhead.getDate() + 7);
  if (date > now && date <= weekAhead) return "next7days";
  return "later";
}

const sortedIds = (list: unknown): string[] =>
  (Array.isArray(list) ? list : []).map((x) => relationId(x)).filter((x): x is string => !!x).sort();

/** Does a task belong to the `getTasksNew` variant with arguments `args`? */
export function taskBelongs(task: Payload, args: Args): boolean {
  if (task.isTemplate === true) return false;
  if (args.onlyChat) return false;
  const project = relationId(task.project);
  if (args.project && project && project !== args.project) return false;
  const search = typeof args.name === "string" ? args.name.trim().toLowerCase() : "";
  if (search && !String(task.name ?? "").toLowerCase().includes(search)) return false;
  const hasState = args.stateProject !== undefined && args.stateProject !== null;
  const hasDue = args.duedate !== undefined && args.duedate !== null;
  const hasAssignees = args.assignees !== undefined && args.assignees !== null;
  if (!hasState && !hasDue && !hasAssignees) return true;
  if (hasState) return relationId(task.stateProject) === args.stateProject;
  if (hasDue) return args.duedate === "recently" || dueDateCategory(task.deadline) === args.duedate;
  const mine = sortedIds(task.users);
  const wanted = sortedIds(args.assignees);
  return mine.length === wanted.length && mine.every((id, i) => id === wanted[i]);
}

function convertTaskField(field: string, value: unknown, toReference: ToReference): unknown {
  if (field === "trackingTimes" && Array.isArray(value)) {
    return value.map((entry) => relationRef(entry, "TrackingTime", toReference));
  }
  return toStoreValue(value, toReference);
}

// The reference keys of a stored list, worked out once per list: every pushed task is looked for in each
// of the space's lists, which change far less often than pushes arrive.
const keysOfLists = new WeakMap<readonly unknown[], { refs: Set<string>; others: unknown[] }>();
function listedKeys(list: readonly unknown[]): { refs: Set<string>; others: unknown[] } {
  let keys = keysOfLists.get(list);
  if (!keys) {
    keys = { refs: new Set(), others: [] };
    for (const item of list) {
      if (isReference(item)) keys.refs.add(item.__ref);
      else keys.others.push(item);
    }
    keysOfLists.set(list, keys);
  }
  return keys;
}

/**
 * Task payloads in the order they came, with the same result as taking them one by one: a list that one of them
 * leaves loses it, a list it joins (or leaves and joins again) gets it at the end, in the order they joined. Each list
 * is copied once for all of them. With `stored`, their records were written already (a pushed result, stored as the
 * client stores one), so only the lists and the lookups follow.
 */
function updateTasksCacheNow(target: CacheOrClient, tasks: readonly Payload[], stored = false): void {
  const cache = asCache(target);
  let run: Payload[] = [];
  const place = () => {
    if (run.length) placeTasks(cache, run, stored);
    run = [];
  };
  for (const task of tasks) {
    if (!task?.id) {
      logFailure("updateTaskCache: task without id", task);
      continue;
    }
    if (!isDeletedPayload(task)) {
      run.push(task);
      continue;
    }
    // A deletion takes its place in the order: what came before it is placed first.
    place();
    try {
      const id = String(task.id);
      dropFromLists(cache, "getTasksNew", new Set([id]));
      evictAndCollect(cache, "Task", [id]);
    } catch (error) {
      logFailure("Error updating task cache:", error);
    }
  }
  place();
}

function placeTasks(cache: ApolloCache, tasks: readonly Payload[], stored: boolean): void {
  try {
    const pushed = tasks.map((task) => {
      const id = String(task.id);
      return { task, id, key: cache.identify({ __typename: "Task", id }) };
    });
    for (const { task, id } of pushed) {
      if (!stored) updateRecord(cache, "Task", task, convertTaskField);
      if (Array.isArray(task.trackingTimes)) {
        const total = task.trackingTimes.reduce((sum: number, t: Payload) => sum + (Number(t?.duration) || 0), 0);
        writeFields(cache, "Task", id, { totalTrackedTime: total });
      }
    }
    const idOfKey = new Map(pushed.map(({ key, id }) => [key, id]));
    modifyLists(cache, "getTasksNew", (list, { args, readField, toReference }) => {
      if (args?.onlyChat) return list;
      const { refs, others } = listedKeys(list);
      // Each task's last change of presence here; the order tells in which order the joining ones came.
      const moved = new Map<string, { present: boolean; order: number }>();
      pushed.forEach(({ task, id, key }, order) => {
        const was = moved.get(id)?.present ?? ((key !== undefined && refs.has(key)) || others.some((item) => itemId(item, readField) === id));
        const belongs = taskBelongs(task, args ?? {});
        if (belongs !== was) moved.set(id, { present: belongs, order });
      });
      if (!moved.size) return list;
      // A listed reference is matched by its key, without reading each item's id through the cache.
      const kept = list.filter((item) => {
        const id = isReference(item) ? idOfKey.get(item.__ref) : itemId(item, readField);
        return id === undefined || !moved.has(id);
      });
      const joined = [...moved]
        .filter(([, at]) => at.present)
        .sort((a, b) => a[1].order - b[1].order)
        .map(([id]) => toReference({ __typename: "Task", id }, true))
        .filter((ref): ref is Reference => !!ref);
      return kept.length === list.length && !joined.length ? list : [...kept, ...joined];
    });
    const ids = new Set(pushed.map(({ id }) => id));
    cache.modify({
      id: "ROOT_QUERY",
      fields: {
        getTask: (existing: any, { storeFieldName, toReference }: any) => {
          const id = variantArgs(storeFieldName, "getTask")?.id;
          return typeof id === "string" && ids.has(id) ? toReference({ __typename: "Task", id }, true) : existing;
        },
      },
    });
  } catch (error) {
    logFailure("Error updating task cache:", error);
  }
}

/** A template's subtask joins its parent's `subtasks`. */
function updateTemplateCacheNow(target: CacheOrClient, task: Payload): void {
  try {
    const cache = asCache(target);
    const parentId = relationId(task?.parentTask);
    if (!task?.id || !parentId) return;
    const parentKey = recordId(cache, "Task", { id: parentId });
    if (!hasRecord(cache, parentKey)) return;
    appendToRecordList(cache, "Task", parentId, "subtasks", { ...task, __typename: "Task" });
  } catch (error) {
    logFailure("Error updating template cache:", error);
  }
}

// ---------------------------------------------------------------- events

function updateEventCacheNow(target: CacheOrClient, item: Payload): void {
  try {
    const cache = asCache(target);
    if (!item) return;
    if ("name" in item && "deadline" in item && "id" in item) {
      const when = item.deadline ? new Date(item.deadline).toISOString() : null;
      const calendarItem = {
        calendar: "tasks",
        description: null,
        location: item.id,
        title: item.name,
        start: when,
        end: when,
        startDate: when,
        endDate: when,
        project: item.project ?? null,
      };
      modifyLists(cache, "getEventsTasks", (list, { readField }) => {
        const at = list.findIndex((entry) => readField("location", entry) === item.id);
        if (at < 0) return [...list, calendarItem];
        const next = list.slice();
        next[at] = calendarItem;
        return next;
      });
      return;
    }
    if (!item.id) return;
    updateRecord(cache, "Event", item);
    const id = String(item.id);
    modifyLists(cache, "getEvents", (list, { readField, toReference }) => {
      if (listHas(list, id, readField)) return list;
      const ref = writeRecord("Event", item, toReference);
      return ref ? [ref, ...list] : list;
    });
  } catch (error) {
    logFailure("Error updating event cache:", error);
  }
}

/** A further page of the user's events joins the cached list it continues, after the events already there. */
function appendEventsPageNow(target: CacheOrClient, variables: Args, events: readonly Payload[]): void {
  try {
    const cache = asCache(target);
    const held = cache.readQuery<{ getEvents?: Payload[] | null }>({ query: GET_EVENTS, variables })?.getEvents ?? [];
    const seen = new Set(held.map((e) => e?.id));
    const added = events.filter((e) => e?.id && !seen.has(e.id)).map((e) => ({ ...e, __typename: e.__typename ?? "Event" }));
    if (!added.length) return;
    cache.writeQuery({ query: GET_EVENTS, variables, data: { getEvents: [...held, ...added] } });
  } catch (error) {
    logFailure("Error appending events page:", error);
  }
}

// ---------------------------------------------------------------- spaces

function updateSpaceCacheNow(target: CacheOrClient, project: Payload | null | undefined): void {
  try {
    const cache = asCache(target);
    if (!project?.id) return;
    const id = String(project.id);
    if (isDeletedPayload(project)) {
      dropFromLists(cache, "getProjects", new Set([id]));
      evictAndCollect(cache, "Project", [id]);
      return;
    }
    updateRecord(cache, "Project", project, (field, value, toReference) =>
      field === "users" && Array.isArray(value) ? value.map((u) => relationRef(u, "User", toReference)) : toStoreValue(value, toReference),
    );
    modifyLists(cache, "getProjects", (list, { readField, toReference }) => {
      if (listHas(list, id, readField)) return list;
      const ref = toReference({ __typename: "Project", id }, true);
      return ref ? [ref, ...list] : list;
    });
  } catch (error) {
    logFailure("Error updating space cache:", error);
  }
}

// ---------------------------------------------------------------- files, documents, folders

type Rule = (record: Payload, args: Args) => boolean;

export const fileBelongs: Rule = (file, args) => {
  const folder = relationId(file.folder);
  const task = relationId(file.task);
  const privat = relationId(file.privat);
  if (isArg(args.folder)) return folder === args.folder || task === args.folder;
  if (isArg(args.task)) return task === args.task;
  if (isArg(args.privat)) return privat === args.privat;
  if (isArg(args.project)) return relationId(file.project) === args.project && !folder && !task && !privat;
  return true;
};

export const docBelongs: Rule = (doc, args) => {
  const folder = relationId(doc.folder);
  if (isArg(args.folder)) return folder === args.folder;
  if (isArg(args.project)) return relationId(doc.project) === args.project && !folder;
  return true;
};

export const folderBelongs: Rule = (folder, args) => {
  const parent = relationId(folder.upfolder);
  if (isArg(args.type) && folder.type !== undefined && folder.type !== args.type) return false;
  if ("folder" in args) return isArg(args.folder) ? parent === args.folder : !parent;
  if (isArg(args.project)) return relationId(folder.project) === args.project && !parent;
  return true;
};

function isArg(value: unknown): boolean {
  return value !== undefined && value !== null && value !== "";
}

interface ScopedWriter {
  typename: string;
  field: string;
  rule: Rule;
  place: "front" | "end";
  label: string;
  convert?: (field: string, value: unknown, toReference: ToReference) => unknown;
  plainToRefOnDelete?: boolean;
}

function writeScopedNow(target: CacheOrClient, payload: Payload, w: ScopedWriter): void {
  try {
    const cache = asCache(target);
    if (!payload) return;
    const key = recordId(cache, w.typename, payload);
    if (!key) {
      if (isDeletedPayload(payload)) return;
      modifyLists(cache, w.field, (list, { readField, toReference }) => {
        if (payload.id !== undefined && listHas(list, String(payload.id), readField)) return list;
        const ref = writeRecord(w.typename, payload, toReference);
        return ref ? [ref, ...list] : list;
      });
      return;
    }
    const id = String(payload.id);
    if (isDeletedPayload(payload)) {
      if (w.plainToRefOnDelete) {
        modifyLists(cache, w.field, (list, { toReference }) =>
          list.map((item) => (item && !isReference(item) && item.id ? (toReference({ __typename: w.typename, id: item.id }) ?? item) : item)),
        );
      }
      dropFromLists(cache, w.field, new Set([id]));
      evictAndCollect(cache, w.typename, [id]);
      return;
    }
    updateRecord(cache, w.typename, payload, w.convert);
    modifyLists(cache, w.field, (list, { args, readField, toReference }) => {
      const belongs = w.rule(payload, args ?? {});
      const present = listHas(list, id, readField);
      if (belongs && !present) {
        const ref = toReference({ __typename: w.typename, id }, true);
        if (!ref) return list;
        return w.place === "front" ? [ref, ...list] : [...list, ref];
      }
      if (!belongs && present) return list.filter((item) => itemId(item, readField) !== id);
      return list;
    });
  } catch (error) {
    logFailure(`Error updating ${w.label} cache:`, error);
  }
}

export const updateFileCache = (target: CacheOrClient, file: Payload) =>
  writeScoped(target, file, { typename: "File", field: "getFiles", rule: fileBelongs, place: "front", label: "file" });

export const updateDocCache = (target: CacheOrClient, doc: Payload) =>
  writeScoped(target, doc, {
    typename: "Wall",
    field: "getWalls",
    rule: docBelongs,
    place: "front",
    label: "doc",
    plainToRefOnDelete: true,
    convert: (field, value, toReference) => {
      if (field === "folder") return relationRef(value, "Folder", toReference) ?? null;
      if (field === "project") return relationRef(value, "Project", toReference) ?? null;
      return toStoreValue(value, toReference);
    },
  });

export const updateFolderCache = (target: CacheOrClient, folder: Payload) =>
  writeScoped(target, folder, { typename: "Folder", field: "getFolders", rule: folderBelongs, place: "end", label: "folder" });

/** A notification belongs to the list of its space, and to the list of all spaces. */
export const notificationBelongs: Rule = (notification, args) => !isArg(args.project) || relationId(notification.project) === args.project;

/** A new or changed notification: a new one heads the lists it belongs to. */
export const updateNotificationCache = (target: CacheOrClient, notification: Payload) =>
  writeScoped(target, notification, { typename: "Notification", field: "getNotifications", rule: notificationBelongs, place: "front", label: "notification" });

/** Every listed notification is read (the server marks them all at once). */
function markNotificationsReadNow(target: CacheOrClient): void {
  try {
    const cache = asCache(target);
    const ids = new Set<string>();
    modifyLists(cache, "getNotifications", (list, { readField }) => {
      for (const item of list) {
        const id = itemId(item, readField);
        if (id) ids.add(id);
      }
      return list;
    });
    for (const id of ids) writeFields(cache, "Notification", id, { read: true });
  } catch (error) {
    logFailure("Error marking notifications read:", error);
  }
}

// ---------------------------------------------------------------- tags, conversations, users

/**
 * Renews a tag wherever it is listed. A new tag names its space (`projectId`, the answer carries none) and
 * joins the end of that space's cached tag list; a list not cached stays so.
 */
function updateTagCacheNow(target: CacheOrClient, tag: Payload, projectId?: string | null): void {
  try {
    const cache = asCache(target);
    if (!tag?.id) return;
    updateRecord(cache, "Tag", tag);
    const id = String(tag.id);
    modifyLists(cache, "getTags", (list, { args, readField, toReference }) => {
      if (listHas(list, id, readField)) {
        return list.map((item) => (itemId(item, readField) === id ? (toReference({ __typename: "Tag", id }) ?? item) : item));
      }
      if (projectId === undefined || (args?.project ?? null) !== projectId) return list;
      const ref = toReference({ __typename: "Tag", id }, true);
      return ref ? [...list, ref] : list;
    });
  } catch (error) {
    logFailure("Error updating tag cache:", error);
  }
}

/** Renewed in place when listed, else put at the front of every list of `field`. */
/** The record is renewed where the list holds it, else added first (or last). */
function renewOrAdd(cache: ApolloCache, field: string, typename: string, payload: Payload, at: "first" | "last" = "first"): void {
  const id = String(payload.id);
  modifyLists(cache, field, (list, { readField, toReference }) => {
    const ref = toReference({ __typename: typename, id }, true);
    if (!ref) return list;
    if (listHas(list, id, readField)) return list.map((item) => (itemId(item, readField) === id ? ref : item));
    return at === "first" ? [ref, ...list] : [...list, ref];
  });
}

const renewOrPrepend = (cache: ApolloCache, field: string, typename: string, payload: Payload) => renewOrAdd(cache, field, typename, payload);

/** A template is renewed where listed, else put first in the cached template list. */
function updateTemplateListCacheNow(target: CacheOrClient, template: Payload): void {
  try {
    const cache = asCache(target);
    if (!template?.id) return;
    updateRecord(cache, "Template", template);
    renewOrPrepend(cache, "getTemplates", "Template", template);
  } catch (error) {
    logFailure("Error updating template list cache:", error);
  }
}

function updatePrivatCacheNow(target: CacheOrClient, privat: Payload): void {
  try {
    const cache = asCache(target);
    if (!privat?.id) {
      logFailure("updatePrivatCache: conversation without id", privat);
      return;
    }
    updateRecord(cache, "Privat", privat);
    renewOrPrepend(cache, "getPrivats", "Privat", privat);
  } catch (error) {
    logFailure("Error updating privat cache:", error);
  }
}

function updateUserCacheNow(target: CacheOrClient, user: Payload): void {
  try {
    const cache = asCache(target);
    if (!user?.id) return;
    updateRecord(cache, "User", user);
    renewOrPrepend(cache, "getUsers", "User", user);
  } catch (error) {
    logFailure("Error updating user cache:", error);
  }
}

// ---------------------------------------------------------------- messages

const CONVERSATIONS = [
  ["privat", "Privat"],
  ["task", "Task"],
  ["project", "Project"],
  ["meetingroom", "Meetingroom"],
] as const;

const MESSAGE_RELATIONS: Record<string, string> = {
  author: "User",
  privat: "Privat",
  project: "Project",
  task: "Task",
  meetingroom: "Meetingroom",
  file: "File",
  parent: "Message",
};

/** The conversation a message (or a scope) names: its key, type name and id. */
export function conversationOf(source: Payload | null | undefined): { key: string; typename: string; id: string } | null {
  if (!source) return null;
  for (const [key, typename] of CONVERSATIONS) {
    const id = relationId(source[key]);
    if (id) return { key, typename, id };
  }
  return null;
}

function updateMessageCacheNow(target: CacheOrClient, message: Payload, scope?: Payload, currentUserId?: string): void {
  try {
    const cache = asCache(target);
    if (!message) return;
    const conversation = conversationOf(scope ?? message);
    if (!conversation) return;
    const id = message.id !== undefined && message.id !== null ? String(message.id) : undefined;

    if (id) {
      modifyLists(cache, "getMessages", (list, { args, readField, toReference }) => {
        if (!args || relationId(args[conversation.key]) !== conversation.id) return list;
        if (listHas(list, id, readField)) return list;
        const ref = writeRecord("Message", message, toReference, MESSAGE_RELATIONS);
        return ref ? [ref, ...list] : list;
      });
    }

    const parentId = relationId(message.parent);
    const parentKey = parentId ? recordId(cache, "Message", { id: parentId }) : undefined;
    if (id && parentKey && hasRecord(cache, parentKey)) {
      appendToRecordList(cache, "Message", parentId!, "replies", { __typename: "Message", id, createdAt: message.createdAt ?? null });
    }

    const notice = ACTIVITY_MESSAGE_TYPES.has(message.type) || HIDDEN_MESSAGE_TYPES.has(message.type);
    if (message.createdAt && !notice) {
      const key = recordId(cache, conversation.typename, { id: conversation.id });
      if (hasRecord(cache, key)) {
        const authorId = relationId(message.author);
        const countsUnread = !!currentUserId && currentUserId !== authorId;
        let unread = 0;
        cache.modify({ id: key, fields: { unread: (value: any) => ((unread = typeof value === "number" ? value : 0), value) } });
        const fields: Payload = { lastMessage: message.createdAt };
        if (countsUnread) fields.unread = unread + 1;
        writeFields(cache, conversation.typename, conversation.id, fields);
      }
    }
  } catch (error) {
    logFailure("Error updating message cache:", error);
  }
}

/**
 * A page of a conversation's history joins the conversation's one cached list; the list's merge places each
 * message by time and skips those already there.
 */
function mergeMessagesPageNow(target: CacheOrClient, conversation: Payload, messages: readonly Payload[]): void {
  try {
    const found = conversationOf(conversation);
    if (!found || !messages.length) return;
    asCache(target).writeQuery({
      query: GET_MESSAGES,
      variables: { [found.key]: found.id },
      data: { getMessages: messages.map((m) => ({ ...m, __typename: m.__typename ?? "Message" })) },
    });
  } catch (error) {
    logFailure("Error merging message page:", error);
  }
}

const fragments = new Map<string, ReturnType<typeof gql>>();

const typeOfRef = (ref: Reference) => ref.__ref.slice(0, ref.__ref.indexOf(":"));

/**
 * Appends a record to a list field of another record, creating the field when
 * the record does not store it yet. Returns false when the item was already there.
 */
export function appendToRecordList(cache: ApolloCache, typename: string, id: string, field: string, item: Payload): boolean {
  const key = recordId(cache, typename, { id });
  let current: any[] = [];
  let duplicate = false;
  cache.modify({
    id: key,
    fields: {
      [field]: (existing: any, { readField }: any) => {
        current = Array.isArray(existing) ? existing : [];
        duplicate = listHas(current, String(item.id), readField);
        return existing;
      },
    },
  });
  if (duplicate) return false;
  const items = current.map((entry) =>
    isReference(entry) ? { __typename: typeOfRef(entry), id: entry.__ref.slice(entry.__ref.indexOf(":") + 1) } : entry,
  );
  const signature = `${typename}.${field}`;
  let fragment = fragments.get(signature);
  if (!fragment) {
    fragment = gql(`fragment List${typename}${field} on ${typename} { ${field} { id } }`);
    fragments.set(signature, fragment);
  }
  cache.writeFragment({ id: key, fragment, data: { __typename: typename, id, [field]: [...items, item] } });
  return true;
}

/** Sets plain fields of a record, adding them when the record lacks them. */
export function writeFields(cache: ApolloCache, typename: string, id: string, fields: Payload): void {
  const names = Object.keys(fields).sort();
  const signature = `${typename}:${names.join(",")}`;
  let fragment = fragments.get(signature);
  if (!fragment) {
    fragment = gql(`fragment Fields${typename} on ${typename} { ${names.join(" ")} }`);
    fragments.set(signature, fragment);
  }
  cache.writeFragment({ id: cache.identify({ __typename: typename, id }), fragment, data: { __typename: typename, id, ...fields } });
}

// ---------------------------------------------------------------- teams

function updateTeamCacheNow(target: CacheOrClient, team: Payload | null | undefined, currentUserId?: string): void {
  try {
    const cache = asCache(target);
    if (!team) return;
    if (!team.id) {
      modifyLists(cache, "getTeams", (list, { toReference }) => {
        const ref = writeRecord("Team", team, toReference);
        return ref ? [...list, ref] : list;
      });
      return;
    }
    const id = String(team.id);
    updateRecord(cache, "Team", team);

    let known = false;
    let member = false;
    let active = false;
    if (currentUserId) {
      if (Array.isArray(team.users)) {
        known = true;
        active = team.users.some((u: unknown) => relationId(u) === currentUserId);
        member = active;
      }
      if (!active && Array.isArray(team.invited)) {
        known = true;
        member = team.invited.some((u: unknown) => relationId(u) === currentUserId);
      }
    }

    modifyLists(cache, "getTeams", (list, { readField, toReference }) => {
      const present = listHas(list, id, readField);
      const ref = toReference({ __typename: "Team", id }, true) as Reference | undefined;
      if (known && !member) return present ? list.filter((item) => itemId(item, readField) !== id) : list;
      if (present) return ref ? list.map((item) => (itemId(item, readField) === id ? ref : item)) : list;
      if (known && member && ref) return [...list, ref];
      return list;
    });

    // Only the current team's own record may refresh `getTeam`: a push about
    // another team never replaces the current one.
    if (known && active) {
      cache.modify({
        id: "ROOT_QUERY",
        fields: {
          getTeam: (existing: any, { readField, toReference }: any) => {
            const currentId = existing ? itemId(existing, readField) : undefined;
            if (currentId !== undefined && currentId !== id) return existing;
            return toReference({ __typename: "Team", id }, true) ?? existing;
          },
        },
      });
    }
  } catch (error) {
    logFailure("Error updating team cache:", error);
  }
}

// ---------------------------------------------------------------- last viewed, reactions, calls, GitHub, AI

function updateLastViewedCacheNow(target: CacheOrClient, variables: Payload): void {
  try {
    const cache = asCache(target);
    const conversation = conversationOf(variables);
    if (!conversation) return;
    const key = recordId(cache, conversation.typename, { id: conversation.id });
    if (!hasRecord(cache, key)) return;
    writeFields(cache, conversation.typename, conversation.id, { updated: new Date().toISOString(), unread: 0 });
  } catch (error) {
    logFailure("Error updating last viewed cache:", error);
  }
}

function updateReactionCacheNow(target: CacheOrClient, reaction: Payload): void {
  try {
    const cache = asCache(target);
    const messageId = relationId(reaction?.message);
    if (!messageId) {
      logFailure("updateReactionCache: reaction without message", reaction);
      return;
    }
    const key = recordId(cache, "Message", { id: messageId });
    if (!hasRecord(cache, key)) return;
    const item = reaction.id
      ? { ...reaction, __typename: "Reaction", message: { __typename: "Message", id: messageId } }
      : { ...reaction, __typename: "Reaction", id: `temp-${Date.now()}`, message: { __typename: "Message", id: messageId } };
    appendToRecordList(cache, "Message", messageId, "reactions", item);
  } catch (error) {
    logFailure("Error updating reaction cache:", error);
  }
}

/** A meeting room: renewed in place, else put first in the room lists. */
function updateMeetingroomCacheNow(target: CacheOrClient, room: Payload): void {
  try {
    const cache = asCache(target);
    if (!room?.id) return;
    updateRecord(cache, "Meetingroom", room);
    renewOrPrepend(cache, "getMeetingrooms", "Meetingroom", room);
  } catch (error) {
    logFailure("Error updating meeting room cache:", error);
  }
}

/** A guest's invitation: replaced in its room's lists, or appended to them when new. */
function updateInvitedCacheNow(target: CacheOrClient, meetingroom: string, invitation: Payload): void {
  try {
    const cache = asCache(target);
    if (!invitation?.id) return;
    const id = String(invitation.id);
    modifyLists(cache, "getInvited", (list, { args, readField, toReference }) => {
      // A guest's own list (read by its invitation) never takes in the others.
      if (args?.meetingroom !== meetingroom || args.invitation) return list;
      const ref = writeRecord("Invited", invitation, toReference);
      if (!ref) return list;
      return listHas(list, id, readField) ? list.map((item) => (itemId(item, readField) === id ? ref : item)) : [...list, ref];
    });
  } catch (error) {
    logFailure("Error updating invitation cache:", error);
  }
}

function updateVideocallCacheNow(target: CacheOrClient, call: Payload): void {
  try {
    const cache = asCache(target);
    if (!call) return;
    const ended = Array.isArray(call.users) && call.users.length === 0;
    if (ended) {
      if (!call.id) return;
      dropFromLists(cache, "getVideocalls", new Set([String(call.id)]));
      evictAndCollect(cache, "Videocall", [String(call.id)]);
      return;
    }
    if (!call.id) {
      modifyLists(cache, "getVideocalls", (list, { toReference }) => {
        const ref = writeRecord("Videocall", call, toReference);
        return ref ? [ref, ...list] : list;
      });
      return;
    }
    updateRecord(cache, "Videocall", call);
    renewOrPrepend(cache, "getVideocalls", "Videocall", call);
  } catch (error) {
    logFailure("Error updating videocall cache:", error);
  }
}

function updateGithubInstallationCacheNow(target: CacheOrClient, installation: Payload): void {
  try {
    const cache = asCache(target);
    if (!installation) return;
    if (!installation.id) {
      modifyLists(cache, "getGithubInstallations", (list, { toReference }) => {
        const ref = writeRecord("GithubInstallation", installation, toReference);
        return ref ? [ref, ...list] : list;
      });
      return;
    }
    updateRecord(cache, "GithubInstallation", installation);
    renewOrPrepend(cache, "getGithubInstallations", "GithubInstallation", installation);
  } catch (error) {
    logFailure("Error updating GitHub installation cache:", error);
  }
}

// ---------------------------------------------------------------- calendars

/** A calendar account is renewed in the cached account list, or added last. */
function updateCalendarAccountCacheNow(target: CacheOrClient, account: Payload): void {
  try {
    const cache = asCache(target);
    if (!account?.id) return;
    updateRecord(cache, "CalendarAccount", account);
    renewOrAdd(cache, "getCalendarAccounts", "CalendarAccount", account, "last");
  } catch (error) {
    logFailure("Error updating calendar account cache:", error);
  }
}

/** A synced calendar is renewed where the cached calendar list holds it. */
function updateCalendarCacheNow(target: CacheOrClient, calendar: Payload): void {
  try {
    const cache = asCache(target);
    if (!calendar?.id) return;
    updateRecord(cache, "Calendar", calendar);
    renewOrAdd(cache, "getCalendars", "Calendar", calendar, "last");
  } catch (error) {
    logFailure("Error updating calendar cache:", error);
  }
}

function updateMessageAICacheNow(target: CacheOrClient, aiMessage: Payload, chatId: string): void {
  try {
    const cache = asCache(target);
    if (!aiMessage || !chatId) return;
    const id = aiMessage.id !== undefined && aiMessage.id !== null ? String(aiMessage.id) : undefined;
    modifyLists(cache, "getAiMessages", (list, { args, readField, toReference }) => {
      if (!args || args.aiconversation !== chatId) return list;
      if (id && listHas(list, id, readField)) return list;
      const ref = writeRecord("MessageAI", aiMessage, toReference);
      if (!ref) return list;
      // First, but below the answer being streamed: a question saved late must not land above its own answer.
      const at = list.findIndex((item) => itemId(item, readField) !== AI_PREVIEW_ID);
      return at < 0 ? [...list, ref] : [...list.slice(0, at), ref, ...list.slice(at)];
    });
    if (aiMessage.createdAt) {
      let conversationRef: Reference | undefined;
      modifyLists(cache, "getAiConversations", (list, { readField }) => {
        conversationRef ??= list.find((item) => itemId(item, readField) === chatId && isReference(item));
        return list;
      });
      if (conversationRef) cache.modify({ id: conversationRef.__ref, fields: { lastMessage: () => aiMessage.createdAt } });
    }
  } catch (error) {
    logFailure("Error updating AI message cache:", error);
  }
}

/** A new or changed AI conversation: renewed in place when listed, else first in the conversation list. */
function updateAiConversationCacheNow(target: CacheOrClient, conversation: Payload): void {
  try {
    const cache = asCache(target);
    if (!conversation?.id) return;
    const id = String(conversation.id);
    modifyLists(cache, "getAiConversations", (list, { readField, toReference }) => {
      const ref = writeRecord("ConversationAi", conversation, toReference);
      if (!ref) return list;
      return listHas(list, id, readField) ? list : [ref, ...list];
    });
  } catch (error) {
    logFailure("Error updating AI conversation cache:", error);
  }
}

/** A conversation known to have no message yet gets an empty cached history, so it opens without a request. */
function startAiMessagesCacheNow(target: CacheOrClient, chatId: string): void {
  try {
    if (!chatId) return;
    asCache(target).writeQuery({ query: GET_AI_MESSAGES, variables: { aiconversation: chatId }, data: { getAiMessages: [] } });
  } catch (error) {
    logFailure("Error writing an empty AI message list:", error);
  }
}

// The answer being streamed shows as a message with the id 'preview' in its conversation's list. Each
// conversation has its own such record (see the cache's type policies), named by `previewOf`.
export { AI_PREVIEW_ID };

const previewKey = (cache: ApolloCache, chatId: string) => cache.identify({ __typename: "MessageAI", id: AI_PREVIEW_ID, previewOf: chatId });

function modifyAiMessages(cache: ApolloCache, chatId: string, modify: (list: readonly any[], ctx: { readField: ReadField; toReference: ToReference }) => readonly any[]): void {
  modifyLists(cache, "getAiMessages", (list, { args, ...ctx }) => (args?.aiconversation === chatId ? modify(list, ctx) : list));
}

function setAiPreviewCacheNow(target: CacheOrClient, chatId: string, body: string): void {
  try {
    if (!chatId) return;
    const preview = {
      __typename: "MessageAI", id: AI_PREVIEW_ID, previewOf: chatId, type: "ai", body, createdAt: new Date().toISOString(),
      spaceId: null, category: null, itemId: null, action: null,
    };
    modifyAiMessages(asCache(target), chatId, (list, { toReference }) => {
      const ref = toReference(preview, true);
      return ref ? [ref, ...list] : list;
    });
  } catch (error) {
    logFailure("Error setting the AI preview message:", error);
  }
}

function updateAiPreviewCacheNow(target: CacheOrClient, chatId: string, body: string): void {
  try {
    const cache = asCache(target);
    const id = previewKey(cache, chatId);
    if (id) cache.modify({ id, fields: { body: () => body } });
  } catch (error) {
    logFailure("Error updating the AI preview message:", error);
  }
}

function clearAiPreviewCacheNow(target: CacheOrClient, chatId: string): void {
  try {
    const cache = asCache(target);
    const key = previewKey(cache, chatId);
    modifyAiMessages(cache, chatId, (list) => {
      const kept = list.filter((m) => !(isReference(m) && m.__ref === key));
      return kept.length === list.length ? list : kept;
    });
    if (key) cache.evict({ id: key });
  } catch (error) {
    logFailure("Error clearing the AI preview message:", error);
  }
}

export type { ReadField };

// Each writer's several changes reach the watching screens as one broadcast.
const batched =
  <A extends unknown[]>(write: (target: CacheOrClient, ...rest: A) => void) =>
  (target: CacheOrClient, ...rest: A): void => {
    try {
      inBatch(asCache(target), () => write(target, ...rest));
    } catch (error) {
      logFailure("Error updating cache:", error);
    }
  };

const writeScoped = batched(writeScopedNow);
export const updateTaskCache = batched((target: CacheOrClient, task: Payload) => updateTasksCacheNow(target, [task]));
export const updateTasksCache = batched(updateTasksCacheNow);
export const updateTemplateCache = batched(updateTemplateCacheNow);
export const updateTemplateListCache = batched(updateTemplateListCacheNow);
export const updateEventCache = batched(updateEventCacheNow);
export const appendEventsPage = batched(appendEventsPageNow);
export const updateSpaceCache = batched(updateSpaceCacheNow);
export const updatePrivatCache = batched(updatePrivatCacheNow);
export const updateUserCache = batched(updateUserCacheNow);
export const updateMessageCache = batched(updateMessageCacheNow);
export const mergeMessagesPage = batched(mergeMessagesPageNow);
export const updateTeamCache = batched(updateTeamCacheNow);
export const updateLastViewedCache = batched(updateLastViewedCacheNow);
export const updateReactionCache = batched(updateReactionCacheNow);
export const updateVideocallCache = batched(updateVideocallCacheNow);
export const updateMeetingroomCache = batched(updateMeetingroomCacheNow);
export const updateInvitedCache = batched(updateInvitedCacheNow);
export const updateGithubInstallationCache = batched(updateGithubInstallationCacheNow);
export const updateMessageAICache = batched(updateMessageAICacheNow);
export const updateCalendarAccountCache = batched(updateCalendarAccountCacheNow);
export const updateCalendarCache = batched(updateCalendarCacheNow);
export const updateAiConversationCache = batched(updateAiConversationCacheNow);
export const startAiMessagesCache = batched(startAiMessagesCacheNow);
export const setAiPreviewCache = batched(setAiPreviewCacheNow);
export const updateAiPreviewCache = batched(updateAiPreviewCacheNow);
export const clearAiPreviewCache = batched(clearAiPreviewCacheNow);
export const updateTagCache = batched(updateTagCacheNow);
export const markNotificationsRead = batched(markNotificationsReadNow);
