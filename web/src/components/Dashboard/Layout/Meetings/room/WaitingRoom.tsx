import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { Button, cn, Icon, qvClose, qvVideo, type IconDrawing } from '../../../../../vestrel';
import type { Invited } from '../../../../../js/types';
import { useInvitationData } from '../hooks/use-invitations';

function Heading({ icon, tone, title, description }: { icon: IconDrawing; tone: 'red' | 'blue'; title: string; description: string }) {
  return (
    <>
      <span className={cn('flex h-12 w-12 items-center justify-center rounded-full', tone === 'red' ? 'bg-red/10' : 'bg-blue/10')}>
        <Icon icon={icon} size="xlarge" color={tone} />
      </span>
      <h2 className="text-lg font-semibold">{title}</h2>
      <p className="text-secondaryText">{description}</p>
    </>
  );
}

/** A guest waiting has no live updates: its request is read again this often. */
export const WAITING_POLL_MS = 5000;

/** A guest's request to join, until a participant accepts (the join follows, once) or rejects it. */
export function WaitingRoom({
  onJoinApproved,
  invitationId,
  meetingroomId,
}: {
  onJoinApproved: (invitation: Invited) => void;
  invitationId: string;
  meetingroomId: string;
}) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { invitedUsers } = useInvitationData({ meetingroomId, invitationId, pollInterval: WAITING_POLL_MS });
  const invitation = invitedUsers.find((i) => i.id === invitationId);
  const approved = useRef(false);

  useEffect(() => {
    if (invitation?.state !== 'accepted' || approved.current) return;
    approved.current = true;
    onJoinApproved(invitation);
  }, [invitation, onJoinApproved]);

  if (invitation?.state === 'rejected') {
    return (
      <div data-testid="waiting-room" data-state="rejected" className="flex flex-col items-center gap-2 text-center">
        <Heading icon={qvClose} tone="red" title={t('meeting_room.access_denied')} description={t('meeting_room.access_denied_desc')} />
        <p className="flex items-center gap-2 text-sm text-secondaryText">
          <span className="h-2 w-2 rounded-full bg-red" />
          {t('meeting_room.participant_declined')}
        </p>
        <p className="text-sm text-secondaryText">{t('meeting_room.want_collaborate')}</p>
        <Button variant="primary" onClick={() => void navigate('/signup/user')}>
          {t('meeting_room.sign_up')}
        </Button>
      </div>
    );
  }

  return (
    <div data-testid="waiting-room" data-state={invitation?.state ?? 'pending'} className="flex flex-col items-center gap-2 text-center">
      <Heading icon={qvVideo} tone="blue" title={t('meeting_room.access_requested')} description={t('meeting_room.waiting_approval')} />
      <p className="font-medium">
        {t('meeting_room.hi_guest')} {invitation?.name || t('meeting_room.guest')}
      </p>
      <p className="flex items-center gap-2 text-sm text-secondaryText">
        <span className="h-2 w-2 animate-pulse rounded-full bg-yellow" />
        {t('meeting_room.pending_approval')}
      </p>
      <p className="text-xs text-tertiaryText">{t('meeting_room.updates_automatically')}</p>
    </div>
  );
}
