// The page's push registration through Firebase Cloud Messaging. Off without its build settings (and always in test
// builds): no token is ever asked for and nothing else changes.
import { settingText } from '../settings';

export const PUSH_WORKER = '/firebase-messaging-sw.js';

/** The messaging web configuration, or null when push is off. */
export function pushConfig(): Record<string, string> | null {
  if (import.meta.env.VITE_STORY === '1') return null;
  const text = settingText(import.meta.env.VITE_FIREBASE_CONFIG);
  if (!text) return null;
  try {
    const config = JSON.parse(text) as unknown;
    return config && typeof config === 'object' && Object.keys(config).length ? (config as Record<string, string>) : null;
  } catch {
    console.warn('The push configuration is not JSON: push is off.');
    return null;
  }
}

/** Service workers, push and the storage the messaging library keeps its token in, on a web origin. */
export function canPush(): boolean {
  return (
    /^https?:$/.test(window.location.protocol) &&
    'serviceWorker' in navigator &&
    typeof window.PushManager !== 'undefined' &&
    typeof window.indexedDB !== 'undefined'
  );
}

async function permitted(): Promise<boolean> {
  if (typeof Notification === 'undefined') return true;
  if (Notification.permission === 'default') {
    try {
      return (await Notification.requestPermission()) === 'granted';
    } catch {
      return false;
    }
  }
  return Notification.permission === 'granted';
}

/** The push worker's registration; else the main worker's, when there is one. */
async function workerRegistration(): Promise<ServiceWorkerRegistration | null> {
  try {
    // Its scope holds no page, so it controls none: it only shows and opens pushes.
    return await navigator.serviceWorker.register(PUSH_WORKER, { scope: PUSH_WORKER });
  } catch (error) {
    console.warn('The push worker could not be registered:', error);
    return (await navigator.serviceWorker.getRegistration('/').catch(() => undefined)) ?? null;
  }
}

/** This browser's push token, or null; never rejects. */
export async function fetchToken(): Promise<string | null> {
  try {
    const config = pushConfig();
    if (!config || !canPush() || !(await permitted())) return null;
    const registration = await workerRegistration();
    if (!registration) return null;
    const [{ initializeApp, getApps }, { getMessaging, getToken }] = await Promise.all([import('firebase/app'), import('firebase/messaging')]);
    const app = getApps()[0] ?? initializeApp(config);
    const token = await getToken(getMessaging(app), {
      vapidKey: settingText(import.meta.env.VITE_FIREBASE_VAPID_KEY) || undefined,
      serviceWorkerRegistration: registration,
    });
    return token || null;
  } catch (error) {
    console.warn('No push token:', error);
    return null;
  }
}
