import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useAiConversationsCreate } from '../../../hooks/ai/use-ai-conversations-create';
import { useTeamCurrent } from '../../../hooks/teams/use-team-current';
import { useCurrentUser } from '../../../hooks/users/use-current-user';
import { onboardingProgress, useOnboardingChecklist, type ChecklistItem } from '../../../hooks/users/use-onboarding-checklist';
import { openWindow } from '../../../utils/helpers/open-window';
import { settings } from '../../../utils/settings';
import {
  Button,
  Icon,
  Progress,
  cn,
  openDialog,
  qvBiCalendarMono,
  qvBrush,
  qvChat,
  qvCheck,
  qvChrevronDown,
  qvChrevronRight,
  qvClose,
  qvDownload,
  qvLink,
  qvMuLogoBrain,
  qvRocket,
  qvUsers,
  qvVideo,
  type IconDrawing,
} from '../../../vestrel';
import { useChecklistStore, type ChecklistPanel } from '../../stores/checklist-state';
import { useDashboardStore } from '../../stores/dashboard-state';
import { AiAgentsModal } from './AiAgentsModal';
import { ConfigureWorkspaceInline } from './ConfigureWorkspaceInline';
import { InviteTeamInline } from './InviteTeamInline';
import { LearnBasicsModal } from './LearnBasicsModal';
import { PersonalizePlatformModal } from './PersonalizePlatformModal';

interface Item {
  key: string;
  icon: IconDrawing;
  done: boolean;
  run: () => void;
}

const open = (url: string) => {
  if (url) openWindow({ url });
};

function Row({ item }: { item: Item }) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      data-testid="checklist-item"
      data-item={item.key}
      data-done={item.done}
      onClick={item.run}
      className={cn('flex w-full items-center gap-2.5 rounded-[10px] px-2.5 py-2 text-left text-sm', item.done ? 'bg-green/10' : 'hover:bg-secondary-hover')}
    >
      {item.done ? (
        <span className="flex h-5 w-5 shrink-0 items-center justify-center rounded-full bg-green">
          <Icon icon={qvCheck} size="xsmall" color="white" />
        </span>
      ) : (
        <span className="flex h-5 w-5 shrink-0 items-center justify-center rounded-full bg-secondary">
          <Icon icon={item.icon} size="xsmall" color="secondaryText" />
        </span>
      )}
      <span className={cn('min-w-0 flex-1 truncate', item.done ? 'text-green line-through' : 'text-primaryText')}>{t(`onboarding.checklist.${item.key}`)}</span>
      {!item.done && <Icon icon={qvChrevronRight} size="xsmall" color="secondaryText" />}
    </button>
  );
}

