import { Suspense, lazy, useCallback, useMemo, type CSSProperties, type ReactNode } from 'react';
import { getSidebarThemeColors } from '../../../vestrel';
import { useCurrentUser } from '../../../hooks/users/use-current-user';
import { useSubscriptions } from '../../../hooks/subscriptions';
import { useAiConversationsCreate } from '../../../hooks/ai/use-ai-conversations-create';
import { getStateSetting, type UserSetting } from '../../../js/utils';
import { SideBar } from './SideBar/SideBar';
import { SlideBar } from './SlideBar';
import { TopBar } from './TopBar';
import { lazyWithRetry } from '../../../utils/lazy-with-retry';

// Its answers' rendering is not needed for the first paint of the page.
const AiBar = lazy(lazyWithRetry(() => import('./AiBar/AiBar')));

/** The frame around the page: rail and panel, top bar, page with the AI bar, right drawer. */
export function Layout({ children }: { children?: ReactNode }) {
  // Once for the frame's life: they stop when the workspace routes are left.
  useSubscriptions();
  const { user } = useCurrentUser();
  const dark = getStateSetting((user?.settings ?? []) as unknown as UserSetting[], 'darkmode').active;
  const colors = useMemo(() => getSidebarThemeColors(user?.theme ?? 'default', !!dark), [user?.theme, dark]);
  const { setAiConversation } = useAiConversationsCreate();
  // The rail's Ask AI without an unused AI conversation: a new one, which opens. A refusal is the data layer's toast.
  const createAiConversation = useCallback(() => setAiConversation().then(() => undefined), [setAiConversation]);

  const style = {
    '--theme-main': colors.main,
    '--theme-gradient-from': colors.gradientFrom,
    '--theme-gradient-to': colors.gradientTo,
    '--theme-hover': colors.hover,
    '--theme-active': colors.active,
    '--theme-secondary': colors.secondary,
    '--theme-secondary-hover': colors.secondaryHover,
    backgroundColor: colors.secondary,
    transition: 'background-color 300ms, color 300ms',
  } as CSSProperties;

  return (
    <div data-testid="frame" className="flex h-screen w-screen overflow-hidden" style={style}>
      <SideBar themeColors={colors} onCreateAiConversation={createAiConversation} />
      <div className="flex h-full max-h-screen min-w-0 flex-1 flex-col px-2 pt-1">
        <div data-testid="frame-card" className="flex min-h-0 flex-1 flex-col overflow-hidden rounded-t-lg bg-primary shadow-md">
          <TopBar />
          <div className="flex min-h-0 flex-1">
            <div className="relative min-w-0 flex-1">
              {children}
              {/* The AI bar floats over the page. */}
              <Suspense fallback={null}>
                <AiBar />
              </Suspense>
            </div>
            <SlideBar />
          </div>
        </div>
      </div>
    </div>
  );
}
