import { useCallback, useMemo } from 'react';
import { pushAuthEvent, sendVirtualPageview as pushPageview, type AnalyticsUser, type AuthEventAction } from '../analytics/page-views';
import { isDevelopment } from '../settings';
import { useCurrentUser } from '../../hooks/users/use-current-user';
import { useTeamCurrent } from '../../hooks/teams/use-team-current';

export { pushAuthEvent, type AnalyticsUser, type AuthEventAction };

/** Page views and sign-up milestones for the tag manager, for the signed-in user. */
export function useAnalytics() {
  const { user } = useCurrentUser('cache-only');
  const { team } = useTeamCurrent({ fetchPolicy: 'cache-only' });
  const id = user?.id;
  const email = user?.email;

  const sendVirtualPageview = useCallback(
    ({ virtualPath, pageTitle }: { virtualPath: string; pageTitle: string }) => {
      if (isDevelopment()) return;
      void pushPageview({ virtualPath, pageTitle }, { id: id ?? undefined, email: email ?? undefined });
    },
    [id, email],
  );

  const sendAuthEvent = useCallback(
    ({ eventAction, eventLabel, user: given }: { eventAction: AuthEventAction; eventLabel?: string; user?: AnalyticsUser }) => {
      if (isDevelopment()) return;
      void pushAuthEvent({ eventAction, eventLabel, user: given ?? { id, email }, team });
    },
    [id, email, team],
  );

  return useMemo(() => ({ sendVirtualPageview, sendAuthEvent }), [sendVirtualPageview, sendAuthEvent]);
}
