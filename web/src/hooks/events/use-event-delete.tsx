import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation } from '@apollo/client/react';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { DEL_EVENT } from '../../js/graphql/events';
import type { EventType } from '../../js/types';
import { removeEventFromCache } from '../../utils/cache-update';
import { readUserCookie } from '../../utils/cookies';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { disintegrateItems, Icon, openDialog, qvBiCalendar } from '../../vestrel';
import { leaveLists } from './event-people';
import { useEventUpdate } from './use-event-update';

/** Deleting an event: its author deletes it for everyone, anyone else only leaves it. */
export function useEventDelete() {
  const { t } = useTranslation();
  const { ediEvent } = useEventUpdate();
  const [mutate, { loading }] = useMutation(DEL_EVENT);

  const delEvent = useCallback(
    async (id: string) => {
      const result = await mutate({
        variables: { id },
        optimisticResponse: { delEvent: { __typename: 'Event', id } } as { delEvent: { id: string } },
        update: (cache, { data }) => {
          if (!data?.delEvent?.id) return;
          removeEventFromCache(cache, data.delEvent.id);
          useDashboardStore.getState().setModal();
        },
      });
      if (result.data?.delEvent) track(EventNames.EVENT_DELETED, { eventId: id });
      return result;
    },
    [mutate],
  );

  const handleDelete = useCallback(
    (event: Pick<EventType, 'id' | 'title' | 'author' | 'usersInvited' | 'usersAccepted' | 'usersRejected'>) => {
      const remove = async () => {
        // The event's rows crumble first.
        await disintegrateItems([event.id]);
        const me = readUserCookie()?.id;
        try {
          if (event.author?.id === me) await delEvent(event.id);
          else if (me) {
            useDashboardStore.getState().setModal();
            await ediEvent({ id: event.id, ...leaveLists(event, me) });
          }
        } catch (error) {
          // The data layer has shown why.
          console.error('Deleting the event failed:', error);
        }
      };
      openDialog({
        theme: 'light',
        imageHeader: <Icon icon={qvBiCalendar} size="small" />,
        title: event.title ?? '',
        body: t('messages.sure-remove-event'),
        primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void remove() },
        secondaryButton: { text: t('general.cancel') },
      });
    },
    [delEvent, ediEvent, t],
  );

  return { delEvent, handleDelete, loading };
}
