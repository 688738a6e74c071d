import { useCallback, useMemo } from 'react';
import { hashEmail, sendVirtualPageview as pushPageview } from '../analytics/page-views';
import { pushDataLayer } from '../analytics/tag-manager';
import { isDevelopment } from '../settings';
import { useCurrentUser } from '../../hooks/users/use-current-user';
import { useTeamCurrent } from '../../hooks/teams/use-team-current';

export type AuthEventAction = 'userCreated' | 'userConfirmed';

export interface AnalyticsUser {
  id?: string | null;
  email?: string | null;
}

/** Pushes a sign-up milestone (`getStartedFlow`) to the tag manager's data layer. */
export async function pushAuthEvent(event: {
  eventAction: AuthEventAction;
  eventLabel?: string;
  user?: AnalyticsUser | null;
  team?: { id?: string | null; invited?: readonly unknown[] | null; storage?: number | null } | null;
}): Promise<void> {
  if (isDevelopment()) return;
  const { user, team } = event;
  const hashedEmail = user?.email ? await hashEmail(user.email) : undefined;
  pushDataLayer({
    event: 'getStartedFlow',
    eventAction: event.eventAction,
    eventLabel: event.eventLabel,
    customerId: user?.id ?? undefined,
    hashedEmail,
    teamInvitedCount: team?.invited?.length ?? 0,
    teamId: team?.id ?? undefined,
    teamStorage: team?.storage ?? undefined,
  });
}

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
