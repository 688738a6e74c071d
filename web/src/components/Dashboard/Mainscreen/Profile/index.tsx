import { Suspense, lazy, type ComponentType, type LazyExoticComponent } from 'react';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { lazyWithRetry } from '../../../../utils/lazy-with-retry';
import { Skeleton } from '../../../../vestrel';
import { SideDrawer } from './SideDrawer';

// Each tab's page, by the route's `:id` ('' for none), joins here when it lands; another `:id` shows an empty page.
export const TABS: Partial<Record<string, LazyExoticComponent<ComponentType>>> = {
  '': lazy(lazyWithRetry(() => import('./Preferences'))),
  analytics: lazy(lazyWithRetry(() => import('./Analytics'))),
  reports: lazy(lazyWithRetry(() => import('./Reports'))),
  agents: lazy(lazyWithRetry(() => import('./Agents'))),
  notifications: lazy(lazyWithRetry(() => import('./Notifications'))),
  'recently-deleted': lazy(lazyWithRetry(() => import('./RecentlyDeleted'))),
  members: lazy(lazyWithRetry(() => import('./Members'))),
  'team-settings': lazy(lazyWithRetry(() => import('./TeamSettings'))),
  templates: lazy(lazyWithRetry(() => import('./Templates'))),
  integrations: lazy(lazyWithRetry(() => import('./Integrations'))),
};

/** The settings page: its side drawer and the tab that the route names. */
export default function Profile() {
  const { id } = useParams();
  const Tab = TABS[id ?? ''];
  return (
    <div data-testid="profile-page" data-tab={id ?? ''} className="flex h-full min-h-0 w-full">
      <SideDrawer />
      <div className="flex min-w-0 flex-1 flex-col">
        {Tab && (
          <Suspense fallback={<Skeleton fullWidth fullHeight />}>
            <Tab />
          </Suspense>
        )}
      </div>
    </div>
  );
}
