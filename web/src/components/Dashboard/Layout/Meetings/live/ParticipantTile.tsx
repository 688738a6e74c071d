import { useTranslation } from 'react-i18next';
import { cn } from '../../../../../vestrel';
import { useUsers } from '../../../../../hooks/users/use-users';
import { isSignedIn } from '../../../../../utils/cookies';
import type { VideoTile } from '../../../../../utils/meeting-sdk';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { useTileVideo } from '../hooks/use-meeting-media';
import { AudioVisualizer } from './AudioVisualizer';

/** Above this level an attendee counts as speaking. */
export const SPEAKING_LEVEL = 0.02;

/** A participant's name: "You", the team member behind the attendee, the attendee's own id, or its tile number. */
export function useParticipantName(tile: VideoTile): string {
  const { t } = useTranslation();
  const signedIn = isSignedIn();
  const { usersMap } = useUsers({ fetchPolicy: signedIn ? 'cache-first' : 'cache-only' });
  const externalUserId = useMeetingStore((s) => (tile.boundAttendeeId ? s.roster[tile.boundAttendeeId]?.externalUserId : undefined))
    ?? tile.boundExternalUserId ?? undefined;
  if (tile.localTile) return t('meeting_live.you');
  const member = externalUserId ? usersMap.get(externalUserId) : undefined;
  if (member) return [member.firstname, member.lastname].filter(Boolean).join(' ') || member.email || externalUserId!;
  return externalUserId || t('meeting_live.participant', { number: tile.tileId });
}

/** One participant: the camera bound to the tile, or the name's initial; a name tag with the level bars. */
export function ParticipantTile({ tile, compact = false }: { tile: VideoTile; compact?: boolean }) {
  const name = useParticipantName(tile);
  const level = useMeetingStore((s) => (tile.boundAttendeeId ? (s.audioLevels[tile.boundAttendeeId] ?? 0) : 0));
  const localVideoOn = useMeetingStore((s) => s.isVideoEnabled);
  const speaking = level > SPEAKING_LEVEL;
  const hasVideo = (tile.tileId ?? 0) > 0 && (tile.localTile ? localVideoOn : tile.active);
  const video = useTileVideo(tile.tileId, hasVideo);

  return (
    <div
      data-testid="participant-tile"
      data-attendee={tile.boundAttendeeId ?? ''}
      data-speaking={speaking ? 'true' : 'false'}
      className={cn(
        'relative flex h-full w-full items-center justify-center overflow-hidden rounded-lg bg-dark',
        speaking && 'ring-2 ring-green',
      )}
    >
      {hasVideo ? (
        <video ref={video} className={cn('h-full w-full object-cover', tile.localTile && '-scale-x-100')} muted={tile.localTile} autoPlay playsInline />
      ) : (
        <div className="flex flex-col items-center gap-2">
          <span
            className={cn(
              'flex items-center justify-center rounded-full bg-dark-2 font-semibold uppercase text-white',
              compact ? 'h-10 w-10 text-lg' : 'h-16 w-16 text-2xl',
            )}
          >
            {name.charAt(0)}
          </span>
          {!compact && <span className="text-sm text-darkTextSecondary">{name}</span>}
        </div>
      )}
      <div className="absolute bottom-2 left-2 flex max-w-[calc(100%-1rem)] items-center gap-1.5 rounded-small bg-black/60 px-2 py-1 text-xs text-white">
        <span data-testid="participant-name" className="truncate">{name}</span>
        <AudioVisualizer audioLevel={level} isActive={speaking} size={compact ? 'small' : 'medium'} variant="onDark" />
      </div>
    </div>
  );
}
