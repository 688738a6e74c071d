import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import { Avatar, Button, ButtonIcon, Icon, qvClose } from '../../../../../vestrel';
import { sound, stop as stopRingtone } from '../../../../../js/sounds';
import { removeItemFromCache } from '../../../../../utils/cache-update';
import { readUserCookie } from '../../../../../utils/cookies';
import { formatUserNames } from '../../../../../utils/helpers/format-user-names';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { useMeeting, type ResolvedVideocall } from '../hooks/use-meeting-data';
import { useStartCall } from './use-start-call';

/** How long an incoming call rings. */
export const RING_MS = 5000;
/** Avatars shown before the count of the others. */
const FACES = 3;

/** An incoming call: who is in it, Join and Decline; it rings for a while unless the user is in a call already. */
export function Preview({ videocall }: { videocall: ResolvedVideocall }) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { leaveVideocall } = useMeeting();
  const { joinCall } = useStartCall();
  const status = useMeetingStore((s) => s.status);
  const me = readUserCookie()?.id;
  const inCall = !!me && videocall.users.some((u) => u.id === me);
  const quiet = status === 'live' || status === 'joining' || inCall;

  useEffect(() => {
    if (quiet) return;
    sound('ringing');
    const timer = setTimeout(stopRingtone, RING_MS);
    return () => {
      clearTimeout(timer);
      stopRingtone();
    };
  }, [videocall.id, quiet]);

  const join = () => {
    stopRingtone();
    void joinCall({ videocall: videocall.id }, { project: videocall.project?.id, task: videocall.task?.id, privat: videocall.privat?.id });
  };

  const decline = async () => {
    stopRingtone();
    removeItemFromCache(client, videocall.id, 'getVideocalls', 'Videocall');
    if (!inCall) return;
    try {
      await leaveVideocall(videocall.id);
      await useMeetingStore.getState().leaveMeeting();
    } catch (error) {
      console.error('Leaving the call failed', error);
    }
  };

  const others = videocall.users.length - FACES;
  return (
    <div data-testid="incoming-call" data-videocall={videocall.id} className="relative m-2 flex flex-col gap-2 rounded-lg border border-primaryBorder bg-primary p-3 shadow-sm">
      <ButtonIcon
        variant="ghost"
        shadow={false}
        size="small"
        className="absolute top-1 right-1"
        aria-label={t('meeting_call.close')}
        icon={<Icon icon={qvClose} size="small" />}
        onClick={() => void decline()}
      />
      <span className="text-xs font-semibold text-green uppercase">{t('meeting_call.incoming')}</span>
      <div className="flex items-center gap-2">
        <div className="flex -space-x-2">
          {videocall.users.slice(0, FACES).map((u) => (
            <Avatar key={u.id} size="small" className="rounded-full ring-2 ring-primary">
              {u.profileImg ? <Avatar.Image src={u.profileImg} alt="" /> : null}
              <Avatar.Fallback>{(u.firstname || 'T').charAt(0).toUpperCase()}</Avatar.Fallback>
            </Avatar>
          ))}
          {others > 0 && (
            <span className="flex size-6 items-center justify-center rounded-full bg-secondary text-[10px] font-semibold ring-2 ring-primary">+{others}</span>
          )}
        </div>
        <span className="min-w-0 text-sm">{t('meeting_call.join_call_with', { names: formatUserNames(videocall.users) })}</span>
      </div>
      <div className="flex gap-2">
        <Button size="small" variant="primary" width="full" onClick={join}>
          {t('meeting_call.join')}
        </Button>
        <Button size="small" variant="secondary" width="full" onClick={() => void decline()}>
          {t('meeting_call.decline')}
        </Button>
      </div>
    </div>
  );
}
