import { sha256 } from '../../js/utils';
import { isDevelopment } from '../settings';
import { pushDataLayer } from './tag-manager';

const TITLES: Array<[(path: string) => boolean, string]> = [
  [(p) => p === '/signin', 'Sign In'],
  [(p) => p.startsWith('/signup/forgot'), 'Forgot Password'],
  [(p) => p.startsWith('/signup/recover'), 'Recover Password'],
  [(p) => p.startsWith('/signup/finish'), 'Signup Finish'],
  [(p) => p.startsWith('/signup/verify'), 'Verify Email'],
  [(p) => p.startsWith('/signup/invite'), 'Signup Invite'],
  [(p) => p.startsWith('/signup/user'), 'Signup User'],
  [(p) => p.startsWith('/meetingroom'), 'Meetingroom'],
  [(p) => p.startsWith('/share/media'), 'Share Media'],
  [(p) => p.startsWith('/share/doc'), 'Share Doc'],
  [(p) => p.startsWith('/doceditor'), 'Doc Editor'],
  [(p) => p === '/redirect' || p.startsWith('/mobile'), 'Redirect'],
];

export function getPageTitle(path: string): string {
  return TITLES.find(([test]) => test(path))?.[1] ?? 'Platform';
}

const digests = new Map<string, Promise<string>>();

/** SHA-256 of an e-mail, computed once per e-mail for the life of the page. */
export function hashEmail(email: string): Promise<string> {
  let digest = digests.get(email);
  if (!digest) {
    digest = sha256(email);
    digests.set(email, digest);
  }
  return digest;
}

export interface PageViewUser {
  id?: string;
  email?: string;
}

/** Pushes a virtual page view to the tag manager's data layer (nothing while it is off). */
export async function sendVirtualPageview(
  view: { virtualPath: string; pageTitle: string },
  user: PageViewUser | null,
): Promise<void> {
  if (isDevelopment()) return;
  const hashedEmail = user?.email ? await hashEmail(user.email) : undefined;
  pushDataLayer({
    event: 'virtualPageview',
    pageTitle: view.pageTitle,
    virtualPath: view.virtualPath,
    customerId: user?.id,
    hashedEmail,
  });
}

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
