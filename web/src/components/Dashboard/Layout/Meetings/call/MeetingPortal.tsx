import { useEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { PortalContainerContext } from '../../../../../vestrel';
import { isDesktopShell } from '../../../../../utils/desktop/bridge';
import { MeetingWindowContext } from './meeting-window-context';

const FEATURES = 'width=800,height=600';

/** Copies the page's style sheets into the other window: linked ones as links, inline ones as style elements. */
function copyStyles(to: Window) {
  for (const sheet of Array.from(document.styleSheets)) {
    try {
      if (sheet.href) {
        const link = to.document.createElement('link');
        link.rel = 'stylesheet';
        link.href = sheet.href;
        to.document.head.appendChild(link);
      } else {
        const style = to.document.createElement('style');
        style.textContent = Array.from(sheet.cssRules, (rule) => rule.cssText).join('\n');
        to.document.head.appendChild(style);
      }
    } catch (error) {
      console.warn('A style sheet could not be copied to the meeting window', error);
    }
  }
}

/** Keeps the other window's theme (the `data-theme` attribute and the classes of the root) as the page's. */
function followTheme(to: Window): () => void {
  const copy = () => {
    const from = document.documentElement;
    const root = to.document.documentElement;
    const theme = from.getAttribute('data-theme');
    if (theme === null) root.removeAttribute('data-theme');
    else root.setAttribute('data-theme', theme);
    root.className = from.className;
  };
  copy();
  const observer = new MutationObserver(copy);
  observer.observe(document.documentElement, { attributes: true, attributeFilter: ['data-theme', 'class'] });
  return () => observer.disconnect();
}

/**
 * The call in a browser window of its own. Under the desktop program it never opens (meetings there have their
 * own windows); `onClose` is then called at once, as when the browser refuses the window or the user closes it.
 */
export function MeetingPortal({ children, onClose, title = 'Meeting' }: { children: ReactNode; onClose: () => void; title?: string }) {
  const [target, setTarget] = useState<{ win: Window; container: HTMLElement; root: HTMLElement } | null>(null);
  const opened = useRef<Window | null>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => {
    if (isDesktopShell()) {
      console.warn('The meeting does not pop out under the desktop program');
      closeRef.current();
      return;
    }
    // One window per pop-out, also when the effect runs twice.
    if (opened.current && !opened.current.closed) return;
    const win = window.open('', '', FEATURES);
    if (!win) {
      closeRef.current();
      return;
    }
    opened.current = win;
    win.document.title = title;
    copyStyles(win);
    const unfollow = followTheme(win);
    const root = win.document.createElement('div');
    root.style.height = '100vh';
    const container = win.document.createElement('div');
    container.id = 'meeting-portal-root';
    container.style.position = 'relative';
    container.style.zIndex = '9999';
    win.document.body.style.margin = '0';
    win.document.body.append(root, container);
    const onUnload = () => {
      unfollow();
      opened.current = null;
      setTarget(null);
      closeRef.current();
    };
    win.addEventListener('beforeunload', onUnload);
    setTarget({ win, container, root });
    return () => {
      win.removeEventListener('beforeunload', onUnload);
      unfollow();
      opened.current = null;
      win.close();
    };
  }, [title]);

  if (!target) return null;
  return createPortal(
    <MeetingWindowContext.Provider value={target.win}>
      <PortalContainerContext.Provider value={target.container}>{children}</PortalContainerContext.Provider>
    </MeetingWindowContext.Provider>,
    target.root,
  );
}
