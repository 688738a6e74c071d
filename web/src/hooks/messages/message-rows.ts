import type { ChatItemType, Message } from '../../js/types';
import type { MessageWithPartialFile } from '../../components/stores/chat-state';
import { ACTIVITY_MESSAGE_TYPES, HIDDEN_MESSAGE_TYPES, mapChatType } from '../../utils/constants';
/** An optimistic row and its confirmed copy lie at most this far apart. */
export const TWIN_WINDOW_MS = 15_000;

type Row = Message | MessageWithPartialFile;

const timeOf = (m: Row) => {
  const t = m.createdAt ? Date.parse(m.createdAt) : NaN;
  return Number.isNaN(t) ? 0 : t;
};
const isTemp = (id: unknown) => typeof id === 'string' && id.startsWith('temp-');

/** What a conversation shows of its messages, newest first; thread replies are still among them. */
export function visibleMessages(messages: readonly Message[], activity: boolean): Message[] {
  const shown = messages
    .filter((m) => !!m && !HIDDEN_MESSAGE_TYPES.has(m.type ?? ''))
    .filter((m) => activity || !ACTIVITY_MESSAGE_TYPES.has(m.type ?? ''))
    .filter((m) => !m.deleted && !!m.author);
  // Each date is parsed once; the cache usually holds the list newest first already, and then no sort is needed.
  const times = shown.map(timeOf);
  if (times.every((t, i) => i === 0 || times[i - 1] >= t)) return shown;
  return shown
    .map((m, i) => ({ m, t: times[i] }))
    .sort((a, b) => b.t - a.t)
    .map(({ m }) => m);
}

/** The main list's rows, oldest first: this conversation's upload placeholders last, no thread replies, no optimistic twins. */
export function messageRows(all: readonly Message[], previews: readonly MessageWithPartialFile[], chat: ChatItemType | undefined): Row[] {
  const field = chat ? mapChatType[chat.type] : undefined;
  const shown = new Set(all.map((m) => m.id));
  const mine = previews.filter((p) => {
    if (!chat || !field || shown.has(p.id)) return false;
    const conv = (p as Record<string, unknown>)[field];
    const id = conv && typeof conv === 'object' ? (conv as { id?: string }).id : conv;
    return id === chat.id;
  });
  const rows: Row[] = [...mine, ...all].filter((m) => !m.parent && !m.parentId);
  const confirmed = rows.filter((m) => !isTemp(m.id));
  const deduped = rows.some((m) => isTemp(m.id))
    ? rows.filter(
        (m) =>
          !isTemp(m.id) ||
          !confirmed.some(
            (other) =>
              other.author?.id === m.author?.id && other.body === m.body && Math.abs(timeOf(other) - timeOf(m)) < TWIN_WINDOW_MS,
          ),
      )
    : rows;
  return deduped.reverse();
}

/** The paging cursor: the oldest message the list holds that the server knows. */
export function oldestMessageId(messages: readonly Message[] | null | undefined): string | undefined {
  let oldest: Message | undefined;
  for (const m of messages ?? []) {
    if (!m?.id || isTemp(m.id)) continue;
    if (!oldest || timeOf(m) < timeOf(oldest)) oldest = m;
  }
  return oldest?.id;
}
