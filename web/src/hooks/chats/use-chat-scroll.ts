import { useCallback, useEffect, useLayoutEffect, useRef } from 'react';

export const NEAR_BOTTOM = 80;
export const FETCH_MORE_TOP = 300;
export const FETCH_MORE_DELAY_MS = 800;

interface Row {
  id: string;
  type?: string | null;
}

export interface UseChatScrollOptions {
  chatId: string;
  isAiChat: boolean;
  messages: readonly Row[];
  isFetchingMore: boolean;
  fetchMore: () => Promise<unknown> | unknown;
  hasMore: boolean;
  /** Shows older rows the list already holds; false when none are hidden. */
  revealOlder: () => boolean;
  /** Told when a row starts and stops being held in place, so nothing else moves the view meanwhile. */
  onHold?: (held: boolean) => void;
}

interface Anchor {
  id: string;
  offset: number;
}

const distanceFromBottom = (el: HTMLElement) => el.scrollHeight - el.scrollTop - el.clientHeight;

function firstRow(container: HTMLElement): HTMLElement | null {
  return container.querySelector<HTMLElement>('[id^="message-"]');
}

/**
 * The topmost row the reader sees; a list that mounts only the rows near the view may hold others far away. The
 * list's first row is taken only when no other is in view: older rows arriving above it take away its day line
 * and, when they share its author, its name, so its text moves within it.
 */
function rowInView(container: HTMLElement, firstId: string | undefined): HTMLElement | null {
  const top = container.getBoundingClientRect().top;
  const bottom = top + container.clientHeight;
  let first: HTMLElement | null = null;
  for (const el of container.querySelectorAll<HTMLElement>('[id^="message-"]')) {
    const r = el.getBoundingClientRect();
    if (r.bottom <= top || r.top >= bottom) continue;
    if (el.id !== firstId) return el;
    first = el;
  }
  return first;
}

/** Frames to wait for the rows of a view just scrolled to before holding whatever row is mounted. */
const VIEW_WAIT_FRAMES = 3;

/**
 * How long a fetched page may take to reach the rows: the list learns of it from the cache after the fetch has
 * answered, on a timer of its own. Should the page bring no row (say, only thread replies), the row is let go then.
 */
export const PAGE_WAIT_MS = 1000;

const offsetOf = (container: HTMLElement, el: HTMLElement) => el.getBoundingClientRect().top - container.getBoundingClientRect().top;

/** An element's top within the scrolled content; rows may be positioned by transforms, so offsetTop won't do. */
const contentTop = (container: HTMLElement, el: HTMLElement) => offsetOf(container, el) + container.scrollTop;

/**
 * Scrolling of a message list: lands at the bottom before the first paint, loads older content near the top while
 * keeping the topmost row where the reader sees it, follows new content while the reader is at the bottom, and in
 * AI conversations keeps the newest question at the top while its answer grows.
 */
