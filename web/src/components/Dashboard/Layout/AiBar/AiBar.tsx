import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation } from 'react-router';
import { useChatData } from '../../../../hooks/chats/use-chat-data';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { coveredByDialog, useAnyDialogOpen, useDialogCoversAiBar } from '../../../../hooks/use-any-dialog-open';
import { BorderBeam, Icon, cn, qvCheck, qvChrevronDown, qvClose, qvHistory, qvMaximize, qvMuLogoBrain, qvSend, wheelThroughDialogLock } from '../../../../vestrel';
import { getLiveEditor } from '../../../basics/blocknote/editor-registry';
import { useAiBarStore, type AiBarApplyTarget, type AiBarBubbleItem } from '../../../stores/ai-bar-state';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { AiBarBubble } from './AiBarBubble';
import { DocSelectionHighlight } from './DocSelectionHighlight';
import {
  TARGET_ICONS,
  getAiBarScope,
  getSectionIcon,
  getSectionLabel,
  getTargetPhrase,
  isDocumentEditAction,
  resolveScopeId,
  withSelection,
  type AiBarAction,
} from './scopes';
import { SelectionQuickMenu } from './SelectionQuickMenu';
import { useAiBarAnchorRect } from './use-ai-bar-anchor';
import { useAiBarTarget } from './use-ai-bar-target';
import { useFittingChipCount } from './use-fitting-chip-count';
import { recentAiChats } from '../../../../hooks/chats/chat-items';

const INPUT_MIN_PX = 24;
const INPUT_MAX_PX = 132;
const FREE_WIDTH_PX = 720;
const IDLE_WIDTH_PX = 620;
const DIALOG_REFOCUS_MS = 80;
const HISTORY_SIZE = 12;
const QUICK_ACTIONS = ['selection-spelling', 'selection-improve', 'selection-shorter', 'selection-translate'];


// Off-screen and unseen, whatever style sheet the page has.
const MEASURE_ROW = { position: 'fixed', left: -9999, top: 0, visibility: 'hidden', display: 'flex' } as const;

const isApplePlatform = () => /Mac|iPhone|iPad/i.test(navigator.platform || navigator.userAgent);

/** What the landing place needs of a live editor. */
interface LandingEditor {
  document: { id: string }[];
  getSelection: () => { blocks: { id: string }[] } | undefined;
  getTextCursorPosition: () => { block: { id: string } };
}

/**
 * Where a rewrite would land, read while the editor still knows it: the selected blocks (replaced) for a
 * selection, else the block at the cursor or the last block (written after).
 */
function captureLanding(editorId: string, selection: boolean): AiBarApplyTarget | undefined {
  const editor = getLiveEditor<LandingEditor>(editorId);
  if (!editor) return undefined;
  try {
    if (selection) {
      const blocks = editor.getSelection()?.blocks.map((b) => b.id);
      return { editorId, blockIds: blocks?.length ? blocks : [editor.getTextCursorPosition().block.id], mode: 'replace' };
    }
    const id = editor.getTextCursorPosition()?.block.id ?? editor.document.at(-1)?.id;
    return id ? { editorId, blockIds: [id], mode: 'insert' } : undefined;
  } catch {
    return undefined;
  }
}

const ICON_BUTTON = 'flex size-7 shrink-0 items-center justify-center rounded-md text-secondaryText hover:bg-primary-hover disabled:opacity-40';

/** A round icon button of the bar, labelled by its tooltip text; its press stays inside the bar. */
function BarButton({ label, icon, onPress, disabled, testId }: { label: string; icon: typeof qvClose; onPress: (el: HTMLElement) => void; disabled?: boolean; testId?: string }) {
  return (
    <button
      type="button"
      data-testid={testId}
      aria-label={label}
      title={label}
      disabled={disabled}
      className={ICON_BUTTON}
      onClick={(e) => {
        e.stopPropagation();
        onPress(e.currentTarget);
      }}
    >
      <Icon icon={icon} size="small" />
    </button>
  );
}

type Menu = { kind: 'target' | 'history'; right: number; bottom: number } | null;

/** The assistant's prompt bar at the bottom of the page. */
export function AiBar(props: { meetingLabel?: string; onOpenConversation?: (conversationId?: string) => void }) {
  const { pathname } = useLocation();
  // The chat has its own composer; the full-page editor is for the phone apps.
  if (pathname.includes('/chats') || pathname.startsWith('/doceditor')) return null;
  return <Bar {...props} />;
}

