import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useTeam } from '../../../../../hooks/teams/use-team';
import { settings } from '../../../../../utils/settings';
import { Button, Dialog, Icon, Separator, Switch, qvAgent, qvPlay } from '../../../../../vestrel';
import { Header } from '../Header';

type Setting = 'ambientAnswers' | 'reportsAi';

export interface AgentDefinition {
  id: string;
  /** The translation group of its texts. */
  keys: string;
  title: string;
  description: string;
  features: [string, string][];
  image: string;
  video: string;
  setting: Setting;
}

export const AGENTS: readonly AgentDefinition[] = [
  {
    id: 'knowledge-assistant',
    keys: 'agents.knowledge_assistant',
    title: 'Knowledge Assistant',
    description:
      'Monitors your team conversations and intelligently suggests answers based on your workspace knowledge. Never leave a question unanswered.',
    features: [
      ['ambient_answers', 'Ambient answers'],
      ['realtime_support', 'Real-time support'],
      ['create_edit', 'Create & edit tasks, spaces, docs'],
      ['send_messages', 'Send messages'],
      ['schedule_meetings', 'Schedule meetings'],
    ],
    image: '/images/agents/tessarune_agent_1.webp',
    video: 'screenrecording/agent_1_demo.mp4',
    setting: 'ambientAnswers',
  },
  {
    id: 'daily-reporter',
    keys: 'agents.daily_reporter',
    title: 'Daily Reporter',
    description: "Analyzes your team's daily activity and creates comprehensive standup reports. Stay informed without the meetings.",
    features: [
      ['daily_standups', 'Automated daily standups'],
      ['progress_tracking', 'Progress tracking'],
      ['team_insights', 'Team insights'],
    ],
    image: '/images/agents/tessarune_agent_2.webp',
    video: 'screenrecording/agent_2_demo.mp4',
    setting: 'reportsAi',
  },
];

/** An agent's texts in the user's language. */
function useAgentTexts(agent: AgentDefinition) {
  const { t } = useTranslation();
  return {
    title: t(`${agent.keys}.title`, agent.title),
    description: t(`${agent.keys}.description`, agent.description),
    features: agent.features.map(([key, text]) => t(`${agent.keys}.features.${key}`, text)),
  };
}

function DemoDialog({ agent, onClose }: { agent: AgentDefinition; onClose: () => void }) {
  const { t } = useTranslation();
  const { title, features } = useAgentTexts(agent);
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Content id={`agent-demo-${agent.id}`} data-testid="agent-demo" className="w-[calc(100vw-32px)] max-w-[1000px] gap-4">
        <Dialog.Title>{`${title} - Demo`}</Dialog.Title>
        <div className="flex w-full gap-4">
          <video
            data-testid="agent-demo-video"
            src={`${settings.downloadHost()}/${agent.video}`}
            controls
            autoPlay
            className="aspect-video min-w-0 flex-1 rounded-lg bg-black"
          />
          <div className="flex w-[240px] shrink-0 flex-col gap-3">
            <img src={agent.image} alt="" className="size-16 rounded-full" />
            <span className="text-sm font-semibold">{title}</span>
            <Separator />
            <span className="text-xs font-semibold text-secondaryText">{t('agents.features', 'Features')}</span>
            <ul className="list-disc pl-5 text-sm">
              {features.map((f) => (
                <li key={f}>{f}</li>
              ))}
            </ul>
          </div>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}

function AgentCard({ agent, checked, onChange }: { agent: AgentDefinition; checked: boolean; onChange: (on: boolean) => void }) {
  const { title, description, features } = useAgentTexts(agent);
  const [demo, setDemo] = useState(false);
  return (
    <div data-testid="agent-card" data-agent={agent.id} className="flex flex-col gap-4 rounded-xl border border-primaryBorder p-5">
      <div className="flex items-start gap-4">
        <img src={agent.image} alt="" className="size-24 shrink-0 rounded-full object-cover" />
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <span className="text-base font-semibold">{title}</span>
          <span className="text-sm text-secondaryText">{description}</span>
        </div>
        <div className="flex shrink-0 items-center gap-2">
          <Button variant="secondary" size="small" data-testid="agent-video" aria-label={`${title} - Demo`} onClick={() => setDemo(true)}>
            <Icon icon={qvPlay} size="small" />
          </Button>
          <Switch data-testid="agent-switch" aria-label={title} checked={checked} onCheckedChange={onChange} />
        </div>
      </div>
      <div className="flex flex-wrap gap-1.5">
        {features.map((f) => (
          <span key={f} className="rounded-md bg-[rgba(29,124,242,0.1)] px-2 py-0.5 text-xs text-blue">
            {f}
          </span>
        ))}
      </div>
      {demo && <DemoDialog agent={agent} onClose={() => setDemo(false)} />}
    </div>
  );
}

/** The team's AI agents, each switched on or off by its team setting. */
export default function Agents() {
  const { t } = useTranslation();
  const { team, handleUpdateSettings } = useTeam();
  // A switch shows the user's choice at once, the team's setting (off when unset) until then.
  const [chosen, setChosen] = useState<Partial<Record<Setting, boolean>>>({});
  const isOn = (setting: Setting) => chosen[setting] ?? !!team[setting];
  const change = (setting: Setting, value: boolean) => {
    setChosen((s) => ({ ...s, [setting]: value }));
    void handleUpdateSettings({ [setting]: value }).then((answer) => {
      // Refused (the error link has said why): the switch shows the team's setting again.
      if (!answer)
        setChosen((s) => {
          const { [setting]: _dropped, ...rest } = s;
          return rest;
        });
    });
  };

  return (
    <div data-testid="agents-tab" className="flex h-full min-h-0 flex-col">
      <Header icon={qvAgent} title={t('general.agents', 'Agents')} />
      <div className="flex min-h-0 flex-1 flex-col gap-5 overflow-y-auto p-6">
        <div className="flex flex-col gap-1">
          <h1 className="text-xl font-semibold">{t('agents.meet_team', 'Meet Your AI Team')}</h1>
          <p className="max-w-[720px] text-sm text-secondaryText">
            {t(
              'agents.subtitle',
              'Supercharge your workspace with intelligent agents that work around the clock. Each agent specializes in automating different aspects of your workflow.',
            )}
          </p>
        </div>
        <Separator />
        <div className="grid grid-cols-1 gap-4 xl:grid-cols-2">
          {AGENTS.map((agent) => (
            <AgentCard key={agent.id} agent={agent} checked={isOn(agent.setting)} onChange={(v) => change(agent.setting, v)} />
          ))}
        </div>
      </div>
    </div>
  );
}
