import { useEffect, useRef } from 'react';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient } from '@apollo/client/react';
import { useLocation } from 'react-router';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import type { User } from '../../js/types';
import { getStateSetting, type UserSetting } from '../../js/utils';
import { isMeetingRoomPage } from '../../utils/data-layer/session';
import i18n from '../../utils/i18n';
import { EventNames } from '../../utils/tracking/event-names';
import { track, updateUser as trackUser } from '../../utils/tracking/tracker';
import { pushAuthEvent } from '../../utils/tracking/use-analytics';
import { useConfigureWorkspace } from '../teams/use-configure-workspace';
import { isOnTeamHost, loadTeamHost } from '../teams/team-host';
import { useTeamCurrent } from '../teams/use-team-current';
import { pushRegistration } from './push-registration';
import { useCurrentUser } from './use-current-user';

// Page-lifetime memory: the user is set up once, each team looked at once.
let initializedUser: string | null = null;
let hostChecked = false;
const lookedAtTeams = new Set<string>();

export function resetInitializeUserForTests(): void {
  initializedUser = null;
  hostChecked = false;
  lookedAtTeams.clear();
}

async function registerPush(client: ApolloClient): Promise<void> {
  try {
    const token = await pushRegistration.fetchToken();
    if (!token) return;
    await pushRegistration.storeToken(client, token);
    track(EventNames.USER_DEVICE_TOKEN_UPDATED, { token });
  } catch (error) {
    console.error('push registration failed', error);
  }
}

export function applyTheme(user: User): void {
  const dark = getStateSetting((user.settings ?? []) as unknown as UserSetting[], 'darkmode').active;
  document.documentElement.setAttribute('data-theme', dark ? 'dark' : 'light');
  try {
    localStorage.setItem('darkmode', dark ? 'true' : 'false');
  } catch {
    // the theme still applies for this page
  }
}

/** Once per page, when the dashboard first knows the user. */
export function useInitializeUser(): void {
  const location = useLocation();
  const client = useApolloClient();
  const { user } = useCurrentUser();
  const { team } = useTeamCurrent();
  const { configureWorkspace } = useConfigureWorkspace();
  const modalOpen = useDashboardStore((s) => !!s.modal);
  const inMeetingRoom = isMeetingRoomPage(location.pathname);
  const configure = useRef(configureWorkspace);
  configure.current = configureWorkspace;

  useEffect(() => {
    if (!user?.id || initializedUser === user.id) return;
    initializedUser = user.id;
    trackUser(user);
    void registerPush(client);
    if (user.logged === false) {
      const login = user.login ?? undefined;
      const who = { id: user.id, email: user.email };
      if (login === 'google' || login === 'apple') void pushAuthEvent({ eventAction: 'userCreated', eventLabel: login, user: who, team });
      void pushAuthEvent({ eventAction: 'userConfirmed', eventLabel: login, user: who, team });
      track(EventNames.AUTH_SIGNUP_COMPLETED, { userId: user.id });
    } else {
      track(EventNames.AUTH_LOGIN_SUCCESSFUL, { userId: user.id });
    }
    applyTheme(user);
    if (user.language) void i18n.changeLanguage(user.language);
  }, [user, team, client]);

  useEffect(() => {
    if (hostChecked || !user?.id || !team.id) return;
    hostChecked = true;
    if (inMeetingRoom) return;
    if (!isOnTeamHost(team.url)) loadTeamHost(team.url, '/');
  }, [user?.id, team.id, team.url, inMeetingRoom]);

  useEffect(() => {
    if (!user?.id || !team.id || inMeetingRoom || modalOpen || lookedAtTeams.has(team.id)) return;
    lookedAtTeams.add(team.id);
    const onboarding = team.onboarding;
    if (onboarding?.initialModal) return;
    configure
      .current(team.id, {
        role: onboarding?.role ?? '',
        teamSize: onboarding?.teamSize ?? '',
        workType: onboarding?.workType ?? [],
        currentTools: onboarding?.currentTools ?? [],
        interestedFeatures: onboarding?.interestedFeatures ?? [],
        initialModal: true,
      })
      .catch(() => undefined);
    const store = useDashboardStore.getState();
    store.setStep(0);
    store.setModal('welcomeuser');
  }, [user?.id, team.id, team.onboarding, inMeetingRoom, modalOpen]);
}
