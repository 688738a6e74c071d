import { useRef, useState, type ChangeEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useTeamCurrent } from '../../../../hooks/teams/use-team-current';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { onboardingProgress, useOnboardingChecklist } from '../../../../hooks/users/use-onboarding-checklist';
import { useUserUpdate } from '../../../../hooks/users/use-user-update';
import {
  Avatar,
  Button,
  DropdownMenu,
  Icon,
  ImageUpdate,
  Progress,
  cn,
  qvAgent,
  qvBiBellMono,
  qvChartPie,
  qvChrevronDown,
  qvChrevronRight,
  qvClipboardPlus,
  qvDisplay,
  qvLink,
  qvSettings,
  qvShare,
  qvTrash,
  qvUsers,
  type IconDrawing,
} from '../../../../vestrel';
import { useChecklistStore } from '../../../stores/checklist-state';
import { useOpenReferral } from '../../Layout/Controls/Settings';
import { TeamSelectorContent } from '../../Layout/Controls/Workspaces';

/** A tab of the settings page; `id` is the route's `:id` ('' for the first tab). */
interface TabItem {
  id: string;
  icon: IconDrawing;
  label: string;
}

/** Reads a chosen picture as a data address; anything but PNG or JPEG is ignored. */
export function readImage(file: File | undefined): Promise<string | null> {
  if (!file || !['image/png', 'image/jpeg'].includes(file.type)) return Promise.resolve(null);
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : null);
    reader.onerror = () => resolve(null);
    reader.readAsDataURL(file);
  });
}

/** A file input's change handler that hands a chosen PNG or JPEG on as a data address; the input is cleared for the next choice. */
export const pickImage = (onPicked: (data: string) => void) => async (e: ChangeEvent<HTMLInputElement>) => {
  const file = e.target.files?.[0];
  e.target.value = '';
  const data = await readImage(file);
  if (data) onPicked(data);
};

function UserCard() {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const { updateUser } = useUserUpdate();
  const input = useRef<HTMLInputElement>(null);
  const [picked, setPicked] = useState('');

  const onPick = pickImage(setPicked);

  return (
    <div className="flex flex-col items-center gap-1 px-4 pb-4 pt-6 text-center">
      <button type="button" data-testid="profile-photo" className="group relative rounded-full" onClick={() => input.current?.click()}>
        <Avatar size="xlarge" className="!h-14 !w-14 !min-w-14 rounded-full bg-accent">
          {user?.profileImg && <Avatar.Image src={user.profileImg} alt="" />}
          <Avatar.Fallback className="text-lg text-white">{(user?.firstname?.trim().charAt(0) || 'U').toUpperCase()}</Avatar.Fallback>
        </Avatar>
        <span className="absolute inset-0 hidden items-center justify-center rounded-full bg-black/50 text-[10px] font-medium text-white group-hover:flex">
          {t('profile.changephoto')}
        </span>
      </button>
      <input ref={input} data-testid="profile-photo-input" type="file" accept="image/png,image/jpeg" className="hidden" onChange={(e) => void onPick(e)} />
      <span data-testid="profile-name" className="mt-1 text-sm font-semibold">
        {[user?.firstname, user?.lastname].filter(Boolean).join(' ')}
      </span>
      <span className="max-w-full truncate text-xs text-tertiaryText">{user?.email}</span>
      {picked && (
        <ImageUpdate
          variant="avatar"
          image={picked}
          setImage={setPicked}
          onChange={(profileImg) => {
            if (user?.id) void updateUser({ id: user.id, profileImg }).catch(() => undefined);
          }}
        />
      )}
    </div>
  );
}

function OnboardingProgress() {
  const { t } = useTranslation();
  const { team } = useTeamCurrent();
  const { completedCount, isDismissed, restoreChecklist } = useOnboardingChecklist();
  const setModalType = useChecklistStore((s) => s.setModalType);
  const { done, total, percent } = onboardingProgress(completedCount, team.onboarding);
  if (percent >= 100) return null;

  const open = () => {
    if (isDismissed) void restoreChecklist()?.catch(() => undefined);
    setModalType('main');
  };

  return (
    <div data-testid="profile-onboarding" className="mx-3 mb-3 flex flex-col gap-2 rounded-lg border border-primaryBorder p-3">
      <div className="flex items-center justify-between text-xs">
        <span className="font-semibold">{t('onboarding.checklist.onboardingLabel')}</span>
        <span data-testid="profile-onboarding-count" className="text-tertiaryText">
          {done}/{total}
        </span>
      </div>
      <Progress.Bar value={percent} className="h-1.5" />
      <Button size="small" variant="secondary" data-testid="profile-onboarding-open" onClick={open}>
        {t('general.open')}
        <Icon icon={qvChrevronRight} size="small" />
      </Button>
    </div>
  );
}

