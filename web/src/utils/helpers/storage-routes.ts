import { fileHost } from './file-url';
import { THUMBNAIL_SUFFIX } from './file-preview';

// Storage routes: the object keys under which uploads lie in the file store. The client builds them, the API signs
// them, and a file record keeps its route as `location`.

/** Conversation kinds of a chat upload and the folder of each under the team. */
export const CHAT_ROUTE_FOLDERS = {
  private: 'privates',
  space: 'projects',
  task: 'tasks',
  meetingroom: 'meetingrooms',
} as const;
export type ChatRouteKind = keyof typeof CHAT_ROUTE_FOLDERS;

const BAD_PART = /[/\\]|^\.{1,2}$/;

/** The parts joined with slashes; null when a part is missing or could step out of its place. */
export function joinRoute(...parts: (string | null | undefined)[]): string | null {
  if (parts.some((p) => !p || BAD_PART.test(p))) return null;
  return parts.join('/');
}

export const storageRoutes = {
  /** Files page, global uploader, drops on the files page, stories recorded into files; files attached to a task. */
  files: (teamId?: string | null, spaceId?: string | null, code?: string | null) => joinRoute(teamId, spaceId, 'files', code),
  /** An image from an AI answer saved to the files. */
  aiFile: (teamId?: string | null, code?: string | null) => joinRoute(teamId, 'ai-files', code),
  /** A file sent in a chat. */
  chatFile: (teamId: string | null | undefined, kind: ChatRouteKind, chatId?: string | null, code?: string | null) =>
    joinRoute(teamId, CHAT_ROUTE_FOLDERS[kind], chatId, code),
  /** A media block of the chat composer (not registered as a file). */
  chatMedia: (teamId?: string | null, chatId?: string | null, code?: string | null) => joinRoute(teamId, 'chats', chatId, code),
  /** A media block of a doc or task body (not registered): the room, or `temp` before there is one. */
  docMedia: (teamId?: string | null, spaceId?: string | null, roomId?: string | null, code?: string | null) =>
    joinRoute(teamId, 'docs', spaceId, roomId || 'temp', code),
  /** The thumbnail of an upload lies beside it. */
  thumbnail: (route: string) => route + THUMBNAIL_SUFFIX,
};

/** The address of a stored route: the file host followed by the route. */
export function fileUrl(route: string): string {
  return `${fileHost()}${route}`;
}