function Bar({ meetingLabel, onOpenConversation }: { meetingLabel?: string; onOpenConversation?: (conversationId?: string) => void }) {
  const { t } = useTranslation();
  const { pathname, search } = useLocation();
  const { project, id2 } = useParams();
  const store = useAiBarStore();
  const { isExpanded, draft, draftAction, bubbles, focusRequest } = store;
  const modal = useDashboardStore((s) => s.modal);
  const { section, targets, target, selectionHost, selectedText, selectionRange, isPainted } = useAiBarTarget({ meetingLabel });
  const inMeeting = meetingLabel !== undefined;

  const root = useRef<HTMLDivElement>(null);
  const container = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLTextAreaElement>(null);
  const [menu, setMenu] = useState<Menu>(null);
  const dialogOpen = useAnyDialogOpen();
  const covered = useDialogCoversAiBar();
  const [turns, setTurns] = useState(0);

  const quoting = target.kind === 'selection' && !!selectedText;
  const scopeId = resolveScopeId({ section, targetKind: target.kind });
  const scope = useMemo(
    () => getAiBarScope({ translate: t, scopeId, targetPhrase: getTargetPhrase(t, target), selectedText }),
    [t, scopeId, target, selectedText],
  );
  const chips = useFittingChipCount(scope.actions.length, `${scope.id}:${scope.actions.map((a) => a.label).join('|')}`);
  const anchor = useAiBarAnchorRect(container, [pathname, modal?.type, id2]);

  // The block editor's own AI button hands the caret to the bar while it holds a selection.
  useEffect(() => {
    store.setHasDocSelection(!!selectedText);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [selectedText]);
  useEffect(() => () => useAiBarStore.getState().setHasDocSelection(false), []);

  const placeCaret = useCallback(() => {
    const el = input.current;
    if (!el) return;
    const active = document.activeElement;
    if (active instanceof HTMLElement && active !== el && !root.current?.contains(active)) active.blur();
    el.focus({ preventScroll: true });
    el.setSelectionRange(el.value.length, el.value.length);
  }, []);

  // Each request for the caret is served on the next frame, once the bar has opened.
  useEffect(() => {
    if (!focusRequest) return;
    const frame = requestAnimationFrame(placeCaret);
    return () => cancelAnimationFrame(frame);
  }, [focusRequest, placeCaret]);

  useEffect(() => {
    if (isExpanded) setTurns((n) => n + 1);
  }, [isExpanded]);

  // Cmd-K / Ctrl-K from anywhere, unless another field or editor takes the chord.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key.toLowerCase() !== 'k' || !(e.metaKey || e.ctrlKey) || e.altKey || e.shiftKey) return;
      const el = e.target as HTMLElement | null;
      const own = el === input.current;
      if (!own && el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.isContentEditable)) return;
      e.preventDefault();
      useAiBarStore.getState().focusBar();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  // A new screen collapses the bar and closes its answers, unless someone is typing in it.
  const route = `${pathname}${search}`;
  const firstRoute = useRef(true);
  useEffect(() => {
    if (firstRoute.current) {
      firstRoute.current = false;
      return;
    }
    if (document.activeElement === input.current) return;
    const s = useAiBarStore.getState();
    s.collapse();
    // Following a link of an answer keeps the answers; any other way to another page closes them.
    if (!root.current?.contains(document.activeElement)) s.closeBubbles();
    s.setTargetOverride(undefined);
    setMenu(null);
  }, [route]);

  // A dialog opening over the open bar gives the caret back to the bar.
  useEffect(() => {
    if (!modal || !useAiBarStore.getState().isExpanded) return;
    // A dialog that covers the bar keeps its own focus.
    const timer = setTimeout(() => !coveredByDialog() && placeCaret(), DIALOG_REFOCUS_MS);
    return () => clearTimeout(timer);
  }, [modal, placeCaret]);

  const inside = (node: EventTarget | null) =>
    node instanceof Node && (!!root.current?.contains(node) || !!(node instanceof Element && node.closest('[data-ai-bar-part]')));

  // A press outside closes the menus and collapses the bar.
  useEffect(() => {
    if (!isExpanded && !menu) return;
    const onDown = (e: MouseEvent) => {
      if (inside(e.target)) return;
      input.current?.blur();
      setMenu(null);
      useAiBarStore.getState().collapse();
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [isExpanded, menu]);

  // Over a dialog, the dialog must not take the bar's presses, focus and Escape for its own.
  useEffect(() => {
    const shield = (e: Event) => {
      if (inside(e.target)) e.stopPropagation();
    };
    const shieldFocusOut = (e: FocusEvent) => {
      if (inside(e.relatedTarget)) e.stopPropagation();
    };
    const kinds = ['pointerdown', 'mousedown', 'focusin'] as const;
    kinds.forEach((k) => document.body.addEventListener(k, shield));
    document.body.addEventListener('focusout', shieldFocusOut);
    return () => {
      kinds.forEach((k) => document.body.removeEventListener(k, shield));
      document.body.removeEventListener('focusout', shieldFocusOut);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The input grows with its text while open.
  useEffect(() => {
    const el = input.current;
    if (!el) return;
    el.style.height = `${INPUT_MIN_PX}px`;
    if (isExpanded) el.style.height = `${Math.min(Math.max(el.scrollHeight, INPUT_MIN_PX), INPUT_MAX_PX)}px`;
  }, [draft, isExpanded]);

  const bubblesBox = useRef<HTMLDivElement>(null);
  const newestBubble = bubbles.at(-1)?.id;
  useEffect(() => {
    const box = bubblesBox.current;
    if (box) box.scrollTop = box.scrollHeight;
  }, [newestBubble]);

  const send = (prompt: string, label: string | undefined, action: string | undefined) => {
    const question = prompt.trim();
    if (!question) return;
    const selection = target.kind === 'selection';
    const editorId = selection ? selectionHost?.editorId : target.editorId;
    const apply = isDocumentEditAction(action) && editorId ? captureLanding(editorId, selection) : undefined;
    store.openBubble({
      question,
      label: label?.trim() || undefined,
      spaceId: target.spaceId ?? project,
      category: section,
      itemId: selection ? selectionHost?.itemId : target.itemId,
      action,
      apply,
    });
    store.collapse();
    setMenu(null);
  };

  const sendDraft = () => send(quoting ? withSelection(draft, selectedText) : draft, draft, draftAction);

  const runAction = (action: AiBarAction) => {
    if (action.mode === 'send') return send(action.prompt, action.label, action.id);
    store.expand(action.prompt, action.id);
    requestAnimationFrame(placeCaret);
  };

  const onKeyDown = (e: ReactKeyboardEvent<HTMLTextAreaElement>) => {
    if (e.key === 'Escape') {
      e.stopPropagation();
      e.preventDefault();
      if (menu) setMenu(null);
      else {
        store.collapse();
        input.current?.blur();
      }
    } else if (e.key === 'Enter' && !e.shiftKey && !e.nativeEvent.isComposing) {
      e.preventDefault();
      sendDraft();
    }
  };

  const openMenu = (kind: 'target' | 'history', el: HTMLElement) => {
    if (menu?.kind === kind) return setMenu(null);
    const r = el.getBoundingClientRect();
    setMenu({ kind, right: window.innerWidth - r.right, bottom: window.innerHeight - r.top + 6 });
  };

  // Panel hand-off: the newest bubble that already has its conversation.
  const handoff = [...bubbles].reverse().find((b) => b.conversationId);
  const panelLabel = handoff ? t('ai_bar.open_in_panel') : onOpenConversation ? t('ai_bar.toggle_panel') : t('ai_bar.open_in_panel_empty');
  const toPanel = (bubble: AiBarBubbleItem | undefined = handoff) => {
    if (!bubble?.conversationId) return onOpenConversation?.();
    store.sendToPanel(bubble);
    if (onOpenConversation) onOpenConversation(bubble.conversationId);
    else useDashboardStore.getState().setChat(bubble.conversationId);
    store.collapse();
  };

  const { allChats } = useChatData();
  const history = useMemo(() => recentAiChats(allChats, HISTORY_SIZE), [allChats]);

  const idle = !isExpanded && !bubbles.length;
  const open = isExpanded || bubbles.length > 0;
  const width = anchor ? anchor.width : Math.min(FREE_WIDTH_PX, idle ? IDLE_WIDTH_PX : FREE_WIDTH_PX);
  const placement = anchor
    ? { left: anchor.offsetLeft, width: idle ? Math.min(anchor.width, IDLE_WIDTH_PX) : anchor.width }
    : { left: '50%', width: `min(${width}px, calc(100% - 32px))`, transform: 'translateX(-50%)' };
  const quickActions = scope.actions.filter((a) => QUICK_ACTIONS.includes(a.id));
  const hint = isApplePlatform() ? '⌘K' : 'Ctrl K';

  return (
    <div ref={container} data-testid="ai-bar-area" data-covered={covered || undefined}
      // Under a covering dialog's overlay (z 40), else over the page and a task dialog.
      className={cn('pointer-events-none inset-x-0 bottom-0', covered ? 'z-[35]' : 'z-[65]', dialogOpen ? 'fixed' : 'absolute')}>
      <div
        ref={root}
        data-testid="ai-bar"
        data-expanded={isExpanded}
        data-section={section}
        data-scope={scope.id}
        data-target={target.kind}
        className="pointer-events-auto absolute bottom-3"
        style={{ ...placement, ...(anchor && idle ? { left: anchor.offsetLeft + (anchor.width - Math.min(anchor.width, IDLE_WIDTH_PX)) / 2 } : {}) }}
        onWheel={dialogOpen ? wheelThroughDialogLock : undefined}
        onKeyDown={(e) => {
          if (e.key === 'Escape') e.stopPropagation();
        }}
        onClick={() => {
          if (!isExpanded) {
            store.expand();
            placeCaret();
          }
        }}
      >
        <BorderBeam size="md" colorVariant="colorful" duration={4.96} strength={isExpanded ? 0.8 : 0.35} borderRadius={16}>
          <div className={cn('flex flex-col gap-2 rounded-2xl border border-primaryBorder bg-primary p-3', open ? 'shadow-2xl' : 'shadow-md')}>
            {bubbles.length > 0 && (
              <div className="relative">
                <button
                  type="button"
                  aria-label={t('ai_bar.minimize')}
                  title={t('ai_bar.minimize')}
                  className="absolute right-0 top-0 z-10 flex size-6 items-center justify-center rounded-full bg-secondary hover:bg-primary-hover"
                  onClick={(e) => {
                    e.stopPropagation();
                    bubbles.forEach((b) => store.dismissBubble(b.id));
                  }}
                >
                  <Icon icon={qvChrevronDown} size="xsmall" />
                </button>
                <div
                  ref={bubblesBox}
                  data-testid="ai-bar-bubbles"
                  className="flex max-h-[min(55vh,520px)] flex-col gap-3 overflow-y-auto pr-8 pt-1 [mask-image:linear-gradient(to_bottom,transparent,black_20px)]"
                >
                  {bubbles.map((b) => (
                    <AiBarBubble key={b.id} bubble={b} onDismiss={() => store.dismissBubble(b.id)} onOpenInPanel={b.conversationId ? () => toPanel(b) : undefined} />
                  ))}
                </div>
              </div>
            )}

            {quoting && (
              <div data-testid="ai-bar-quote" className="flex items-start gap-2 rounded-lg bg-secondary px-3 py-2 text-sm">
                <div className="min-w-0 flex-1">
                  <div className="flex items-center gap-1 text-xs font-semibold text-secondaryText">
                    <Icon icon={qvMuLogoBrain} size="xsmall" />
                    {t('ai_bar.selection.quote_label')}
                  </div>
                  <p className="line-clamp-2">{selectedText}</p>
                </div>
                <BarButton label={t('ai_bar.selection.dismiss')} icon={qvClose} onPress={() => store.setTargetOverride(selectionHost?.kind)} />
              </div>
            )}

            <div className="flex items-center gap-2">
              <span key={turns} className={cn('flex shrink-0', turns > 0 && 'animate-[spin_0.6s_ease-in-out_1]')}>
                <Icon icon={qvMuLogoBrain} size="medium" />
              </span>
              <textarea
                ref={input}
                rows={1}
                aria-label={scope.placeholder}
                placeholder={scope.placeholder}
                value={draft}
                className="min-w-0 flex-1 resize-none bg-transparent text-sm leading-6 outline-none placeholder:text-tertiaryText"
                style={{ height: INPUT_MIN_PX }}
                onChange={(e) => store.setDraft(e.target.value)}
                onFocus={() => {
                  if (!useAiBarStore.getState().isExpanded) store.expand();
                }}
                onKeyDown={onKeyDown}
              />
              <button
                type="button"
                data-testid="ai-bar-target-chip"
                className="flex max-w-[200px] shrink-0 items-center gap-1 rounded-full border border-primaryBorder px-2 py-0.5 text-xs text-secondaryText hover:bg-primary-hover"
                onClick={(e) => {
                  e.stopPropagation();
                  openMenu('target', e.currentTarget);
                }}
              >
                <Icon icon={getSectionIcon(section)} size="xsmall" />
                <span className="truncate">
                  {getSectionLabel(t, section, inMeeting)} · {target.label}
                </span>
                <Icon icon={qvChrevronDown} size="xsmall" />
              </button>
              <BarButton label={t('ai_bar.history.open')} icon={qvHistory} onPress={(el) => openMenu('history', el)} />
              <BarButton testId="ai-bar-panel" label={panelLabel} icon={qvMaximize} disabled={!handoff && !onOpenConversation} onPress={() => toPanel()} />
              {!isExpanded && <kbd className="shrink-0 rounded border border-primaryBorder px-1.5 text-[11px] text-tertiaryText">{hint}</kbd>}
            </div>

            {(isExpanded || quoting) && (
              <div className="flex items-center gap-2">
                <div ref={chips.rowRef} className="relative flex min-w-0 flex-1 gap-1.5 overflow-hidden">
                  {scope.actions.slice(0, chips.fit).map((action) => (
                    <button
                      key={action.id}
                      type="button"
                      data-testid="ai-bar-action"
                      data-action={action.id}
                      className="flex shrink-0 items-center gap-1 whitespace-nowrap rounded-full border border-primaryBorder px-2.5 py-1 text-xs hover:bg-primary-hover"
                      onClick={(e) => {
                        e.stopPropagation();
                        runAction(action);
                      }}
                    >
                      <Icon icon={action.icon} size="xsmall" />
                      {action.label}
                    </button>
                  ))}
                  {/* Every chip at its natural width, off-screen, for the count that fits. */}
                  <div ref={chips.measureRef} aria-hidden className="flex gap-1.5" style={MEASURE_ROW}>
                    {scope.actions.map((action) => (
                      <span key={action.id} className="flex shrink-0 items-center gap-1 whitespace-nowrap rounded-full border px-2.5 py-1 text-xs">
                        <Icon icon={action.icon} size="xsmall" />
                        {action.label}
                      </span>
                    ))}
                  </div>
                </div>
                <button
                  type="button"
                  disabled={!draft.trim()}
                  className="flex shrink-0 items-center gap-1 rounded-full bg-blue px-3 py-1 text-xs font-semibold text-white disabled:opacity-40"
                  onClick={(e) => {
                    e.stopPropagation();
                    sendDraft();
                  }}
                >
                  <Icon icon={qvSend} size="xsmall" />
                  {t('ai_bar.send')}
                </button>
              </div>
            )}
          </div>
        </BorderBeam>
      </div>

      {menu && (
        <div
          data-ai-bar-part
          data-testid={menu.kind === 'target' ? 'ai-bar-target-menu' : 'ai-bar-history-menu'}
          role="menu"
          className={cn(
            'pointer-events-auto fixed z-[82] flex flex-col rounded-lg border border-primaryBorder bg-primary p-1 text-sm shadow-lg',
            menu.kind === 'target' ? 'min-w-[220px]' : 'max-h-[280px] w-[280px] overflow-y-auto',
          )}
          style={{ right: menu.right, bottom: menu.bottom }}
        >
          <div className="px-2 py-1 text-xs font-semibold text-secondaryText">
            {menu.kind === 'target' ? t('ai_bar.target.menu_title') : t('ai_bar.history.menu_title')}
          </div>
          {menu.kind === 'target' &&
            targets.map((x) => (
              <button
                key={x.kind}
                type="button"
                role="menuitem"
                className="flex items-center gap-2 rounded-md px-2 py-1.5 text-left hover:bg-primary-hover"
                onClick={() => {
                  store.setTargetOverride(x.kind);
                  setMenu(null);
                  store.focusBar();
                }}
              >
                <Icon icon={TARGET_ICONS[x.kind]} size="small" />
                <span className="min-w-0 flex-1 truncate">{x.label}</span>
                {x.kind === target.kind && <Icon icon={qvCheck} size="xsmall" />}
              </button>
            ))}
          {menu.kind === 'history' &&
            (history.length ? (
              history.map((c) => (
                <button
                  key={c.id}
                  type="button"
                  role="menuitem"
                  className="flex items-center gap-2 rounded-md px-2 py-1.5 text-left hover:bg-primary-hover"
                  onClick={() => {
                    setMenu(null);
                    store.openBubble({ question: c.name ?? '', label: c.name ?? '', conversationId: c.id });
                    store.collapse();
                  }}
                >
                  <Icon icon={qvMuLogoBrain} size="small" />
                  <span className="min-w-0 flex-1 truncate">{c.name}</span>
                </button>
              ))
            ) : (
              <div className="px-2 py-1.5 text-secondaryText">{t('ai_bar.history.empty')}</div>
            ))}
        </div>
      )}

      <DocSelectionHighlight range={selectionRange} active={!!selectedText && !isPainted} />
      <SelectionQuickMenu range={selectionRange} active={quoting && !isPainted} actions={quickActions} onAction={runAction} />
    </div>
  );
}

export default AiBar;