function TabLink({ item, current, onChoose }: { item: TabItem; current: boolean; onChoose: () => void }) {
  return (
    <button
      type="button"
      data-testid="profile-tab"
      data-tab={item.id}
      data-current={current || undefined}
      aria-current={current ? 'page' : undefined}
      onClick={onChoose}
      className={cn('flex w-full items-center gap-2 rounded-md px-2.5 py-1.5 text-left text-sm', current ? 'bg-selected font-medium' : 'hover:bg-secondary-hover')}
    >
      <Icon icon={item.icon} size="small" color="secondaryText" />
      <span className="truncate">{item.label}</span>
    </button>
  );
}

/** The settings page's left column: the user, the getting-started progress and the tabs. */
export function SideDrawer() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { project, id } = useParams();
  const { team } = useTeamCurrent();
  const openReferral = useOpenReferral();
  const current = id ?? '';

  const account: TabItem[] = [
    { id: '', icon: qvDisplay, label: t('categories.preferences') },
    { id: 'templates', icon: qvClipboardPlus, label: t('templates.title') },
    { id: 'notifications', icon: qvBiBellMono, label: t('general.notification_plural') },
    { id: 'analytics', icon: qvChartPie, label: t('profile.analytics') },
  ];
  const teamTabs: TabItem[] = [
    { id: 'team-settings', icon: qvSettings, label: t('general.general') },
    { id: 'agents', icon: qvAgent, label: t('general.agents') },
    { id: 'members', icon: qvUsers, label: 'Members' },
    { id: 'integrations', icon: qvLink, label: t('integrations.title') },
    { id: 'reports', icon: qvClipboardPlus, label: t('reports.reports_ai') },
    { id: 'recently-deleted', icon: qvTrash, label: t('recentlyDeleted.title') },
  ];
  const go = (tab: string) => navigate(`/${project ?? 'overview'}/profile${tab ? `/${tab}` : ''}`);
  const tab = (item: TabItem) => <TabLink key={item.id} item={item} current={item.id === current} onChoose={() => go(item.id)} />;

  return (
    <aside data-testid="profile-drawer" className="flex h-full w-60 shrink-0 flex-col overflow-y-auto border-r border-primaryBorder">
      <UserCard />
      <OnboardingProgress />
      <nav className="flex flex-col gap-0.5 px-2 pb-3">
        <div className="px-2.5 pb-1 pt-2 text-xs font-semibold text-tertiaryText">{t('profile.account')}</div>
        {account.map(tab)}
        <button
          type="button"
          data-testid="profile-referrals"
          onClick={openReferral}
          className="flex w-full items-center gap-2 rounded-md px-2.5 py-1.5 text-left text-sm hover:bg-secondary-hover"
        >
          <Icon icon={qvShare} size="small" color="secondaryText" />
          <span>{t('categories.referrals')}</span>
        </button>
        <div className="flex items-center justify-between px-2.5 pb-1 pt-4">
          <span className="text-xs font-semibold text-tertiaryText">{t('profile.teams.team')}</span>
          <DropdownMenu>
            <DropdownMenu.Trigger>
              <button type="button" data-testid="profile-team-menu" className="flex max-w-[130px] items-center gap-1 rounded px-1 text-xs hover:bg-secondary-hover">
                <span className="truncate">{team.name || 'Tessarune'}</span>
                <Icon icon={qvChrevronDown} size="small" />
              </button>
            </DropdownMenu.Trigger>
            <DropdownMenu.Content position="right" align="start" sideOffset={8} className="min-w-[260px]">
              <TeamSelectorContent />
            </DropdownMenu.Content>
          </DropdownMenu>
        </div>
        {teamTabs.map(tab)}
      </nav>
    </aside>
  );
}
