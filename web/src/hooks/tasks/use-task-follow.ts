import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { gql, type TypedDocumentNode } from '@apollo/client';
import { useApolloClient, useFragment, useMutation } from '@apollo/client/react';
import { FOLLOW_TASK, UNFOLLOW_TASK } from '../../js/graphql/tasks';
import type { Task } from '../../js/types';
import { findTaskInCache, updateTaskCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { useCurrentUser } from '../users/use-current-user';

type Followed = { id: string; users?: { id: string }[] | null; followers?: { id: string }[] | null; project?: { id: string } | null };

/** What the follow switch watches of a cached task; it is never sent. */
export const TASK_FOLLOW_FIELDS: TypedDocumentNode<Followed> = gql`
  fragment TaskFollowFields on Task {
    id
    users {
      id
    }
    followers {
      id
    }
    project {
      id
    }
  }
`;

/** Following a task: assignees always follow it and cannot stop; anyone else can. */
export function useTaskFollow({ taskId }: { taskId?: string | null }) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { user } = useCurrentUser();
  const me = user?.id;
  const watched = useFragment({ fragment: TASK_FOLLOW_FIELDS, from: taskId ? { __typename: 'Task', id: taskId } : null });
  const task = taskId && watched.complete ? (watched.data as Followed) : undefined;

  const [follow, { loading: following }] = useMutation(FOLLOW_TASK);
  const [unfollow, { loading: unfollowing }] = useMutation(UNFOLLOW_TASK);

  const isSubscribed = !!me && !!task?.followers?.some((f) => f.id === me);
  const isAssignedUser = !!me && !!task?.users?.some((u) => u.id === me);

  const change = useCallback(
    (on: boolean) => {
      if (!taskId) return undefined;
      const cached = findTaskInCache(client, taskId);
      const others = (cached?.followers ?? []).filter((f: { id: string }) => f.id !== me);
      const withMe = on && me ? [...others, { __typename: 'User', id: me }] : others;
      const optimistic = cached ? { ...cached, followers: withMe } : undefined;
      const field = on ? 'followTask' : 'unfollowTask';
      return (on ? follow : unfollow)({
        variables: { task: taskId },
        optimisticResponse: optimistic ? (optimisticResponses[field]({ task: taskId }, optimistic) as never) : undefined,
        update: (cache, { data }) => {
          const answer = (data as Record<string, Task | null> | null | undefined)?.[field];
          if (answer) updateTaskCache(cache, answer);
        },
      }).catch(() => undefined);
    },
    [client, taskId, me, follow, unfollow],
  );

  const subscribeTask = useCallback(() => change(true), [change]);
  const unsubscribeTask = useCallback(() => change(false), [change]);

  const handleSubscribeToggle = useCallback(() => {
    if (!task || isAssignedUser) return;
    void (isSubscribed ? unsubscribeTask() : subscribeTask());
  }, [task, isAssignedUser, isSubscribed, subscribeTask, unsubscribeTask]);

  const handleSubscribeSwitch = useCallback(
    (enabled: boolean) => {
      if (!task || isAssignedUser) return;
      if (enabled && !isSubscribed) void subscribeTask();
      else if (!enabled && isSubscribed) void unsubscribeTask();
    },
    [task, isAssignedUser, isSubscribed, subscribeTask, unsubscribeTask],
  );

  const getTooltipText = useCallback(() => {
    if (isAssignedUser) return t('taskmanagement.assignedusers-cantunsubscribe');
    return isSubscribed ? t('taskmanagement.unsubscribetask-tooltip') : t('taskmanagement.subscribetask-tooltip');
  }, [isAssignedUser, isSubscribed, t]);

  const getSwitchLabel = useCallback(
    () => (isAssignedUser ? t('taskmanagement.subscribetask-autoenabled') : t('taskmanagement.subscribetask')),
    [isAssignedUser, t],
  );

  return {
    subscribeTask,
    unsubscribeTask,
    loading: following || unfollowing,
    isSubscribed,
    isAssignedUser,
    task,
    handleSubscribeToggle,
    handleSubscribeSwitch,
    getTooltipText,
    getSwitchLabel,
  };
}
