import type { Channel } from '../../../../../hooks/users/use-user-settings';

/** The notification kinds a user can switch, by category, in the order shown. */
export const NOTIFICATION_CATEGORIES: ReadonlyArray<{ id: string; kinds: readonly string[] }> = [
  { id: 'files', kinds: ['file-create-story', 'file-create-file', 'file-edit-shared', 'file-edit-project', 'file-edit-edit'] },
  {
    id: 'tasks',
    kinds: [
      'task-create', 'task-join', 'task-leave', 'task-edit-cover', 'task-edit-name', 'task-edit-estimate', 'task-edit-deadline',
      'task-edit-state', 'task-edit-project', 'task-edit-description', 'task-edit-priority', 'task-edit-sprint', 'task-edit-tags', 'task-edit-files',
    ],
  },
  { id: 'docs', kinds: ['doc-create', 'doc-edit-shared', 'doc-edit-cover', 'doc-edit-edit', 'doc-edit-description', 'doc-edit-title'] },
  { id: 'spaces', kinds: ['space-create', 'space-join', 'space-leave', 'space-edit-name', 'space-edit-logo'] },
  { id: 'team', kinds: ['team-join', 'team-leave'] },
  {
    id: 'events',
    kinds: ['event-create-event', 'event-create-meeting', 'event-invite-invited', 'event-invite-accepted', 'event-invite-rejected', 'event-edit'],
  },
  { id: 'chat', kinds: ['direct-message'] },
  { id: 'videocalls', kinds: ['incoming-call', 'missed-call'] },
  {
    id: 'reminders',
    kinds: [
      'reminder-deadline-day-before', 'reminder-deadline-same-day', 'reminder-chat-unread', 'reminder-meeting-15min',
      'reminder-meeting-5min', 'reminder-meeting-now',
    ],
  },
];

/** The translation key of a kind's name (its description adds `_desc`). */
export const kindKey = (kind: string) => `notifications.options.${kind.replace(/-/g, '_')}`;

/** Which columns of a category can be changed: e-mail carries reminders only. */
export function usableColumn(channel: Channel, category: string, enabled: Record<Channel, boolean>): boolean {
  if (channel === 'email') return enabled.email && category === 'reminders';
  return enabled[channel];
}

/** A category's box from its kinds' states: ticked when all are on, half-ticked when some are. */
export function categoryState(states: readonly boolean[]): { checked: boolean; indeterminate: boolean } {
  const on = states.filter(Boolean).length;
  return { checked: on > 0 && on === states.length, indeterminate: on > 0 && on < states.length };
}
