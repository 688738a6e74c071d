import { setAppBadge } from "./set-app-badge";

const ICONS = {
  on: { favicon: "/favicon2.ico", favicon16: "/favicon2-16x16.png", favicon32: "/favicon2-32x32.png" },
  off: { favicon: "/favicon.ico", favicon16: "/favicon-16x16.png", favicon32: "/favicon-32x32.png" },
};

/** The page's title, the same in every language. */
export const PAGE_TITLE = "Tessarune - All in one platform for your team and your work";

/** Shows the unread total in the page title and favicon, and in the desktop shell's badge and tray. */
export function setNotificationFavicon(total: number): void {
  const set = total > 0 ? ICONS.on : ICONS.off;
  for (const [id, href] of Object.entries(set)) {
    const link = document.getElementById(id) as HTMLLinkElement | null;
    if (link) link.href = href;
  }
  document.title = total > 0 ? `(${total > 19 ? "+20" : total}) ${PAGE_TITLE}` : PAGE_TITLE;
  void setAppBadge(total);
}

export function useFaviconNotification() {
  return { setNotificationFavicon };
}
