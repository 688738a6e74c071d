import { authEvents } from '../../hooks/auth/auth-events';
import { pushAuthEvent } from '../analytics/page-views';
import type { EventName } from './event-names';
import { track } from './tracker';

/** Plugs the tracker into the signed-out forms' hand-off, so their sign-in, sign-up and recovery events are sent. */
export function connectAuthEvents(): void {
  authEvents.track = (name, data) => track(name as EventName, data);
  authEvents.signupEvent = (action, user) => void pushAuthEvent({ eventAction: action, user });
}
