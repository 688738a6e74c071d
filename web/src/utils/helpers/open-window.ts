import { invoke, isDesktopShell, listen, type Unlisten } from '../desktop/bridge';

export interface OpenWindowOptions {
  url: string;
  /** Browser window name (browser only). */
  target?: string;
  /** Browser window features (browser only). */
  features?: string;
  /** `desktop-window` asks for a shell window of its own; honoured only inside the shell. */
  mode?: 'external' | 'desktop-window';
  /** Label of the shell window; opening the same label again brings that window forward. */
  label?: string;
  /** Title of a new shell window. */
  title?: string;
}

// Addresses a browser may open for us. Anything else (javascript:, data:, blob:, file:, ...) could run
// script in our origin or reach local files, and the address may come from another user.
const BROWSER_SCHEMES = new Set(['http:', 'https:', 'mailto:', 'tel:']);

function defaultLabel(): string {
  return `window-${Date.now()}-${Math.random().toString(16).slice(2)}`;
}

async function bringForward(label: string): Promise<void> {
  // Showing and focusing are independent: a window that cannot be focused should still appear.
  await Promise.all([
    invoke('window.show', { label }).catch((e: unknown) => console.warn(`Could not show window ${label}:`, e)),
    invoke('window.set_focus', { label }).catch((e: unknown) => console.warn(`Could not focus window ${label}:`, e)),
  ]);
}

async function createWindow(label: string, url: string, title: string | undefined): Promise<void> {
  const stops: Unlisten[] = [];
  let settled = false;
  const stopListening = () => {
    settled = true;
    for (const stop of stops.splice(0)) stop().catch((e: unknown) => console.warn('Could not stop listening:', e));
  };

  // Listen before asking for the window, so its events cannot pass unseen.
  const listening = await Promise.allSettled([
    listen(
      'window-created',
      () => {
        console.info(`Window ${label} created`);
        stopListening();
      },
      { target: label },
    ),
    listen(
      'window-error',
      (event) => {
        console.error(`Window ${label} could not be created:`, event.payload);
        stopListening();
      },
      { target: label },
    ),
  ]);
  for (const result of listening) {
    if (result.status === 'rejected') console.warn(`Could not listen to the events of window ${label}:`, result.reason);
    else if (settled) result.value().catch(() => undefined);
    else stops.push(result.value);
  }

  try {
    await invoke('webview.create_webview_window', { label, url, title, focus: true, visible: true });
  } catch (e) {
    console.error(`Window ${label} could not be created:`, e);
    stopListening();
  }
}

async function openDesktopWindow(url: string, label: string, title: string | undefined): Promise<void> {
  let windows;
  try {
    windows = await invoke('window.get_all_windows');
  } catch (e) {
    console.error('Could not list the windows:', e);
    return;
  }
  if (windows.some((w) => w.label === label)) await bringForward(label);
  else await createWindow(label, url, title);
}

function openInBrowser(url: string, target: string, features: string | undefined): Window | null {
  let address: URL;
  try {
    address = new URL(url, window.location.href);
  } catch {
    console.warn('Not opening an unreadable address');
    return null;
  }
  if (!BROWSER_SCHEMES.has(address.protocol)) {
    console.warn(`Not opening an address of scheme ${address.protocol}`);
    return null;
  }
  // A page of another site must get no handle on this one; our own pages are handed back to the caller.
  const sameOrigin = address.origin === window.location.origin;
  const windowFeatures = sameOrigin ? features : features ? `${features},noopener` : 'noopener';
  try {
    return window.open(address.href, target, windowFeatures) ?? null;
  } catch (e) {
    console.warn('The browser did not open the address:', e);
    return null;
  }
}

/**
 * Opens a link or a meeting room in a window of its own. In a browser: a new browser window or tab,
 * returned as the browser gives it (null when nothing opened). Inside the shell: a shell window for
 * `desktop-window` (found by label and brought forward, or created), otherwise the system's default
 * application; nothing is returned and the work goes on after the return. Failures are only logged.
 */
export function openWindow(options: OpenWindowOptions): Window | null | undefined {
  const { url, target = '_blank', features, mode = 'external', title } = options;
  if (isDesktopShell()) {
    if (mode === 'desktop-window') {
      void openDesktopWindow(url, options.label ?? defaultLabel(), title).catch((e: unknown) => console.error(e));
    } else {
      invoke('opener.open_url', { url }).then(
        () => console.info('Opened in the default application'),
        (e: unknown) => console.error('Could not open the address in the default application:', e),
      );
    }
    return undefined;
  }
  return openInBrowser(url, target, features);
}
