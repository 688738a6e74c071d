import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { cn } from '../../../../../vestrel';
import type { VideoTile } from '../../../../../utils/meeting-sdk';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { useMediaQuery } from '../hooks/use-media-query';
import { useMeetingAudio, useTileVideo } from '../hooks/use-meeting-media';
import { gridLayout } from './grid-layout';
import { ParticipantTile } from './ParticipantTile';

/** Screens this narrow get the mobile layouts. */
export const NARROW_SCREEN = '(max-width: 768px)';

/** One tile per attendee in roster order: its camera's tile, or a tile without video that never collides with one. */
export function participantTiles(roster: string[], tiles: VideoTile[]): VideoTile[] {
  return roster.map(
    (attendeeId, index) =>
      tiles.find((t) => !t.isContent && t.boundAttendeeId === attendeeId) ?? {
        tileId: -(index + 2), boundAttendeeId: attendeeId, localTile: false, isContent: false, active: false,
      },
  );
}

/** The participants: a grid, or with a shared screen the screen and a film strip beside (or under) it. */
export function MeetingLayout() {
  const { t } = useTranslation();
  const narrow = useMediaQuery(NARROW_SCREEN);
  const audio = useMeetingAudio();
  const roster = useMeetingStore((s) => s.roster);
  const tiles = useMeetingStore((s) => s.tiles);
  const localAttendee = useMeetingStore((s) => s.videocall?.attendee?.attendeeId);
  const people = useMemo(() => {
    const list = participantTiles(Object.keys(roster), tiles);
    return list.map((tile) => (tile.boundAttendeeId === localAttendee ? { ...tile, localTile: true } : tile));
  }, [roster, tiles, localAttendee]);
  const screens = tiles.filter((tile) => tile.isContent);

  const tileOf = (tile: VideoTile, compact: boolean) => (
    <ParticipantTile key={tile.boundAttendeeId ?? tile.tileId} tile={tile} number={people.indexOf(tile) + 1} compact={compact} />
  );

  let stage;
  if (!screens.length) {
    if (narrow) {
      stage = (
        <div data-testid="participant-grid" className="flex h-full flex-col gap-2 overflow-y-auto p-2">
          {people.map((tile) => (
            <div key={tile.boundAttendeeId ?? tile.tileId} className="aspect-video w-full shrink-0">
              {tileOf(tile, false)}
            </div>
          ))}
        </div>
      );
    } else {
      const { cols, rows, maxParticipants } = gridLayout(people.length);
      const empty = Math.max(0, maxParticipants - people.length);
      stage = (
        <div
          data-testid="participant-grid"
          data-cols={cols}
          data-rows={rows}
          className="grid h-full gap-2 overflow-y-auto p-2"
          style={{
            gridTemplateColumns: `repeat(${cols}, minmax(0, 1fr))`,
            gridAutoRows: maxParticipants > 1 ? 'minmax(120px, 1fr)' : '1fr',
            gridTemplateRows: `repeat(${rows}, minmax(${maxParticipants > 1 ? '120px' : '0'}, 1fr))`,
          }}
        >
          {people.map((tile) => (
            <div key={tile.boundAttendeeId ?? tile.tileId} className="min-h-0">
              {tileOf(tile, false)}
            </div>
          ))}
          {Array.from({ length: empty }, (_, i) => (
            <div key={`empty-${i}`} data-testid="empty-cell" className="rounded-lg border border-dashed border-white/15" />
          ))}
        </div>
      );
    }
  } else {
    const main = (
      <div className="flex min-h-0 min-w-0 flex-1 items-center justify-center gap-2 p-2">
        {screens.map((tile) => (
          <SharedScreen key={tile.tileId} tile={tile} />
        ))}
      </div>
    );
    stage = narrow ? (
      <div className="flex h-full flex-col">
        {main}
        <div data-testid="film-strip" className="max-h-[140px] shrink-0 px-2 pb-2">
          <p className="mb-1 text-xs text-darkTextSecondary">{t('meeting_live.participants')}</p>
          <div className="flex gap-2 overflow-x-auto">
            {people.map((tile) => (
              <div key={tile.boundAttendeeId ?? tile.tileId} className="aspect-video w-[148px] shrink-0 sm:w-[168px]">
                {tileOf(tile, true)}
              </div>
            ))}
          </div>
        </div>
      </div>
    ) : (
      <div className="flex h-full">
        {main}
        <aside data-testid="film-strip" className="flex w-[min(280px,26vw)] min-w-[200px] shrink-0 flex-col gap-2 overflow-y-auto p-2">
          <p className="text-xs text-darkTextSecondary">
            {t('meeting_live.in_this_call')} · {t('meeting_live.people', { count: people.length })}
          </p>
          {people.map((tile) => (
            <div key={tile.boundAttendeeId ?? tile.tileId} className="aspect-video w-full shrink-0">
              {tileOf(tile, true)}
            </div>
          ))}
        </aside>
      </div>
    );
  }

  return (
    <div className="h-full w-full">
      <audio ref={audio} hidden />
      {stage}
    </div>
  );
}

/** A shared screen, scaled to fit and muted. */
function SharedScreen({ tile }: { tile: VideoTile }) {
  const video = useTileVideo(tile.tileId, true);
  return (
    <video
      ref={video}
      data-testid="shared-screen"
      className={cn('max-h-full w-full max-w-[1600px] object-contain')}
      muted
      autoPlay
      playsInline
    />
  );
}
