import type { ApolloCache } from "@apollo/client";
import { isReference } from "@apollo/client";
import { type CacheOrClient, asCache, dropFromLists, evictAndCollect, itemId, logFailure, modifyLists, relationId } from "./shared";

/** Drops the item from every stored variant of `listField`; evicts its record when a type name is given. */
export function removeItemFromCache(target: CacheOrClient, itemIdValue: string, listField: string, typename?: string): void {
  removeMultipleItemsFromCache(target, [itemIdValue], listField, typename);
}

export function removeMultipleItemsFromCache(target: CacheOrClient, ids: readonly (string | number)[], listField: string, typename?: string): void {
  try {
    if (!ids?.length) return;
    const cache = asCache(target);
    const wanted = new Set(ids.map(String));
    dropFromLists(cache, listField, wanted);
    evictAndCollect(cache, typename, wanted);
  } catch (error) {
    logFailure("Error removing items from cache:", error);
  }
}

const remover = (field: string, typename: string) => (cache: CacheOrClient, id: string) => removeItemFromCache(cache, id, field, typename);
const multiRemover = (field: string, typename: string) => (cache: CacheOrClient, ids: readonly (string | number)[]) =>
  removeMultipleItemsFromCache(cache, ids, field, typename);

export const removeFileFromCache = remover("getFiles", "File");
export const removeMultipleFilesFromCache = multiRemover("getFiles", "File");
export const removeMessageFromCache = remover("getMessages", "Message");
export const removeMultipleMessagesFromCache = multiRemover("getMessages", "Message");
export const removeNotificationFromCache = remover("getNotifications", "Notification");
export const removeDocFromCache = remover("getWalls", "Wall");
export const removeEventFromCache = remover("getEvents", "Event");
export const removeCalendarAccountFromCache = remover("getCalendarAccounts", "CalendarAccount");
export const removeAiMessageFromCache = remover("getAiMessages", "MessageAI");
export const removeAiConversationFromCache = remover("getAiConversations", "ConversationAi");
export const removeFolderFromCache = remover("getFolders", "Folder");
export const removeProjectFromCache = remover("getProjects", "Project");
export const removeTagFromCache = remover("getTags", "Tag");
export const removeTemplateFromCache = remover("getTemplates", "Template");
export const removeStateFromCache = remover("getStatesProject", "StateProject");
export const removeTaskFromCache = remover("getTasksNew", "Task");
export const removeDeletedItemFromCache = remover("getDeletedItems", "DeletedItem");
export const removeMultipleTasksFromCache = multiRemover("getTasksNew", "Task");

/** Takes a task and its subtasks out of every board list; only the task's own record is evicted. */
export function removeTaskWithSubtasksFromCache(target: CacheOrClient, taskId: string): void {
  try {
    const cache = asCache(target);
    modifyLists(cache, "getTasksNew", (list, { readField }) => {
      const kept = list.filter((item) => {
        if (itemId(item, readField) === taskId) return false;
        return relationId(readField("parentTask", item), readField) !== taskId;
      });
      return kept.length === list.length ? list : kept;
    });
    evictAndCollect(cache, "Task", [taskId]);
  } catch (error) {
    logFailure("Error removing task with subtasks from cache:", error);
  }
}

/** Drops a task's calendar items; nothing is evicted. */
export function removeTaskEventFromCache(target: CacheOrClient, taskId: string): void {
  try {
    const cache = asCache(target);
    modifyLists(cache, "getEventsTasks", (list, { readField }) => {
      const kept = list.filter((item) => readField("location", item) !== taskId);
      return kept.length === list.length ? list : kept;
    });
  } catch (error) {
    logFailure("Error removing task event from cache:", error);
  }
}

export function removeReactionCache(target: CacheOrClient, reactionId: string): void {
  try {
    if (!reactionId) {
      logFailure("removeReactionCache: no reaction id");
      return;
    }
    const cache: ApolloCache = asCache(target);
    const key = cache.identify({ __typename: "Reaction", id: reactionId });
    if (key) cache.evict({ id: key });
    const messages = new Set<string>();
    modifyLists(cache, "getMessages", (list) => {
      for (const item of list) if (isReference(item)) messages.add(item.__ref);
      return list;
    });
    for (const id of messages) {
      cache.modify({
        id,
        fields: {
          reactions: (existing: any, { readField }: any) => {
            if (!Array.isArray(existing)) return existing;
            const kept = existing.filter((r) => itemId(r, readField) !== reactionId && !(isReference(r) && r.__ref === key));
            return kept.length === existing.length ? existing : kept;
          },
        },
      });
    }
    cache.gc();
  } catch (error) {
    logFailure("Error removing reaction from cache:", error);
  }
}
