import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { settings } from '../../../utils/settings';
import { Button, Icon, Separator, qvMuLogoBrain, qvVideo } from '../../../vestrel';
import { AGENTS } from '../Mainscreen/Profile/Agents';
import { useChecklistStore } from '../../stores/checklist-state';
import { useMarkOnce } from './LearnBasicsModal';
import { Panel } from './Panel';

const FEATURES = [1, 2, 3, 4, 5];

/** The two agents with their own texts here; picture and demo video are the agents page's. */
export const CHECKLIST_AGENTS = [
  { agent: AGENTS[0], name: 'knowledgeAssistant', feature: 'knowledgeFeature' },
  { agent: AGENTS[1], name: 'dailyReporter', feature: 'dailyFeature' },
] as const;

/** The AI agents and their demos, from the getting-started checklist. */
export function AiAgentsModal() {
  const { t } = useTranslation();
  const setModalType = useChecklistStore((s) => s.setModalType);
  const mark = useMarkOnce('checkoutAiAgents');
  const [open, setOpen] = useState<number | null>(null);
  const [video, setVideo] = useState(false);
  const text = (key: string) => t(`onboarding.aiAgents.${key}`);
  const chosen = open === null ? null : CHECKLIST_AGENTS[open];

  const finish = () => {
    mark();
    setModalType('main');
  };
  const back = () => {
    setVideo(false);
    setOpen(null);
  };

  return (
    <Panel
      testId="checklist-agents"
      icon={chosen ? undefined : qvMuLogoBrain}
      title={chosen ? text(chosen.name) : text('title')}
      size="wider"
      onBack={chosen ? back : undefined}
      onClose={finish}
      footer={
        <Button size="small" data-testid="agents-done" onClick={finish}>
          {text('done')}
        </Button>
      }
    >
      {!chosen ? (
        <div className="flex flex-col gap-2">
          <p className="mb-1 text-sm text-secondaryText">{text('description')}</p>
          {CHECKLIST_AGENTS.map((a, i) => (
            <button
              key={a.name}
              type="button"
              data-testid="agents-card"
              data-agent={a.name}
              onClick={() => setOpen(i)}
              className="flex items-center gap-3 rounded-lg border border-primaryBorder p-3 text-left hover:bg-secondary-hover"
            >
              <img src={a.agent.image} alt="" className="size-16 shrink-0 rounded-full object-cover" />
              <span className="flex min-w-0 flex-1 flex-col">
                <span className="text-sm font-semibold">{text(a.name)}</span>
                <span className="line-clamp-2 text-xs text-secondaryText">{text(`${a.name}Desc`)}</span>
              </span>
              <span className="flex size-10 shrink-0 items-center justify-center rounded-full bg-blue/10">
                <Icon icon={qvVideo} size="small" color="blue" />
              </span>
            </button>
          ))}
        </div>
      ) : (
        <div data-testid="agents-view" className="flex flex-col gap-3">
          <div className="flex items-center gap-3">
            <img src={chosen.agent.image} alt="" className="size-20 shrink-0 rounded-full object-cover" />
            <span className="flex min-w-0 flex-col">
              <span className="text-base font-semibold">{text(chosen.name)}</span>
              <span className="text-xs text-secondaryText">{text(`${chosen.name}Desc`)}</span>
            </span>
          </div>
          <Separator />
          <div className="flex items-center justify-between">
            <span className="text-sm font-medium">{text('watchDemo')}</span>
            <Button size="small" variant="secondary" data-testid="agents-video-toggle" onClick={() => setVideo((v) => !v)}>
              {video ? text('hideVideo') : text('playVideo')}
            </Button>
          </div>
          {video && (
            <video
              data-testid="agents-video"
              src={`${settings.downloadHost()}/${chosen.agent.video}`}
              controls
              autoPlay
              className="aspect-video w-full rounded-lg bg-black"
            />
          )}
          <Separator />
          <span className="text-sm font-medium">{text('features')}</span>
          <ul className="flex flex-col gap-1.5">
            {FEATURES.map((n) => (
              <li key={n} className="flex items-center gap-2 text-sm">
                <span className="size-1.5 shrink-0 rounded-full bg-blue" />
                {text(`${chosen.feature}${n}`)}
              </li>
            ))}
          </ul>
        </div>
      )}
    </Panel>
  );
}
