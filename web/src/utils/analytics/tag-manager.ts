import { isDevelopment, settings } from '../settings';

type DataLayerWindow = Window & { dataLayer?: unknown[] };

const TAG_MANAGER_SCRIPT = 'https://www.googletagmanager.com/gtm.js';

/** Starts the tag manager once; off in development and without a container id. */
export function initializeAnalytics(win: DataLayerWindow = window): void {
  const id = settings.tagManagerId();
  if (isDevelopment() || !id) return;
  if (Array.isArray(win.dataLayer)) return;
  win.dataLayer = [{ 'gtm.start': Date.now(), event: 'gtm.js' }];
  const doc = win.document;
  const script = doc.createElement('script');
  script.async = true;
  script.src = `${TAG_MANAGER_SCRIPT}?id=${encodeURIComponent(id)}`;
  doc.head.appendChild(script);
}

/** Pushes to the tag manager's data layer when it has started; otherwise nothing is sent. */
export function pushDataLayer(entry: Record<string, unknown>, win: DataLayerWindow = window): boolean {
  if (isDevelopment() || !Array.isArray(win.dataLayer)) return false;
  win.dataLayer.push(entry);
  return true;
}
