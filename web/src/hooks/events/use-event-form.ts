import { useCallback, useState } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { GET_EVENT } from '../../js/graphql/events';
import type { EventType, User } from '../../js/types';
import { readUserCookie } from '../../utils/cookies';
import { calculateStartEndDates } from '../../utils/helpers/date-utils';
import { generateCuid } from '../../utils/optimistic';
import { dispatchToast } from '../../vestrel';
import { idsOf } from './event-people';
import { useEventCreate } from './use-event-create';
import { useEventDataUnique } from './use-event-data-unique';
import { useEventUpdate } from './use-event-update';

/** A guest: a member, or an e-mail address of someone outside the team. */
export type Guest = User | string;

export interface EventForm {
  title: string;
  date: Date;
  /** [start, end] as "HH:MM"; an end before the start is on the next day. */
  time: readonly [string, string];
  guests: readonly Guest[];
  type: string;
  recurring: string;
  description: string;
  /** The meeting room, or null for none. */
  meeting: string | null;
}

const memberIds = (guests: readonly Guest[]) => guests.flatMap((g) => (typeof g === 'string' ? [] : [g.id]));
const addresses = (guests: readonly Guest[]) => guests.filter((g): g is string => typeof g === 'string');

/**
 * The lists an existing event is saved with: the user's answer (`accept` true or false) and the guests as the form
 * holds them. Members who answered keep their answer while they remain guests; the others are invited.
 */
export function submittedLists(event: Pick<EventType, 'usersAccepted' | 'usersRejected'>, guests: readonly Guest[], userId: string, accept: boolean) {
  const members = memberIds(guests);
  const stays = (id: string) => members.includes(id);
  const accepted = idsOf(event.usersAccepted).filter((id) => stays(id) && !(id === userId && !accept));
  const rejected = idsOf(event.usersRejected).filter((id) => stays(id) && !(id === userId && accept));
  if (accept && !accepted.includes(userId)) accepted.push(userId);
  if (!accept && !rejected.includes(userId)) rejected.push(userId);
  const invited = members.filter((id) => id !== userId && !accepted.includes(id) && !rejected.includes(id));
  return { invited, accepted, rejected };
}

/**
 * The event's members in the order the guest list shows them (accepted, invited, declined), then the form's other
 * guests: a form filled in before its event was known holds only those the user added.
 */
export function withEventGuests(guests: readonly Guest[], event: Pick<EventType, 'usersAccepted' | 'usersInvited' | 'usersRejected'>): Guest[] {
  const seen = new Set(memberIds(guests));
  const own = [...(event.usersAccepted ?? []), ...(event.usersInvited ?? []), ...(event.usersRejected ?? [])].filter(
    (u): u is User => !!u?.id && !seen.has(u.id) && !!seen.add(u.id),
  );
  return [...own, ...guests];
}

/**
 * Saves the dialog: a new event, or the user's answer and changes to an existing one. Resolves true once the server
 * took it, false when it refused or when the event could not be known (the dialog then keeps the user's input). A
 * save made before the event's query has answered (or after it failed) asks for the event first: the answer and the
 * guests are saved against the event's own lists, never dropped; when the event cannot be known, a form with people
 * is kept here (saying so), and one without goes to that event with its details only.
 */
export function useEventForm({ eventId }: { eventId?: string | null }) {
  const { event } = useEventDataUnique({ eventId });
  const client = useApolloClient();
  const { t } = useTranslation();
  const { setEvent } = useEventCreate();
  const { ediEvent } = useEventUpdate();
  const [loading, setLoading] = useState(false);

  const handleSubmit = useCallback(
    async (response: boolean, form: EventForm): Promise<boolean> => {
      const me = readUserCookie()?.id;
      const { startDate, endDate } = calculateStartEndDates({ newDate: form.date, newTime: form.time, recurring: form.recurring });
      const details = {
        title: form.title.trim(),
        description: form.description,
        startDate: startDate.toISOString(),
        endDate: endDate.toISOString(),
        type: form.type,
        recurring: form.recurring,
        meeting: form.meeting,
      };
      setLoading(true);
      try {
        let known: Pick<EventType, 'id' | 'usersAccepted' | 'usersInvited' | 'usersRejected'> | undefined = event;
        let guests = form.guests;
        if (!known && eventId) {
          const { data } = await client
            .query<{ getEvent?: EventType | null }>({ query: GET_EVENT, variables: { id: eventId }, fetchPolicy: 'network-only', context: { silentError: true } })
            .catch(() => ({ data: undefined }));
          known = data?.getEvent ?? undefined;
          if (!known && !form.guests.length) {
            // The form holds no people to weigh against the event's lists: its details go to that event, whose
            // people stay as the server has them, so nothing is dropped.
            await ediEvent({ id: eventId, ...details });
            return true;
          }
          if (!known || !me) {
            dispatchToast({ variant: 'error', title: t('events.not-loaded') });
            return false;
          }
          guests = withEventGuests(form.guests, known);
        }
        if (known && me) {
          await ediEvent({ id: known.id, ...details, guests: addresses(guests), ...submittedLists(known, guests, me, response) });
        } else {
          await setEvent({ id: generateCuid(), ...details, guests: addresses(form.guests), invited: memberIds(form.guests) });
        }
        return true;
      } catch (error) {
        // The data layer has shown why; the dialog stays as it is.
        console.error('Saving the event failed:', error);
        return false;
      } finally {
        setLoading(false);
      }
    },
    [event, eventId, client, t, ediEvent, setEvent],
  );

  return { handleSubmit, loading };
}
