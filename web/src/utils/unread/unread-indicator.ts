import { clearAppBadge, setAppBadge } from "./set-app-badge";

const ICONS = {
  on: { favicon: "/favicon2.ico", favicon16: "/favicon2-16x16.png", favicon32: "/favicon2-32x32.png" },
  off: { favicon: "/favicon.ico", favicon16: "/favicon-16x16.png", favicon32: "/favicon-32x32.png" },
};

/** The page's title, the same in every language. */
export const PAGE_TITLE = "Tessarune - All in one platform for your team and your work";

/** Shows the unread total in the page title and favicon, and in the desktop shell's badge and tray. */
export function setNotificationFavicon(total: number): void {
  showInPage(total);
  void setAppBadge(total);
}

/** How long a way out waits for the shell to clear the badge before it loads the next page anyway. */
export const CLEAR_WAIT_MS = 1000;

/** Every way out of the workspace: the title, favicon, badge and tray show no unread count any more. */
export async function clearUnreadIndicators(waitMs: number = CLEAR_WAIT_MS): Promise<void> {
  showInPage(0);
  let timer: ReturnType<typeof setTimeout> | undefined;
  await Promise.race([clearAppBadge(), new Promise<void>((resolve) => (timer = setTimeout(resolve, waitMs)))]);
  clearTimeout(timer);
}

function showInPage(total: number): void {
  const set = total > 0 ? ICONS.on : ICONS.off;
  for (const [id, href] of Object.entries(set)) {
    const link = document.getElementById(id) as HTMLLinkElement | null;
    if (link) link.href = href;
  }
  document.title = total > 0 ? `(${total > 19 ? "+20" : total}) ${PAGE_TITLE}` : PAGE_TITLE;
}

export function useFaviconNotification() {
  return { setNotificationFavicon };
}
