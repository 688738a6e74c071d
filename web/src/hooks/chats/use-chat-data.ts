import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { GET_AI_CONVERSATIONS, GET_MEETINGROOMS, GET_TASKS_CHAT } from '../../js/graphql/lists';
import type { ChatItemType, ConversationAi, Meetingroom, Task } from '../../js/types';
import { usePrivatsData } from '../privats/use-privats-data';
import { useSpaceData } from '../spaces/use-space-data';
import { buildChatItems } from './chat-items';

/** Every conversation of the user as chat-list entries, newest message first, and the raw records behind them. */
export function useChatData(chatId?: string | null) {
  const { i18n } = useTranslation();
  const { privats, loading: loadingPrivats } = usePrivatsData();
  const { spaces, resolveProject, loading: loadingSpaces } = useSpaceData();
  const tasksQuery = useQuery(GET_TASKS_CHAT, { fetchPolicy: 'cache-first' });
  const aiQuery = useQuery(GET_AI_CONVERSATIONS, { fetchPolicy: 'cache-first' });
  const roomsQuery = useQuery(GET_MEETINGROOMS, { fetchPolicy: 'cache-first' });
  const tasks = (tasksQuery.data as { getTasksNew?: Task[] | null } | undefined)?.getTasksNew;
  const ai = (aiQuery.data as { getAiConversations?: ConversationAi[] | null } | undefined)?.getAiConversations;
  const rooms = (roomsQuery.data as { getMeetingrooms?: Meetingroom[] | null } | undefined)?.getMeetingrooms;
  const language = i18n.language;

  // Rebuilt only when a source list changes, so that consumers can memoise on the lists.
  const allChats = useMemo<ChatItemType[]>(
    () => buildChatItems({ privats, spaces, tasks, ai, rooms }, resolveProject),
    // The language names unnamed AI conversations.
    [privats, spaces, tasks, ai, rooms, resolveProject, language],
  );
  const allRawChats = useMemo(
    () => [...privats, ...(spaces ?? []), ...(tasks ?? []), ...(ai ?? []), ...(rooms ?? [])].filter(Boolean),
    [privats, spaces, tasks, ai, rooms],
  );
  const chat = chatId ? allChats.find((c) => c.id === chatId) : undefined;
  const loading = loadingPrivats || loadingSpaces || tasksQuery.loading || aiQuery.loading || roomsQuery.loading;

  return { chat, allChats, allRawChats, loading };
}
