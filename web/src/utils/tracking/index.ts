import { authEvents } from '../../hooks/auth/auth-helpers';
import type { EventName } from './event-names';
import { track } from './tracker';
import { pushAuthEvent } from './use-analytics';

export { EventNames, EVENT_PROPERTIES, type EventName } from './event-names';
export { track, updateUser, updateTeam, useTracker, eventProperties, buildStatsigUser } from './tracker';
export { useAnalytics, pushAuthEvent, type AuthEventAction } from './use-analytics';
export { getDefaultUserData } from './device';
export { openReferralWidget } from './referral';
export { trackReditus } from '../analytics/affiliate';
export { useCrisp } from '../../hooks/use-crisp';

// The signed-out forms report through the auth hooks' hand-off; the tracker
// takes it over as soon as it is loaded.
authEvents.track = (name, data) => track(name as EventName, data);
authEvents.signupEvent = (action, user) => void pushAuthEvent({ eventAction: action, user });