/** The getting-started checklist in the dashboard's corner, and the panels it opens. */
export function ChecklistPopup() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { team } = useTeamCurrent();
  const { user } = useCurrentUser();
  const { checklist, completedCount, isDismissed, markComplete, dismissChecklist } = useOnboardingChecklist();
  const { setAiConversation } = useAiConversationsCreate();
  const modalType = useChecklistStore((s) => s.modalType);
  const setModalType = useChecklistStore((s) => s.setModalType);
  const [expanded, setExpanded] = useState(true);

  if (!user || isDismissed) return null;
  if (modalType === 'learnBasics') return <LearnBasicsModal />;
  if (modalType === 'aiAgents') return <AiAgentsModal />;
  if (modalType === 'inviteTeam') return <InviteTeamInline />;
  if (modalType === 'personalizePlatform') return <PersonalizePlatformModal />;
  if (modalType === 'configureWorkspace') return <ConfigureWorkspaceInline />;

  const mark = (item: ChecklistItem) => void markComplete(item)?.catch(() => undefined);
  const panel = (type: ChecklistPanel) => () => setModalType(type);
  const onboarding = team.onboarding;
  const personal: Item[] = [
    { key: 'learnBasics', icon: qvVideo, done: checklist.learnBasics, run: panel('learnBasics') },
    { key: 'inviteTeam', icon: qvUsers, done: checklist.inviteTeam, run: panel('inviteTeam') },
    { key: 'joinCommunity', icon: qvLink, done: checklist.joinCommunity, run: () => (open(settings.communityUrl()), mark('joinCommunity')) },
    { key: 'personalizePlatform', icon: qvBrush, done: checklist.personalizePlatform, run: panel('personalizePlatform') },
    { key: 'checkoutAiAgents', icon: qvMuLogoBrain, done: checklist.checkoutAiAgents, run: panel('aiAgents') },
    {
      key: 'askAiForHelp',
      icon: qvChat,
      done: checklist.askAiForHelp,
      run: () => {
        // Counts as done even when the conversation could not be made.
        mark('askAiForHelp');
        void setAiConversation({ onCreated: (id) => void navigate(`/chats/${id}?type=ai`) }).catch(() => undefined);
      },
    },
    { key: 'downloadApps', icon: qvDownload, done: checklist.downloadApp, run: () => (open(settings.downloadsUrl()), mark('downloadApp')) },
  ];
  const teamItems: Item[] = [
    {
      key: 'setupWorkspace',
      icon: qvRocket,
      done: onboarding?.setupWorkspace === true,
      run: () => {
        const store = useDashboardStore.getState();
        store.setStep(1);
        store.setModal('welcomeuser');
      },
    },
    { key: 'configureWorkspace', icon: qvBrush, done: onboarding?.configureWorkspace === true, run: panel('configureWorkspace') },
  ];
  const { done, total, percent } = onboardingProgress(completedCount, onboarding);

  const askHide = () =>
    openDialog({
      theme: 'none',
      title: t('onboarding.checklist.dismissTitle'),
      body: t('onboarding.checklist.dismissBody'),
      primaryButton: { text: t('onboarding.checklist.dismissHide'), onClick: () => void dismissChecklist()?.catch(() => undefined) },
      secondaryButton: { text: t('general.cancel') },
    });

  return (
    <div data-testid="checklist" className="fixed bottom-4 right-4 z-30 flex max-h-[80vh] w-80 flex-col overflow-hidden rounded-xl border border-primaryBorder bg-primary shadow-2xl">
      <div role="button" tabIndex={0} className="flex cursor-pointer items-center gap-2 px-3 py-2.5" onClick={() => setExpanded((e) => !e)} onKeyDown={(e) => e.key === 'Enter' && setExpanded((x) => !x)}>
        <span className="flex h-7 w-7 items-center justify-center rounded-full bg-secondary">
          <Icon icon={qvCheck} size="small" />
        </span>
        <div className="flex min-w-0 flex-1 flex-col">
          <span className="text-sm font-semibold">{t('onboarding.checklist.gettingStarted')}</span>
          <span className="text-xs text-tertiaryText">
            <span data-testid="checklist-count">
              {done}/{total}
            </span>{' '}
            {t('onboarding.checklist.completed')}
          </span>
        </div>
        <Progress.Bar value={percent} className="h-1.5 w-12" />
        <Button
          size="xsmall"
          variant="ghost"
          data-testid="checklist-toggle"
          aria-expanded={expanded}
          onClick={(e) => {
            e.stopPropagation();
            setExpanded((x) => !x);
          }}
        >
          <Icon icon={qvChrevronDown} size="xsmall" className={expanded ? undefined : 'rotate-180'} />
        </Button>
        <Button
          size="xsmall"
          variant="ghost"
          data-testid="checklist-hide"
          onClick={(e) => {
            e.stopPropagation();
            askHide();
          }}
        >
          <Icon icon={qvClose} size="xsmall" />
        </Button>
      </div>
      {expanded && (
        <div className="max-h-[55vh] overflow-y-auto p-1.5">
          <div className="px-2.5 py-1 text-[11px] font-semibold uppercase tracking-wide text-tertiaryText">{t('onboarding.checklist.personal')}</div>
          {personal.map((item) => (
            <Row key={item.key} item={item} />
          ))}
          <div className="mt-3 px-2.5 py-1 text-[11px] font-semibold uppercase tracking-wide text-tertiaryText">{t('onboarding.checklist.team')}</div>
          {teamItems.map((item) => (
            <Row key={item.key} item={item} />
          ))}
          <button
            type="button"
            data-testid="checklist-book"
            onClick={() => open(settings.bookingUrl())}
            className="mt-2 flex w-full items-center gap-2 rounded-[10px] border border-primaryBorder px-2.5 py-2 text-left"
          >
            <Icon icon={qvBiCalendarMono} size="small" />
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="text-sm font-medium">{t('onboarding.checklist.bookSession')}</span>
              <span className="text-xs text-tertiaryText">{t('onboarding.checklist.bookSessionHint')}</span>
            </span>
            <Icon icon={qvChrevronRight} size="xsmall" />
          </button>
        </div>
      )}
    </div>
  );
}

export default ChecklistPopup;
