import type { EventType, Notification } from '../../../../js/types';
import { openMeetingRoom } from '../../../../hooks/events/event-links';
import { replyLists } from '../../../../hooks/events/event-people';

type Translate = (key: string) => string;

export interface NotificationActions {
  pathname: string;
  navigate: (to: string) => void;
  setChat: (chatId?: string) => void;
  setGallery: (fileId?: string) => void;
  setModal: (type?: string | null, value?: unknown) => void;
  /** Says that the thing is gone: `title` then `text`. */
  gone: (title: string, text: string) => void;
  t: Translate;
}

// Types come as "task…", "EventCreated" and the like: the start is compared without regard to case.
const prefix = (type: string | null | undefined, ...names: string[]) => names.some((name) => (type ?? '').toLowerCase().startsWith(name));

/** The address of a document: in its folder when it has one. */
export const docAddress = (space: string, doc: { id: string; folder?: { id?: string | null } | null }) =>
  `/${space}/docs/${doc.folder?.id ? `${doc.folder.id}/d/` : 'd/'}${doc.id}`;

/** Opens what a notification is about, by the start of its type; says so when that thing is gone. */
export function openNotification(n: Notification, a: NotificationActions): void {
  const { t } = a;
  const removed = (title: string) => a.gone(t(title), t('toasts.was_removed'));
  if (prefix(n.type, 'mentions', 'reaction')) {
    const chat = n.task?.id ?? n.project?.id ?? n.privat?.id ?? n.meetingroom?.id;
    if (!chat) a.gone(t('toasts.this_user'), t('toasts.is_no_longer_available'));
    else if (a.pathname.includes('/chats')) a.navigate(`/chats/${chat}`);
    else a.setChat(chat);
  } else if (prefix(n.type, 'file', 'recording')) {
    if (n.file?.id) a.setGallery(n.file.id);
    else removed('toasts.this_file');
  } else if (prefix(n.type, 'task')) {
    if (n.task?.id) a.setModal('task', { id: n.task.id });
    else removed('toasts.this_task');
  } else if (prefix(n.type, 'doc', 'report')) {
    if (n.doc?.id && n.project?.id) a.navigate(docAddress(n.project.id, n.doc));
    else removed(prefix(n.type, 'report') ? 'toasts.this_report' : 'toasts.this_document');
  } else if (prefix(n.type, 'space')) {
    if (n.project?.id) a.navigate(`/${n.project.id}`);
    else removed('toasts.this_project');
  } else if (prefix(n.type, 'event')) {
    if (n.meetingroom?.id) openMeetingRoom(n.meetingroom.id);
    else if (n.event) a.setModal('event', n.event);
    else removed('toasts.this_meetingroom');
  }
}

/** Whether the user may still answer the notification's event. */
export const canAnswer = (n: Notification, userId: string | undefined): boolean =>
  !!userId && prefix(n.type, 'event') && !!n.event?.id && (n.event.usersInvited ?? []).some((u) => u?.id === userId);

/**
 * The lists to send when the user answers: the user's own move only, from the freshest copy of the event (the
 * server merges it into the stored lists, so others' answers stay as they are).
 */
export function answerVariables(event: EventType, userId: string, accept: boolean) {
  return { id: event.id, ...replyLists(event, userId, accept) };
}
