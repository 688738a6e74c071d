export { calculateUnreadCounts } from "./calculate-unread-counts";
export { clearUnreadIndicators, setNotificationFavicon, useFaviconNotification } from "./unread-indicator";
export { claimAppBadge, clearAppBadge, setAppBadge } from "./set-app-badge";
