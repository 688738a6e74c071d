import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useApolloClient } from '@apollo/client/react';
import { Avatar, DropdownMenu, Icon, qvHeadset, qvPower, qvSettings, qvShare } from '../../../../vestrel';
import { GET_REFERRAL_TOKEN } from '../../../../js/graphql/workspace';
import { useUserAuth } from '../../../../hooks/auth';
import { useTeamCurrent } from '../../../../hooks/teams/use-team-current';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { isLocalhost } from '../../../../js/utils';
import { openCrisp } from '../../../../utils/analytics/crisp';
import { settings } from '../../../../utils/settings';
import { clearUnreadIndicators } from '../../../../utils/unread/unread-indicator';
import { EventNames } from '../../../../utils/tracking/event-names';
import { openReferralWidget } from '../../../../utils/tracking/referral';
import { track, updateUser } from '../../../../utils/tracking/tracker';

/** Where a signed-out page goes: the sign-in page on development-like origins (the shell's too), else the website. */
export function afterSignOut(location: { origin: string }): string {
  return isLocalhost(location) || !settings.publicWebsite() ? '/signin' : settings.publicWebsite();
}

/** Signs out: the usage event, a blank identity, an empty cache, then the server's sign-out, and away. */
export function useSignOut() {
  const client = useApolloClient();
  const navigate = useNavigate();
  const { logout } = useUserAuth();
  return async () => {
    track(EventNames.AUTH_LOGOUT);
    updateUser({});
    await client.clearStore();
    await logout().catch(() => undefined);
    const target = afterSignOut(window.location);
    await clearUnreadIndicators();
    if (target.startsWith('/')) navigate(target, { replace: true });
    else window.location.assign(target);
  };
}

/** Opens the referral widget for the signed-in user and the current team. */
export function useOpenReferral() {
  const client = useApolloClient();
  const { user } = useCurrentUser();
  const { team } = useTeamCurrent();
  return () =>
    void openReferralWidget(user, team, async () => (await client.query({ query: GET_REFERRAL_TOKEN, fetchPolicy: 'network-only' })).data?.getReferralToken);
}

/** The body of the account menu behind the avatar. */
export function Settings() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { project } = useParams();
  const { user } = useCurrentUser();
  const openReferral = useOpenReferral();
  const signOut = useSignOut();
  const name = [user?.firstname, user?.lastname].filter(Boolean).join(' ');

  return (
    <div data-testid="account-menu">
      <div className="flex items-center gap-2.5 px-2.5 py-2">
        <Avatar size="small" className="rounded-full bg-accent">
          {user?.profileImg && <Avatar.Image src={user.profileImg} alt="" />}
          <Avatar.Fallback className="text-xs text-white">{(user?.firstname?.trim().charAt(0) || 'U').toUpperCase()}</Avatar.Fallback>
        </Avatar>
        <div className="flex min-w-0 flex-col">
          <span data-testid="account-name" className="truncate text-sm font-semibold">
            {name}
          </span>
          <span className="truncate text-[11px] text-tertiaryText">{user?.email}</span>
        </div>
      </div>
      <DropdownMenu.Item data-testid="account-preferences" onClick={() => navigate(`/${project ?? 'overview'}/profile`)}>
        <Icon icon={qvSettings} size="small" />
        {t('categories.preferences')}
      </DropdownMenu.Item>
      <DropdownMenu.Item data-testid="account-support" onClick={() => openCrisp()}>
        <Icon icon={qvHeadset} size="small" />
        {t('categories.livesupport')}
      </DropdownMenu.Item>
      <DropdownMenu.Item
        data-testid="account-referrals"
        onClick={openReferral}
      >
        <Icon icon={qvShare} size="small" />
        {t('categories.referrals')}
      </DropdownMenu.Item>
      <DropdownMenu.Separator />
      <DropdownMenu.Item data-testid="account-logout" onClick={() => void signOut()}>
        <Icon icon={qvPower} size="small" />
        {t('categories.logout')}
      </DropdownMenu.Item>
    </div>
  );
}
