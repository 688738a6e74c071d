import i18n from "../i18n";
import { PRODUCT, setAppBadge } from "./set-app-badge";

const ICONS = {
  on: { favicon: "/favicon2.ico", favicon16: "/favicon2-16x16.png", favicon32: "/favicon2-32x32.png" },
  off: { favicon: "/favicon.ico", favicon16: "/favicon-16x16.png", favicon32: "/favicon-32x32.png" },
};

/** Shows the unread total in the page title and favicon, and in the desktop shell's badge and tray. */
export function setNotificationFavicon(total: number): void {
  const set = total > 0 ? ICONS.on : ICONS.off;
  for (const [id, href] of Object.entries(set)) {
    const link = document.getElementById(id) as HTMLLinkElement | null;
    if (link) link.href = href;
  }
  const title = i18n.t("unread.page_title", { product: PRODUCT });
  document.title = total > 0 ? `(${total > 19 ? "+20" : total}) ${title}` : title;
  void setAppBadge(total);
}

export function useFaviconNotification() {
  return { setNotificationFavicon };
}
