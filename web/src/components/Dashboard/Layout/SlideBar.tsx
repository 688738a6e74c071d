import { Suspense, lazy, useEffect, useRef, useState, type ComponentType, type LazyExoticComponent } from 'react';
import { useLocation } from 'react-router';
import { Skeleton, wheelThroughDialogLock } from '../../../vestrel';
import { useDashboardStore } from '../../stores/dashboard-state';
import { ChatLoader } from '../Mainscreen/Loaders';
import { useColumnDrag } from '../../../hooks/use-column-drag';
import { lazyWithRetry } from '../../../utils/lazy-with-retry';
import { useAnyDialogOpen } from '../../../hooks/use-any-dialog-open';

export const SLIDE_DURATION_MS = 250;
const SLIDE_EASING = 'cubic-bezier(0.32, 0.72, 0, 1)';

export interface DrawerPanes {
  /** The calendar's day agenda. */
  Agenda?: LazyExoticComponent<ComponentType>;
  /** A conversation in its small form. */
  Conversation?: LazyExoticComponent<ComponentType<{ chatId: string; type: 'small' }>>;
}

export const DRAWER_PANES: DrawerPanes = {
  Agenda: lazy(lazyWithRetry(() => import('./Agenda'))),
  Conversation: lazy(lazyWithRetry(() => import('../Chat/Chat'))),
};

/** The right drawer: the calendar agenda or a quick chat. */
export function SlideBar({ panes = DRAWER_PANES }: { panes?: DrawerPanes }) {
  const { pathname } = useLocation();
  const slidebar = useDashboardStore((s) => s.slidebar);
  const chatId = useDashboardStore((s) => s.chatId);
  const width = useDashboardStore((s) => s.slidebarWidth);
  const setSlidebarWidth = useDashboardStore((s) => s.setSlidebarWidth);
  const raised = useAnyDialogOpen();
  const drawer = useRef<HTMLElement>(null);
  const right = useRef(0);
  const { dragging: resizing, start: startResize } = useColumnDrag((x) => setSlidebarWidth(right.current - x));

  // On the chats page the conversation is the page itself.
  const chatOpen = !!chatId && !pathname.startsWith('/chats');
  const open = !!slidebar || chatOpen;

  // The quick chat lingers while it slides out; opening from closed shows a skeleton during the slide.
  const [shownChat, setShownChat] = useState<string | undefined>(chatOpen ? chatId : undefined);
  const [chatMounted, setChatMounted] = useState(chatOpen);
  const wasOpen = useRef(open);
  useEffect(() => {
    const openedFromClosed = !wasOpen.current;
    wasOpen.current = open;
    if (chatOpen) {
      setShownChat(chatId);
      if (!openedFromClosed) {
        setChatMounted(true);
        return;
      }
      setChatMounted(false);
      const t = window.setTimeout(() => setChatMounted(true), SLIDE_DURATION_MS);
      return () => window.clearTimeout(t);
    }
    const t = window.setTimeout(() => {
      setShownChat(undefined);
      setChatMounted(false);
    }, SLIDE_DURATION_MS);
    return () => window.clearTimeout(t);
  }, [chatOpen, chatId, open]);

  // Above a dialog, the dialog must not see the drawer's presses and focus as "outside" (it would close).
  useEffect(() => {
    if (!raised) return;
    const inside = (node: EventTarget | null) => node instanceof Node && !!drawer.current?.contains(node);
    const shield = (e: Event) => {
      if (inside(e.target)) e.stopPropagation();
    };
    const shieldFocusOut = (e: FocusEvent) => {
      if (inside(e.relatedTarget)) e.stopPropagation();
    };
    const body = document.body;
    const kinds = ['pointerdown', 'mousedown', 'focusin'] as const;
    kinds.forEach((k) => body.addEventListener(k, shield));
    body.addEventListener('focusout', shieldFocusOut);
    return () => {
      kinds.forEach((k) => body.removeEventListener(k, shield));
      body.removeEventListener('focusout', shieldFocusOut);
    };
  }, [raised]);

  const { Agenda, Conversation } = panes;
  let content = null;
  if (slidebar === 'calendar') {
    const skeleton = <Skeleton fullWidth fullHeight data-testid="drawer-agenda-loading" />;
    content = Agenda ? <Suspense fallback={skeleton}><Agenda /></Suspense> : skeleton;
  } else if (shownChat) {
    content = (
      <div data-testid="drawer-chat" data-chat-id={shownChat} className="h-full border-l border-primaryBorder">
        {Conversation && chatMounted ? (
          <Suspense fallback={<ChatLoader />}>
            <Conversation chatId={shownChat} type="small" />
          </Suspense>
        ) : (
          <ChatLoader />
        )}
      </div>
    );
  }

  // The drawer and its clip slide together; a drag follows the pointer at once.
  const slide = resizing ? 'none' : `width ${SLIDE_DURATION_MS}ms ${SLIDE_EASING}`;

  return (
    <aside
      ref={drawer}
      data-testid="slidebar"
      data-open={open}
      data-raised={raised || undefined}
      aria-hidden={!open}
      className={`relative h-full shrink-0 overflow-visible ${raised ? 'z-[60]' : ''}`}
      style={{
        width: open ? width : 0,
        transition: slide,
        pointerEvents: open ? 'auto' : 'none',
      }}
      onWheel={raised ? wheelThroughDialogLock : undefined}
    >
      <div className="absolute inset-y-0 left-0 overflow-hidden bg-primary" style={{ width: open ? width : 0, transition: slide }}>
        <div className="h-full" style={{ width }}>
          {content}
        </div>
      </div>
      {open && (
        <div
          data-testid="slidebar-resize-handle"
          role="separator"
          aria-orientation="vertical"
          className="group absolute inset-y-0 -left-1 z-10 w-[9px] cursor-col-resize"
          onMouseDown={(e) => {
            e.preventDefault();
            right.current = drawer.current?.getBoundingClientRect().right ?? window.innerWidth;
            startResize();
          }}
        >
          <div className={`absolute inset-y-0 left-1 w-px transition-colors group-hover:bg-blue ${resizing ? 'bg-blue' : 'bg-transparent'}`} />
        </div>
      )}
    </aside>
  );
}
