import { afterEach, describe, expect, it, vi } from 'vitest';
import { fetchToken, pushConfig } from './firebase';

// The page's push registration: every way to "no token" ends without asking the messaging service.
describe('fetchToken', () => {
  const register = vi.fn(async () => ({}) as ServiceWorkerRegistration);
  afterEach(() => {
    vi.unstubAllEnvs();
    vi.unstubAllGlobals();
    register.mockClear();
  });
  const browser = (permission: NotificationPermission, answer: NotificationPermission = permission) => {
    const requestPermission = vi.fn(async () => answer);
    vi.stubGlobal('Notification', { permission, requestPermission });
    vi.stubGlobal('PushManager', class {});
    vi.stubGlobal('indexedDB', {});
    Object.defineProperty(navigator, 'serviceWorker', { configurable: true, value: { register, getRegistration: vi.fn(async () => undefined) } });
    return requestPermission;
  };

  it('is off without its configuration, and in test builds', async () => {
    const ask = browser('default', 'granted');
    vi.stubEnv('VITE_FIREBASE_CONFIG', '');
    expect(pushConfig()).toBeNull();
    expect(await fetchToken()).toBeNull();
    vi.stubEnv('VITE_FIREBASE_CONFIG', '{"projectId":"p","messagingSenderId":"1"}');
    vi.stubEnv('VITE_STORY', '1');
    expect(await fetchToken()).toBeNull();
    vi.stubEnv('VITE_FIREBASE_CONFIG', 'not json');
    vi.stubEnv('VITE_STORY', '');
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(await fetchToken()).toBeNull();
    expect(ask).not.toHaveBeenCalled();
    expect(register).not.toHaveBeenCalled();
  });

  it.each<[NotificationPermission, NotificationPermission, number]>([
    ['default', 'denied', 1],
    ['default', 'default', 1],
    ['denied', 'denied', 0],
  ])('with permission %s answered %s: no token, asked %i time(s), no worker', async (permission, answer, asked) => {
    const ask = browser(permission, answer);
    vi.stubEnv('VITE_FIREBASE_CONFIG', '{"projectId":"p","messagingSenderId":"1"}');
    vi.stubEnv('VITE_STORY', '');
    expect(await fetchToken()).toBeNull();
    expect(ask).toHaveBeenCalledTimes(asked);
    expect(register).not.toHaveBeenCalled();
  });
});