export function useChatScroll({ chatId, isAiChat, messages, isFetchingMore, fetchMore, hasMore, revealOlder, onHold }: UseChatScrollOptions) {
  const containerRef = useRef<HTMLDivElement>(null);
  const spacerRef = useRef<HTMLDivElement>(null);
  const s = useRef({
    enabled: false,
    initialDone: false,
    stick: true,
    newestUser: undefined as string | undefined,
    pinned: undefined as string | undefined,
    frame: 0,
    releaseFrame: 0,
    viewFrame: 0,
    anchor: null as Anchor | null,
    loading: false,
    // While a fetched page is on its way to the rows: the first row before it.
    awaited: undefined as string | undefined,
    awaitTimer: undefined as ReturnType<typeof setTimeout> | undefined,
    // A row's new size is known but not yet laid out: the render that lays it out must still find the row held.
    resized: false,
  }).current;
  const latest = useRef({ messages, isFetchingMore, fetchMore, hasMore, revealOlder, onHold });
  latest.current = { messages, isFetchingMore, fetchMore, hasMore, revealOlder, onHold };

  const hold = useCallback(
    (anchor: Anchor | null) => {
      cancelAnimationFrame(s.releaseFrame);
      if (!!anchor !== !!s.anchor) latest.current.onHold?.(!!anchor);
      s.anchor = anchor;
    },
    [s],
  );
  // Rows measured after they mount still move what is above the held row; it is let go two frames after the last
  // render that could have moved anything.
  const releaseSoon = useCallback(() => {
    cancelAnimationFrame(s.releaseFrame);
    s.releaseFrame = requestAnimationFrame(() => {
      s.releaseFrame = requestAnimationFrame(() => {
        if (!s.loading && !latest.current.isFetchingMore && s.awaited === undefined && !s.resized) hold(null);
      });
    });
  }, [hold, s]);

  const stopAwaiting = useCallback(() => {
    clearTimeout(s.awaitTimer);
    s.awaited = undefined;
  }, [s]);

  const loadOlder = useCallback(
    (waited = 0) => {
      const container = containerRef.current;
      if (!container || s.loading) return;
      if (!s.anchor) {
        // After a jump the rows of the new view may mount a frame later; the row held must be one the reader sees.
        const first = latest.current.messages[0]?.id;
        const seen = rowInView(container, first ? `message-${first}` : undefined);
        if (!seen && waited < VIEW_WAIT_FRAMES && firstRow(container)) {
          // Scrolling on while the wait runs does not start it again.
          if (waited === 0 && s.viewFrame) return;
          s.viewFrame = requestAnimationFrame(() => {
            s.viewFrame = 0;
            loadOlderRef.current(waited + 1);
          });
          return;
        }
        const row = seen ?? firstRow(container);
        if (row) hold({ id: row.id, offset: offsetOf(container, row) });
      }
      if (latest.current.revealOlder()) return;
      if (latest.current.hasMore && !latest.current.isFetchingMore) {
        s.loading = true;
        const first = latest.current.messages[0]?.id;
        void Promise.resolve(latest.current.fetchMore())
          .then((added) => {
            // The row stays held until the page's rows are in: letting it go before, they would push it down.
            if (added === false || first === undefined || latest.current.messages[0]?.id !== first) return;
            s.awaited = first;
            clearTimeout(s.awaitTimer);
            s.awaitTimer = setTimeout(() => {
              s.awaited = undefined;
              releaseSoon();
            }, PAGE_WAIT_MS);
          })
          .finally(() => {
            s.loading = false;
            releaseSoon();
          });
      } else if (!latest.current.isFetchingMore) hold(null);
    },
    [hold, releaseSoon, s],
  );
  const loadOlderRef = useRef(loadOlder);
  loadOlderRef.current = loadOlder;

  // A conversation change resets the manager; the first 800 ms after opening never load on scroll.
  const seenChat = useRef(chatId);
  useEffect(() => {
    if (seenChat.current !== chatId) {
      seenChat.current = chatId;
      Object.assign(s, { initialDone: false, stick: true, newestUser: undefined, pinned: undefined });
      stopAwaiting();
      hold(null);
      if (spacerRef.current) spacerRef.current.style.height = isAiChat ? '0px' : '8px';
    }
    s.enabled = false;
    const timer = setTimeout(() => {
      s.enabled = true;
      const c = containerRef.current;
      // A first page that does not fill the view would never scroll.
      if (s.initialDone && c && c.scrollTop < FETCH_MORE_TOP) loadOlder();
    }, FETCH_MORE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [chatId, isAiChat, hold, loadOlder, stopAwaiting, s]);

  useEffect(
    () => () => {
      cancelAnimationFrame(s.frame);
      cancelAnimationFrame(s.releaseFrame);
      cancelAnimationFrame(s.viewFrame);
      clearTimeout(s.awaitTimer);
    },
    [s],
  );

  useLayoutEffect(() => {
    const c = containerRef.current;
    if (!c || !messages.length) return;
    if (!s.initialDone) {
      s.initialDone = true;
      c.scrollTop = c.scrollHeight;
      requestAnimationFrame(() => {
        c.scrollTop = c.scrollHeight;
        if (s.enabled && c.scrollTop < FETCH_MORE_TOP) loadOlder();
      });
      return;
    }
    s.resized = false;
    if (s.awaited !== undefined && messages[0]?.id !== s.awaited) stopAwaiting();
    // Whatever was added above the anchor (rows, the skeleton) is compensated before paint.
    if (s.anchor) {
      const el = document.getElementById(s.anchor.id);
      if (el && c.contains(el)) {
        const d = offsetOf(c, el) - s.anchor.offset;
        if (d !== 0) {
          c.scrollTop += d;
          s.stick = distanceFromBottom(c) < NEAR_BOTTOM;
        }
      }
      if (!s.loading && !latest.current.isFetchingMore) releaseSoon();
    }
  });

  // AI conversations: a new question goes to the top of the view, the spacer below it holds the room.
  const newestUser = isAiChat ? [...messages].reverse().find((m) => m.type === 'user')?.id : undefined;
  useEffect(() => {
    if (!isAiChat || !newestUser || newestUser === s.newestUser) return;
    const first = s.newestUser === undefined && !s.initialDone;
    s.newestUser = newestUser;
    if (first) return;
    s.pinned = newestUser;
    requestAnimationFrame(() => {
      const c = containerRef.current;
      const row = document.getElementById(`message-${newestUser}`);
      if (!c || !row || !spacerRef.current) return;
      spacerRef.current.style.height = `${Math.max(0, c.clientHeight - row.getBoundingClientRect().height)}px`;
      s.stick = true;
      requestAnimationFrame(() => {
        c.scrollTop = c.scrollHeight;
      });
    });
  }, [isAiChat, newestUser, s]);

  // Growth of the rows or a smaller container: follow the bottom while the reader is there.
  const hasRows = messages.length > 0;
  useEffect(() => {
    const c = containerRef.current;
    if (!c || !hasRows || typeof ResizeObserver === 'undefined') return;
    const onResize = () => {
      if (s.anchor) return;
      const spacer = spacerRef.current;
      if (isAiChat && s.pinned && spacer) {
        const row = document.getElementById(`message-${s.pinned}`);
        if (row) {
          const height = row.getBoundingClientRect().height;
          const after = Math.max(0, contentTop(c, spacer) - (contentTop(c, row) + height));
          const needed = Math.max(0, c.clientHeight - height - after);
          if (Math.abs(needed - spacer.offsetHeight) > 2) spacer.style.height = `${needed}px`;
          if (needed > 0) return;
        }
      }
      cancelAnimationFrame(s.frame);
      s.frame = requestAnimationFrame(() => {
        if (s.stick) c.scrollTop = c.scrollHeight;
      });
    };
    const observer = new ResizeObserver(onResize);
    observer.observe(c);
    if (c.firstElementChild) observer.observe(c.firstElementChild);
    return () => observer.disconnect();
  }, [hasRows, isAiChat, s]);

  const onScroll = useCallback(() => {
    const c = containerRef.current;
    if (!c) return;
    s.stick = distanceFromBottom(c) < NEAR_BOTTOM;
    if (s.anchor) {
      // The reader's own scrolling is followed; only layout shifts are compensated.
      const el = document.getElementById(s.anchor.id);
      if (el) s.anchor.offset = offsetOf(c, el);
      return;
    }
    if (s.enabled && c.scrollTop < FETCH_MORE_TOP) loadOlder();
  }, [loadOlder, s]);

  /** The id of the row held in place while older content loads, which must stay mounted. */
  const heldRow = useCallback(() => s.anchor?.id, [s]);

  /**
   * To be told, while a row is held, that a row was measured anew and the next render will lay it out: the held row
   * is not let go before that render has kept it in place.
   */
  const resizedWhileHeld = useCallback(() => {
    s.resized = true;
  }, [s]);

  return { containerRef, spacerRef, onScroll, heldRow, resizedWhileHeld };
}
