import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { TFunction } from 'i18next';
import { useApolloClient } from '@apollo/client/react';
import { Button, showToast } from '../../../../../vestrel';
import { sound } from '../../../../../js/sounds';
import type { Invited } from '../../../../../js/types';
import { updateInvitedCache } from '../../../../../utils/cache-update';
import { useInvitationActions, useInvitationData, useInvitationSubscription } from '../hooks/use-invitations';

const MINUTE = 60_000;

/** How long ago a request was made: "just now", then whole minutes, hours and days. */
export function timeSince(createdAt: string | null | undefined, now: number, t: TFunction): string {
  const elapsed = createdAt ? now - Date.parse(createdAt) : 0;
  if (!(elapsed >= MINUTE)) return t('meeting_room.just_now');
  if (elapsed < 60 * MINUTE) return t('meeting_room.minutes_ago', { count: Math.floor(elapsed / MINUTE) });
  if (elapsed < 24 * 60 * MINUTE) return t('meeting_room.hours_ago', { count: Math.floor(elapsed / (60 * MINUTE)) });
  return t('meeting_room.days_ago', { count: Math.floor(elapsed / (24 * 60 * MINUTE)) });
}

/** Guests asking to join, one card each, for the participants to accept or reject. */
export function InvitationNotifications({ meetingroomId }: { meetingroomId: string }) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { pendingUsers } = useInvitationData({ meetingroomId });
  const { acceptInvitation, rejectInvitation, loading } = useInvitationActions({ meetingroomId });
  // Answered here: never shown again in this room, even while still pending on the server.
  const [dismissed, setDismissed] = useState<ReadonlySet<string>>(new Set());
  const [now, setNow] = useState(() => Date.now());

  useInvitationSubscription({
    meetingroomId,
    onInvitationUpdate: (invitation) => {
      updateInvitedCache(client, meetingroomId, invitation);
      if (invitation.state === 'pending' && !dismissed.has(invitation.id)) sound('notification');
    },
  });

  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 30_000);
    return () => clearInterval(timer);
  }, []);

  const answer = async (invitation: Invited, state: 'accepted' | 'rejected') => {
    setDismissed((d) => new Set(d).add(invitation.id));
    try {
      await (state === 'accepted' ? acceptInvitation : rejectInvitation)(invitation.id);
      showToast({
        variant: 'success',
        title: t(`meeting_room.guest_${state}`),
        description: t(`meeting_room.guest_${state}_desc`, { name: invitation.name ?? '' }),
      });
    } catch {
      showToast({ variant: 'error', title: t('meeting_room.answer_failed_title'), description: t('meeting_room.answer_failed') });
    }
  };

  const cards = pendingUsers.filter((invitation) => !dismissed.has(invitation.id));
  if (!cards.length) return null;
  return (
    <div className="absolute bottom-4 left-4 z-overlay flex w-72 flex-col gap-2">
      {cards.map((invitation) => (
        <div key={invitation.id} data-testid="guest-request" className="rounded-lg border border-primaryBorder bg-primary p-3 text-primaryText shadow-popup">
          <p className="truncate font-semibold">{invitation.name}</p>
          <p className="text-sm text-secondaryText">{t('meeting_room.wants_to_join', { since: timeSince(invitation.createdAt, now, t) })}</p>
          <div className="mt-2 flex justify-end gap-2">
            <Button variant="secondary" size="small" disabled={loading} onClick={() => void answer(invitation, 'rejected')}>
              {t('meeting_room.reject')}
            </Button>
            <Button variant="primary" size="small" disabled={loading} onClick={() => void answer(invitation, 'accepted')}>
              {t('meeting_room.accept')}
            </Button>
          </div>
        </div>
      ))}
    </div>
  );
}
