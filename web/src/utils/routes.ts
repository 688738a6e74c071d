/** Routes that render at once, without the workspace prefetch. */
export function isLightweightRoute(path: string): boolean {
  return (
    path === '/signin' ||
    path === '/redirect' ||
    ['/signup', '/mobile', '/meetingroom', '/share', '/doceditor'].some((prefix) => path.startsWith(prefix))
  );
}

const SPACE_PREFIX = /^\/[0-9a-f]{24}/i;

/** Routes whose screen is the dashboard, which signals readiness itself. */
export function isDashboardRoute(path: string): boolean {
  return (
    path === '/' ||
    path.startsWith('/chats') ||
    path.startsWith('/doceditor') ||
    path.startsWith('/overview') ||
    SPACE_PREFIX.test(path)
  );
}
