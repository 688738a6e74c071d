import type { ReactElement } from 'react';
import { useTranslation } from 'react-i18next';
import { Avatar, DropdownMenu, Icon, Tooltip, qvBiCalendarMono, qvChrevronDown, qvSearch, qvSmartphone } from '../../../vestrel';
import { Navigation } from './Controls/Navigation';
import { Settings } from './Controls/Settings';
import { Notifications } from './Notifications';
import { useCurrentUser } from '../../../hooks/users/use-current-user';
import { useDashboardStore } from '../../stores/dashboard-state';
import { userColor } from '../../basics/blocknote/user-color';
import type { User } from '../../../js/types';

function WithTooltip({ text, children }: { text: string; children: ReactElement }) {
  return (
    <Tooltip>
      <Tooltip.Trigger asChild>{children}</Tooltip.Trigger>
      <Tooltip.Content>{text}</Tooltip.Content>
    </Tooltip>
  );
}

/** The signed-in user's picture, or the first letter of the first name on the user's own colour. */
export function AccountAvatar({ user }: { user?: Pick<User, 'id' | 'firstname' | 'profileImg'> | null }) {
  const initial = (user?.firstname?.trim().charAt(0) || 'U').toUpperCase();
  return (
    <Avatar size="xsmall" data-testid="account-avatar" className="rounded-full text-white" style={{ backgroundColor: userColor(user?.id) }}>
      {user?.profileImg && <Avatar.Image src={user.profileImg} alt="" />}
      <Avatar.Fallback className="text-xs text-white">{initial}</Avatar.Fallback>
    </Avatar>
  );
}

/** Title, search, quick actions and the account menu above the page. */
export function TopBar() {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const setModal = useDashboardStore((s) => s.setModal);
  const slidebar = useDashboardStore((s) => s.slidebar);
  const setSlidebar = useDashboardStore((s) => s.setSlidebar);
  const calendarOpen = slidebar === 'calendar';

  return (
    <header data-testid="topbar" className="flex h-12 shrink-0 items-center gap-3 border-b border-primaryBorder px-3">
      <div data-slot="topbar-title" className="flex min-w-0 flex-1 items-center">
        <Navigation />
      </div>
      <button
        type="button"
        data-testid="topbar-search"
        className="flex h-8 w-full max-w-[320px] flex-1 items-center gap-2 rounded-lg border border-primaryBorder px-3 text-sm text-secondaryText hover:bg-primary-hover"
        onClick={() => setModal('search')}
      >
        <Icon icon={qvSearch} size="small" />
        <span>{t('taskmanagement.search')}</span>
      </button>
      <div className="flex flex-1 items-center justify-end gap-1">
        {!user?.deviceId && (
          <WithTooltip text={t('phone.title')}>
            <button type="button" data-testid="topbar-phone" aria-label={t('phone.title')} className="rounded-md p-1.5 hover:bg-primary-hover" onClick={() => setModal('phone')}>
              <Icon icon={qvSmartphone} size="medium" />
            </button>
          </WithTooltip>
        )}
        <WithTooltip text={t('general.calendar')}>
          <button
            type="button"
            data-testid="topbar-calendar"
            aria-label={t('general.calendar')}
            aria-pressed={calendarOpen}
            className={`rounded-md p-1.5 hover:bg-primary-hover ${calendarOpen ? 'bg-primary-hover' : ''}`}
            onClick={() => setSlidebar(calendarOpen ? undefined : 'calendar')}
          >
            <Icon icon={qvBiCalendarMono} size="medium" data-accent={calendarOpen || undefined} />
          </button>
        </WithTooltip>
        <Notifications />
        <DropdownMenu>
          <WithTooltip text={t('profile.profile')}>
            <DropdownMenu.Trigger>
              <button type="button" data-testid="topbar-account" aria-label={t('profile.profile')} className="flex items-center gap-1 rounded-md p-1 hover:bg-primary-hover">
                <AccountAvatar user={user} />
                <Icon icon={qvChrevronDown} size="xsmall" />
              </button>
            </DropdownMenu.Trigger>
          </WithTooltip>
          <DropdownMenu.Content position="bottom" align="end" sideOffset={10} className="min-w-[240px]">
            <Settings />
          </DropdownMenu.Content>
        </DropdownMenu>
      </div>
    </header>
  );
}
