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
}

interface Anchor {
  id: string;
  offset: number;
}

const distanceFromBottom = (el: HTMLElement) => el.scrollHeight - el.scrollTop - el.clientHeight;

function firstRow(container: HTMLElement): HTMLElement | null {
  return container.querySelector<HTMLElement>('[id^="message-"]');
}

const offsetOf = (container: HTMLElement, el: HTMLElement) => el.getBoundingClientRect().top - container.getBoundingClientRect().top;

/**
 * Scrolling of a message list: lands at the bottom before the first paint, loads older content near the top while
 * keeping the topmost row where the reader sees it, follows new content while the reader is at the bottom, and in
 * AI conversations keeps the newest question at the top while its answer grows.
 */
export function useChatScroll({ chatId, isAiChat, messages, isFetchingMore, fetchMore, hasMore, revealOlder }: UseChatScrollOptions) {
  const containerRef = useRef<HTMLDivElement>(null);
  const spacerRef = useRef<HTMLDivElement>(null);
  const s = useRef({
    enabled: false,
    initialDone: false,
    stick: true,
    newestUser: undefined as string | undefined,
    pinned: undefined as string | undefined,
    frame: 0,
    anchor: null as Anchor | null,
    loading: false,
  }).current;
  const latest = useRef({ isFetchingMore, fetchMore, hasMore, revealOlder });
  latest.current = { isFetchingMore, fetchMore, hasMore, revealOlder };

  const loadOlder = useCallback(() => {
    const container = containerRef.current;
    if (!container || s.loading) return;
    if (!s.anchor) {
      const row = firstRow(container);
      if (row) s.anchor = { id: row.id, offset: offsetOf(container, row) };
    }
    if (latest.current.revealOlder()) return;
    if (latest.current.hasMore && !latest.current.isFetchingMore) {
      s.loading = true;
      void Promise.resolve(latest.current.fetchMore()).finally(() => {
        s.loading = false;
      });
    } else if (!latest.current.isFetchingMore) s.anchor = null;
  }, [s]);

  // A conversation change resets the manager; the first 800 ms after opening never load on scroll.
  const seenChat = useRef(chatId);
  useEffect(() => {
    if (seenChat.current !== chatId) {
      seenChat.current = chatId;
      Object.assign(s, { initialDone: false, stick: true, newestUser: undefined, pinned: undefined, anchor: null });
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
  }, [chatId, isAiChat, loadOlder, s]);

  useEffect(() => () => cancelAnimationFrame(s.frame), [s]);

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
      if (!s.loading && !latest.current.isFetchingMore) s.anchor = null;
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
      spacerRef.current.style.height = `${Math.max(0, c.clientHeight - row.offsetHeight)}px`;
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
          const after = Math.max(0, spacer.offsetTop - (row.offsetTop + row.offsetHeight));
          const needed = Math.max(0, c.clientHeight - row.offsetHeight - after);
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

  return { containerRef, spacerRef, onScroll };
}
