export { calculateUnreadCounts } from "./calculate-unread-counts";
export { setNotificationFavicon, useFaviconNotification } from "./unread-indicator";
export { claimAppBadge, setAppBadge } from "./set-app-badge";
