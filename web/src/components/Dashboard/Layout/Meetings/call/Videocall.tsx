import { lazy, Suspense, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { cn, qvArrowUp, qvArrowUpFromDot } from '../../../../../vestrel';
import { isDesktopShell } from '../../../../../utils/desktop/bridge';
import type { VideoTile } from '../../../../../utils/meeting-sdk';
import { SIDEBAR_MAX_WIDTH, useDashboardStore } from '../../../../stores/dashboard-state';
import { useMeetingStore } from '../../../../stores/meeting-state';
import * as Controls from '../controls';
import { ControlButton } from '../controls';
import { useMeetingAudio, useTileVideo } from '../hooks/use-meeting-media';
import { MeetingPortal } from './MeetingPortal';

const LiveRoom = lazy(() => import('../live/LiveRoom'));

function TileVideo({ tile, expanded }: { tile: VideoTile; expanded: boolean }) {
  const video = useTileVideo(tile.tileId, true);
  return (
    <video
      ref={video}
      data-testid="call-tile"
      muted={tile.localTile}
      autoPlay
      playsInline
      className={cn(
        'aspect-square rounded-md bg-dark object-cover transition-all duration-200',
        expanded ? 'max-h-64 max-w-64' : 'max-h-20 max-w-20',
        tile.localTile && '-scale-x-100',
      )}
    />
  );
}

/** The running call in the side panel: its tiles, the controls, and more room (desktop) or a window of its own. */
export function Videocall() {
  const { t } = useTranslation();
  const audio = useMeetingAudio();
  const name = useMeetingStore((s) => s.videocall?.name);
  const tiles = useMeetingStore((s) => s.tiles);
  const [expanded, setExpanded] = useState(false);
  const [poppedOut, setPoppedOut] = useState(false);
  const widthBefore = useRef<number | null>(null);
  const desktop = isDesktopShell();

  const toggleExpanded = () => {
    const { sidebarWidth, setSidebarWidth } = useDashboardStore.getState();
    if (expanded) {
      setSidebarWidth(widthBefore.current ?? sidebarWidth);
    } else {
      widthBefore.current = sidebarWidth;
      setSidebarWidth(SIDEBAR_MAX_WIDTH);
    }
    setExpanded(!expanded);
  };

  const videos = tiles.filter((tile) => (tile.tileId ?? 0) > 0);
  return (
    <section data-testid="call-widget" className="m-2 flex flex-col gap-2 rounded-lg border border-primaryBorder bg-primary p-3">
      <audio ref={audio} hidden />
      <header className="flex items-center gap-2">
        <span className="text-xs font-semibold text-secondaryText uppercase">{t('meeting_call.meeting')}</span>
        <span className="min-w-0 flex-1 truncate text-sm font-semibold">{name || t('meeting_call.meeting')}</span>
        {desktop ? (
          <ControlButton
            icon={qvArrowUp}
            testId="call-expand"
            label={expanded ? t('meeting_call.collapse') : t('meeting_call.expand')}
            iconClassName={cn('transition-transform duration-200', expanded && 'rotate-180')}
            onClick={toggleExpanded}
          />
        ) : (
          <ControlButton icon={qvArrowUpFromDot} testId="call-pop-out" label={t('meeting_call.pop_out')} onClick={() => setPoppedOut(true)} />
        )}
      </header>
      {!poppedOut && (
        <div
          data-testid="call-tiles"
          className={cn('flex flex-wrap items-center justify-center gap-2 overflow-hidden transition-all duration-200', expanded ? 'h-[280px]' : 'h-[100px]')}
        >
          {videos.length ? (
            videos.map((tile) => <TileVideo key={tile.tileId} tile={tile} expanded={expanded} />)
          ) : (
            <span className="text-sm text-secondaryText">{t('meeting_call.no_video')}</span>
          )}
        </div>
      )}
      <div role="toolbar" className="flex items-center justify-center gap-2">
        <Controls.Audio basic />
        <Controls.Video basic />
        <Controls.ContentShare />
        <Controls.Hangup />
      </div>
      {poppedOut && (
        <MeetingPortal onClose={() => setPoppedOut(false)}>
          <Suspense fallback={null}>
            <LiveRoom />
          </Suspense>
        </MeetingPortal>
      )}
    </section>
  );
}
