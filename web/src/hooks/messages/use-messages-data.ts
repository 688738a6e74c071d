import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { GET_AI_MESSAGES } from '../../js/graphql/lists';
import { GET_MESSAGES } from '../../js/graphql/messages';
import type { ChatItemType, Message, MessageAI, User } from '../../js/types';
import type { MessageWithPartialFile } from '../../components/stores/chat-state';
import { mergeMessagesPage } from '../../utils/cache-update';
import { ITEMS_PER_PAGE, mapChatType } from '../../utils/constants';
import { getCookie } from '../../utils/cookies';
import { useCurrentUser } from '../users/use-current-user';
import { useUsers } from '../users/use-users';
import { ASSISTANT_LOGO } from '../chats/chat-items';
import { messageRows, oldestMessageId, visibleMessages } from './message-rows';

/** The author of the assistant's answers in AI conversations. */
export const AI_AUTHOR: User = { id: 'ai', firstname: 'Tessarune AI', lastname: '', profileImg: ASSISTANT_LOGO };

const NO_PREVIEWS: MessageWithPartialFile[] = [];
type Rec = Record<string, any>;

/** The object built from `record` with `by`, reused while neither changed (the cache gives a new record on any change). */
function memoPer<T>(memo: WeakMap<object, { by: unknown; out: T }>, record: object, by: unknown, build: () => T): T {
  const held = memo.get(record);
  if (held && held.by === by) return held.out;
  const out = build();
  memo.set(record, { by, out });
  return out;
}

export interface UseMessagesDataOptions {
  chat?: ChatItemType;
  /** Show activity messages. */
  activity?: boolean;
  skip?: boolean;
  previewMessages?: MessageWithPartialFile[];
}

/**
 * A conversation's messages: the newest page at once, older pages on demand by a cursor (the oldest message held),
 * each message's people resolved to the member records, and the rows of the main list.
 */
export function useMessagesData({ chat, activity = false, skip = false, previewMessages = NO_PREVIEWS }: UseMessagesDataOptions) {
  const client = useApolloClient();
  const { user } = useCurrentUser();
  const { resolveUser } = useUsers();
  const isAi = chat?.type === 'ai';
  const key = chat ? `${chat.type}:${chat.id}` : '';
  const variables = useMemo(() => (chat && !isAi ? { [mapChatType[chat.type]]: chat.id } : undefined), [chat?.type, chat?.id, isAi]);
  const signedIn = getCookie('user') !== null;

  const messagesQuery = useQuery(GET_MESSAGES, {
    variables,
    fetchPolicy: 'cache-first',
    skip: !variables || skip || !signedIn,
  });
  const aiQuery = useQuery(GET_AI_MESSAGES, {
    variables: { aiconversation: chat?.id ?? '' },
    fetchPolicy: 'cache-first',
    skip: !chat || !isAi || skip,
  });

  // Paging state, started anew with every conversation.
  const [paging, setPaging] = useState({ key, hasMore: !isAi, isFetchingMore: false, firstSeen: false });
  const state = paging.key === key ? paging : { key, hasMore: !isAi, isFetchingMore: false, firstSeen: false };
  if (state !== paging) setPaging(state);
  const shownKey = useRef(key);
  shownKey.current = key;
  const running = useRef(false);

  const raw = (messagesQuery.data as { getMessages?: Message[] | null } | undefined)?.getMessages;
  const rawAi = (aiQuery.data as { getAiMessages?: MessageAI[] | null } | undefined)?.getAiMessages;
  const latestRaw = useRef(raw);
  latestRaw.current = raw;

  // Only the first answer for a conversation decides whether older pages may exist.
  useEffect(() => {
    if (isAi || !raw || paging.key !== key || paging.firstSeen) return;
    setPaging((p) => (p.key === key ? { ...p, firstSeen: true, hasMore: raw.length >= ITEMS_PER_PAGE } : p));
  }, [raw, key, isAi, paging.key, paging.firstSeen]);

  // Each mapped message is kept per cached record (and what it was mapped with), so a page load or an edit rebuilds
  // only the records that changed and the memoised rows of the others skip.
  const [aiMemo] = useState(() => new WeakMap<object, { by: unknown; out: Message }>());
  const aiMapped = useMemo(
    () =>
      (rawAi ?? []).filter(Boolean).map((m) =>
        memoPer(aiMemo, m, user, () => ({ ...(m as Rec), author: m.type === 'user' ? (user ?? undefined) : AI_AUTHOR }) as Message),
      ),
    [rawAi, user],
  );
  const source = isAi ? aiMapped : raw;

  const [resolvedMemo] = useState(() => new WeakMap<object, { by: unknown; out: Message }>());
  const resolved = useMemo(
    () =>
      (source ?? []).filter(Boolean).map((m) =>
        memoPer(resolvedMemo, m, resolveUser, (): Message => {
          const author = m.author ? (resolveUser(m.author) ?? m.author) : m.author;
          const reactions = m.reactions?.map((r) => (r?.user ? { ...r, user: resolveUser(r.user) ?? r.user } : r));
          const parent = m.parent?.author ? { ...m.parent, author: resolveUser(m.parent.author) ?? m.parent.author } : m.parent;
          return { ...m, author, reactions, parent };
        }),
      ),
    [source, resolveUser],
  );

  const allMessages = useMemo(() => visibleMessages(resolved, activity), [resolved, activity]);
  const normalizedMessages = useMemo(() => messageRows(allMessages, previewMessages, chat), [allMessages, previewMessages, chat]);

  const fetchMoreMessages = useCallback(async (): Promise<boolean> => {
    if (running.current || !chat || isAi || !variables) return false;
    running.current = true;
    const startedFor = key;
    setPaging((p) => (p.key === startedFor ? { ...p, isFetchingMore: true } : p));
    try {
      // The list as the cache holds it now, deletions of a moment ago included.
      const held = client.readQuery<{ getMessages?: Message[] | null }>({ query: GET_MESSAGES, variables })?.getMessages;
      const before = oldestMessageId(held ?? latestRaw.current);
      const { data } = await client.query({ query: GET_MESSAGES, variables: { ...variables, before }, fetchPolicy: 'no-cache' });
      // An answer for a conversation no longer shown is dropped.
      if (shownKey.current !== startedFor) return false;
      const page = ((data as { getMessages?: Message[] | null } | undefined)?.getMessages ?? []).filter(Boolean);
      if (page.length) mergeMessagesPage(client, variables, page);
      setPaging((p) => (p.key === startedFor ? { ...p, hasMore: page.length === ITEMS_PER_PAGE } : p));
      return page.length > 0;
    } catch (error) {
      console.error('Loading older messages failed:', error);
      setPaging((p) => (p.key === startedFor ? { ...p, hasMore: false } : p));
      return false;
    } finally {
      running.current = false;
      setPaging((p) => (p.key === startedFor ? { ...p, isFetchingMore: false } : p));
    }
  }, [client, chat, isAi, variables, key]);

  return {
    allMessages,
    normalizedMessages,
    hasMore: isAi ? false : state.hasMore,
    isFetchingMore: state.isFetchingMore,
    loading: messagesQuery.loading || aiQuery.loading,
    fetchMoreMessages,
    refetch: messagesQuery.refetch,
  };
}
