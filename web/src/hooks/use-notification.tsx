import { useCallback, useMemo } from 'react';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient, useMutation, useQuery } from '@apollo/client/react';
import { GET_NOTIFICATIONS } from '../js/graphql/lists';
import { GET_PROJECTS } from '../js/graphql/spaces';
import { MARK_NOTIFICATION, READ_NOTIFICATION, SUB_NOTIFICATION } from '../js/graphql/notifications';
import type { Notification, Project } from '../js/types';
import { sound } from '../js/sounds';
import { dispatchToast, Icon, qvMuLogo } from '../vestrel';
import { getCookie, readUserCookie } from '../utils/cookies';
import { markNotificationsRead, updateNotificationCache } from '../utils/cache-update';
import { resolveMessage } from './subscriptions/message-toast';
import { recountNow, requestNotificationRecount } from './subscriptions/unread-recount';
import { useLive } from './subscriptions/use-subscriptions';
import { useUsers } from './users/use-users';

export const NOTIFICATIONS_PAGE = 20;

type Payload = Record<string, any>;

/** A pushed notification: a toast always; into the list, with a sound and a recount, unless the user caused it. */
export function handlePushedNotification(client: ApolloClient, payload: Payload | null | undefined, currentUserId: string | undefined): void {
  if (!payload?.id) return;
  const notification = resolveMessage(client, payload);
  const author = notification.author ?? {};
  dispatchToast({
    variant: 'info',
    icon: <Icon icon={qvMuLogo} size="medium" />,
    title: `${author.firstname ?? ''} ${author.lastname ?? ''}`.trim(),
    description: notification.description ?? '',
  });
  if (currentUserId && author.id === currentUserId) return;
  sound('notification');
  updateNotificationCache(client, payload);
  requestNotificationRecount(client);
}

/** The user's notifications, newest first page by page, kept current from the server's pushes while mounted. */
export function useNotifications() {
  const client = useApolloClient();
  const { data, loading, error, fetchMore: fetchPage } = useQuery(GET_NOTIFICATIONS, { variables: { first: NOTIFICATIONS_PAGE } });
  const { resolveUser } = useUsers({ fetchPolicy: 'cache-only' });
  const { data: spacesData } = useQuery(GET_PROJECTS, { fetchPolicy: 'cache-only' });
  const [readMutation] = useMutation(READ_NOTIFICATION);
  const [markMutation] = useMutation(MARK_NOTIFICATION);

  // It sounds: handled as it arrives.
  useLive(SUB_NOTIFICATION, getCookie('user') !== null, (c, payload) => handlePushedNotification(c, payload, readUserCookie()?.id), undefined, false);

  const list = (data as { getNotifications?: (Notification | null)[] | null } | undefined)?.getNotifications;
  const spaces = (spacesData as { getProjects?: (Project | null)[] | null } | undefined)?.getProjects;
  const notifications = useMemo(() => {
    const byId = new Map((spaces ?? []).flatMap((p) => (p ? [[p.id, p] as const] : [])));
    return (list ?? []).flatMap((n) => {
      if (!n) return [];
      const author = n.author ? { ...n.author, ...(resolveUser(n.author) ?? {}) } : n.author;
      const space = n.project?.id ? byId.get(n.project.id) : undefined;
      return [{ ...n, author, project: space ? { ...n.project, ...space } : n.project } as Notification];
    });
  }, [list, spaces, resolveUser]);

  /** The next page after the `after` notifications loaded; resolves to its length (0: the end). */
  const fetchMore = useCallback(
    async (after: number) => {
      const result = await fetchPage({ variables: { first: NOTIFICATIONS_PAGE, after } });
      return (result.data as { getNotifications?: unknown[] | null } | undefined)?.getNotifications?.length ?? 0;
    },
    [fetchPage],
  );

  const readNotifications = useCallback(() => {
    const done = readMutation({
      update: (cache, { data: answer }) => {
        if (answer?.readNotifications) markNotificationsRead(cache);
      },
    }).then(
      () => requestNotificationRecount(client),
      (e: unknown) => console.error('Marking the notifications read failed:', e),
    );
    // The server has not answered yet: this recount still sees the old marks; the one above brings it up to date.
    setTimeout(() => recountNow(client), 0);
    return done;
  }, [client, readMutation]);

  const markNotification = useCallback(
    (notification: string) =>
      markMutation({
        variables: { notification },
        update: (cache, { data: answer }) => {
          if (answer?.markNotification) updateNotificationCache(cache, answer.markNotification);
        },
      }).catch((e: unknown) => console.error('Marking the notification failed:', e)),
    [markMutation],
  );

  return { loading, error, notifications, fetchMore, readNotifications, markNotification };
}
