import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useOnboardingChecklist } from '../../../hooks/users/use-onboarding-checklist';
import { openWindow } from '../../../utils/helpers/open-window';
import { settings } from '../../../utils/settings';
import { Button, Icon, qvBiDoc, qvLink, qvVideo } from '../../../vestrel';
import { useChecklistStore } from '../../stores/checklist-state';
import { Panel } from './Panel';

type Guide = keyof ReturnType<typeof settings.guideUrls>;

export const GUIDES: readonly { id: Guide; emoji: string; key: string }[] = [
  { id: 'gettingStarted', emoji: '🚀', key: 'guideGettingStarted' },
  { id: 'tasks', emoji: '✅', key: 'guideTasks' },
  { id: 'docs', emoji: '📝', key: 'guideDocs' },
  { id: 'video', emoji: '🎥', key: 'guideVideo' },
  { id: 'ai', emoji: '🤖', key: 'guideAi' },
  { id: 'chat', emoji: '💬', key: 'guideChat' },
];

/** Marks a personal step at most once while its panel is open, and not at all when it is already done. */
export function useMarkOnce(item: 'learnBasics' | 'checkoutAiAgents') {
  const { isCompleted, markComplete } = useOnboardingChecklist();
  const marked = useRef(false);
  return () => {
    if (marked.current || isCompleted(item)) return;
    marked.current = true;
    void markComplete(item)?.catch(() => undefined);
  };
}

/** The setup video and the quick guides, from the getting-started checklist. */
export function LearnBasicsModal() {
  const { t } = useTranslation();
  const setModalType = useChecklistStore((s) => s.setModalType);
  const mark = useMarkOnce('learnBasics');
  const video = useRef<HTMLVideoElement>(null);
  const [playing, setPlaying] = useState(false);
  const subtitles = settings.setupSubtitlesUrl();

  const play = () => {
    setPlaying(true);
    mark();
    void video.current?.play()?.catch(() => undefined);
  };

  const openGuide = (id: Guide) => {
    const url = settings.guideUrls()[id];
    if (url) openWindow({ url });
    mark();
  };

  return (
    <Panel
      testId="checklist-learn"
      icon={qvBiDoc}
      title={t('onboarding.learnBasics.title')}
      size="wide"
      onClose={() => setModalType('main')}
      footer={
        <Button size="small" data-testid="learn-done" onClick={() => setModalType('main')}>
          {t('onboarding.learnBasics.done')}
        </Button>
      }
    >
      <div className="mb-2 flex items-center gap-1.5 text-sm font-medium">
        <Icon icon={qvVideo} size="small" />
        {t('onboarding.learnBasics.setupVideo')}
      </div>
      <div className="relative mb-4 aspect-video overflow-hidden rounded-lg bg-black">
        <video ref={video} data-testid="learn-video" src={settings.setupVideoUrl() || undefined} preload="metadata" controls={playing} className="h-full w-full">
          {subtitles && <track kind="subtitles" srcLang="en" label="English" src={subtitles} default />}
        </video>
        {!playing && (
          <button
            type="button"
            data-testid="learn-watch"
            onClick={play}
            className="absolute inset-0 flex flex-col items-center justify-center gap-2 bg-white/60 hover:bg-white/70"
          >
            <span className="flex h-16 w-16 items-center justify-center rounded-full bg-black">
              <Icon icon={qvVideo} size="medium" color="white" />
            </span>
            <span className="text-sm font-medium text-black">{t('onboarding.learnBasics.watchSetupVideo')}</span>
          </button>
        )}
      </div>
      <div className="mb-2 text-sm font-medium">{t('onboarding.learnBasics.quickGuides')}</div>
      <div className="grid grid-cols-2 gap-2">
        {GUIDES.map((g) => (
          <button
            key={g.id}
            type="button"
            data-testid="learn-guide"
            data-guide={g.id}
            onClick={() => openGuide(g.id)}
            className="group flex items-start gap-2 rounded-lg border border-primaryBorder p-2 text-left hover:bg-secondary-hover"
          >
            <span className="text-lg leading-none">{g.emoji}</span>
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate text-sm font-medium">{t(`onboarding.learnBasics.${g.key}`)}</span>
              <span className="truncate text-xs text-tertiaryText">{t(`onboarding.learnBasics.${g.key}Desc`)}</span>
            </span>
            <Icon icon={qvLink} size="xsmall" className="invisible group-hover:visible" />
          </button>
        ))}
      </div>
    </Panel>
  );
}
