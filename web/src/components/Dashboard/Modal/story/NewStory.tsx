import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { formatElapsed, ringFraction, useStory, type StoryHook } from '../../../../hooks/use-story';
import { useDashboardStore } from '../../../stores/dashboard-state';
import {
  Dialog,
  Icon,
  Progress,
  type IconDrawing,
  cn,
  qvClose,
  qvMuLaptop,
  qvScreenShareFill,
  qvSettings,
  qvStop,
  qvStoryWhite,
  qvUploadStory,
} from '../../../../vestrel';
import { Settings } from './Settings';
import { ScreenOptions } from './ScreenOptions';

const roundButton = 'flex h-12 w-12 items-center justify-center rounded-full bg-white/10 text-white hover:bg-white/20 disabled:opacity-50';

/** A picture with a title and a line over the video area. */
function Notice({ testId, icon, spin, title, message }: { testId: string; icon: IconDrawing; spin?: boolean; title: string; message: string }) {
  return (
    <div className="absolute inset-0 flex flex-col items-center justify-center gap-3 bg-[#0b1416]/90 text-center" data-testid={testId}>
      <Icon icon={icon} size="3xlarge" animate={spin ? 'spin' : 'none'} className={spin ? undefined : 'h-24 w-24'} />
      <p className="text-lg font-semibold">{title}</p>
      <p className="max-w-[420px] text-sm text-white/70">{message}</p>
    </div>
  );
}

function Overlay({ story }: { story: StoryHook }) {
  const { t } = useTranslation();
  const { state, source, screenShown } = story;
  if (state === 'loading' && story.cameraFailed) {
    return <Notice testId="story-no-camera" icon={qvStoryWhite} title={t('stories.nocamera_title')} message={t('stories.nocamera_message')} />;
  }
  if (state === 'loading') {
    return <Notice testId="story-loading" icon={qvStoryWhite} spin title={t('stories.loadingtitle')} message={t('stories.loadingmessage')} />;
  }
  if (state === 'init' && source === 'screen') {
    return <Notice testId="story-screen" icon={qvMuLaptop} title={t('stories.screentitle')} message={t('stories.screenmessage')} />;
  }
  if (state === 'record' && source === 'screen' && !screenShown) {
    return (
      <div className="absolute inset-4 flex items-start justify-start rounded-lg border-2 border-red p-3" data-testid="story-rec">
        <span className="flex items-center gap-2 text-sm font-semibold">
          <span className="h-3 w-3 rounded-full bg-red" />
          {t('stories.rec')}
        </span>
      </div>
    );
  }
  return null;
}

/** The story recorder: the camera or a shared screen, recorded with the microphone and shared as a short video. */
export default function NewStory() {
  const { t } = useTranslation();
  const story = useStory();
  const [settingsOpen, setSettingsOpen] = useState(false);
  const { state, source, elapsed, recorderType } = story;
  const close = () => useDashboardStore.getState().setModal();

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <Dialog.Content
        id="new-story"
        variant="dark"
        enableClose={false}
        aria-describedby={undefined}
        data-testid="story-dialog"
        data-state={state}
        data-source={source}
        className="w-[800px] max-w-[calc(100vw-32px)] min-h-[558px] overflow-hidden text-white"
        // The dialog's own light surface and padding give way to the recorder's dark frame.
        style={{ background: '#0e1b1e', padding: 0 }}
      >
        <Dialog.Title className="sr-only">{t('general.createstory')}</Dialog.Title>
        <div className="relative h-[450px] w-full bg-black">
          <video ref={story.videoRef} data-testid="story-video" playsInline autoPlay muted className="h-full w-full object-cover" />
          <Overlay story={story} />
          {settingsOpen && <Settings story={story} />}
          <button type="button" aria-label={t('vestrel.close')} onClick={close} className="absolute right-3 top-3 rounded-full bg-black/40 p-1.5">
            <Icon icon={qvClose} size="small" color="white" />
          </button>
        </div>
        <div className="relative flex h-[108px] w-full items-center justify-center gap-4 px-6">
          {state === 'init' && (
            <>
              <button
                type="button"
                aria-label={t(source === 'screen' ? 'stories.use_camera' : 'stories.share_screen')}
                aria-pressed={source === 'screen'}
                onClick={story.switchSource}
                className={cn(roundButton, source === 'screen' && 'bg-blue hover:bg-blue')}
              >
                <Icon icon={qvScreenShareFill} size="large" />
              </button>
              {recorderType ? (
                <button
                  type="button"
                  aria-label={t('stories.record')}
                  data-testid="story-record"
                  onClick={story.startRecording}
                  className="flex h-16 w-16 items-center justify-center rounded-full border-4 border-white"
                >
                  <span className="h-11 w-11 rounded-full bg-red" />
                </button>
              ) : (
                <button type="button" disabled data-testid="story-record" className="rounded-full bg-white/10 px-4 py-2 text-sm text-white/80">
                  {t('stories.unsupported')}
                </button>
              )}
            </>
          )}
          {state === 'record' && (
            <>
              <span data-testid="story-elapsed" className="w-20 text-right font-mono text-sm tabular-nums">
                {elapsed !== null && formatElapsed(elapsed)}
              </span>
              <span className="relative flex h-16 w-16 items-center justify-center">
                <Progress.Ring
                  data-testid="story-ring"
                  value={ringFraction(elapsed ?? 0) * 60}
                  max={60}
                  size={64}
                  strokeWidth={4}
                  color="text-red"
                  percent={false}
                  className="absolute inset-0"
                />
                <button
                  type="button"
                  aria-label={t('stories.stop')}
                  data-testid="story-stop"
                  onClick={story.stopRecording}
                  className="relative flex h-11 w-11 items-center justify-center rounded-full bg-red"
                >
                  <Icon icon={qvStop} size="medium" color="white" />
                </button>
              </span>
              <span className="w-20" />
            </>
          )}
          {state === 'stop' && (
            <>
              <button type="button" aria-label={t('general.cancel')} onClick={story.cancel} className={roundButton}>
                <Icon icon={qvClose} size="large" />
              </button>
              <button
                type="button"
                aria-label={t('stories.upload')}
                data-testid="story-upload"
                disabled={story.uploading}
                onClick={story.upload}
                className="flex h-16 w-16 items-center justify-center rounded-full bg-blue"
              >
                <Icon icon={qvUploadStory} size="xlarge" />
              </button>
            </>
          )}
          <button
            type="button"
            aria-label={t('stories.settings')}
            aria-pressed={settingsOpen}
            onClick={() => setSettingsOpen(!settingsOpen)}
            className={cn(roundButton, 'absolute right-6', settingsOpen && 'bg-blue hover:bg-blue')}
          >
            <Icon icon={qvSettings} size="large" />
          </button>
        </div>
        {story.screenOptions && (
          <ScreenOptions onClose={() => story.setScreenOptions(false)} onShare={(thenRecord) => void story.shareScreen(thenRecord)} />
        )}
      </Dialog.Content>
    </Dialog>
  );
}
