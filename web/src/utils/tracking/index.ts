export { EventNames, EVENT_PROPERTIES, type EventName } from './event-names';
export { track, updateUser, updateTeam, useTracker, eventProperties, buildStatsigUser } from './tracker';
export { useAnalytics, pushAuthEvent, type AuthEventAction } from './use-analytics';
export { getDefaultUserData } from './device';
export { openReferralWidget } from './referral';
export { trackReditus } from '../analytics/affiliate';
export { useCrisp } from '../../hooks/use-crisp';
export { connectAuthEvents } from './connect';
