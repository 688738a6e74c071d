import { useEffect } from 'react';
import { useLocation } from 'react-router';
import { useCurrentUser } from '../../hooks/users/use-current-user';
import { getPageTitle, sendVirtualPageview } from '../../utils/analytics/page-views';
import { readUserCookie } from '../../utils/cookies';

/**
 * A virtual page view on every change of path, and again when the signed-in user's id or e-mail changes (the user
 * record arriving after the page, an e-mail changed in the profile). Its own component, so that the user record's
 * changes re-render nothing else.
 */
export function PageViews() {
  const { pathname } = useLocation();
  const { user } = useCurrentUser('cache-only');
  const cookie = readUserCookie();
  const id = user?.id ?? cookie?.id;
  const email = user?.email ?? cookie?.email;
  useEffect(() => {
    void sendVirtualPageview({ virtualPath: pathname, pageTitle: getPageTitle(pathname) }, { id, email });
  }, [pathname, id, email]);
  return null;
}
