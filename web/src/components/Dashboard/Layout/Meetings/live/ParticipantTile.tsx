import { useEffect, useState, type SyntheticEvent } from 'react';
import type { TFunction } from 'i18next';
import { useTranslation } from 'react-i18next';
import { cn } from '../../../../../vestrel';
import { useUsers } from '../../../../../hooks/users/use-users';
import type { User } from '../../../../../js/types';
import { isSignedIn } from '../../../../../utils/cookies';
import type { VideoTile } from '../../../../../utils/meeting-sdk';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { useTileVideo } from '../hooks/use-meeting-media';
import { AudioVisualizer } from './AudioVisualizer';

/** Above this level an attendee counts as speaking. */
export const SPEAKING_LEVEL = 0.02;

/** The server's ids: an attendee whose external id is one of these is a workspace user, not a named guest. */
const SERVER_ID = /^[0-9a-f]{24}$/i;

export interface NameSource {
  local: boolean;
  externalUserId?: string | null;
  /** The team member whose id is the external id, when the directory knows one. */
  member?: Pick<User, 'firstname' | 'lastname' | 'email'> | null;
  /** The participant's place in the call, from 1. */
  number: number;
}

/**
 * A participant's name: "You", the team member behind the attendee (name, else address), a guest's own external id,
 * else its place in the call. A user's id is never shown: it means nothing to a person, and neither is a tile's own
 * number, which is negative for a participant without a camera.
 */
export function participantName({ local, externalUserId, member, number }: NameSource, t: TFunction): string {
  if (local) return t('meeting_live.you');
  const name = [member?.firstname, member?.lastname].map((part) => part?.trim()).filter(Boolean).join(' ');
  if (name) return name;
  const email = member?.email?.trim();
  if (email) return email;
  const external = externalUserId?.trim();
  if (external && !SERVER_ID.test(external)) return external;
  return t('meeting_live.participant', { number });
}

export function useParticipantName(tile: VideoTile, number: number): string {
  const { t } = useTranslation();
  const signedIn = isSignedIn();
  const { usersMap } = useUsers({ fetchPolicy: signedIn ? 'cache-first' : 'cache-only' });
  const externalUserId = useMeetingStore((s) => (tile.boundAttendeeId ? s.roster[tile.boundAttendeeId]?.externalUserId : undefined))
    ?? tile.boundExternalUserId ?? undefined;
  const member = externalUserId ? usersMap.get(externalUserId) : undefined;
  return participantName({ local: tile.localTile, externalUserId, member, number }, t);
}

/** One participant: the camera bound to the tile, or the name's initial; a name tag with the level bars. */
export function ParticipantTile({ tile, number, compact = false }: { tile: VideoTile; number: number; compact?: boolean }) {
  const name = useParticipantName(tile, number);
  const level = useMeetingStore((s) => (tile.boundAttendeeId ? (s.audioLevels[tile.boundAttendeeId] ?? 0) : 0));
  const localVideoOn = useMeetingStore((s) => s.isVideoEnabled);
  const speaking = level > SPEAKING_LEVEL;
  const hasVideo = (tile.tileId ?? 0) > 0 && (tile.localTile ? localVideoOn : tile.active);
  const video = useTileVideo(tile.tileId, hasVideo);
  // A camera that is on may send nothing yet (or nothing at all): the video shows from its first frame.
  const [frames, setFrames] = useState(false);
  useEffect(() => {
    if (!hasVideo) setFrames(false);
  }, [hasVideo]);
  const showing = hasVideo && frames;
  const onFrame = (e: SyntheticEvent<HTMLVideoElement>) => setFrames(e.currentTarget.videoWidth > 0);

  return (
    <div
      data-testid="participant-tile"
      data-attendee={tile.boundAttendeeId ?? ''}
      data-speaking={speaking ? 'true' : 'false'}
      data-video={showing ? 'true' : 'false'}
      className={cn(
        'relative flex h-full w-full items-center justify-center overflow-hidden rounded-lg bg-dark',
        speaking && 'ring-2 ring-green',
      )}
    >
      {hasVideo && (
        <video
          ref={video}
          className={cn('absolute inset-0 h-full w-full object-cover', tile.localTile && '-scale-x-100', !showing && 'invisible')}
          muted={tile.localTile}
          autoPlay
          playsInline
          onLoadedData={onFrame}
          onPlaying={onFrame}
          onEmptied={() => setFrames(false)}
        />
      )}
      {!showing && (
        <div className="relative flex flex-col items-center gap-2">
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
