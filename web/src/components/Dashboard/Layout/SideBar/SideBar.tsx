import { useCallback, useEffect, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { Icon, qvPanelLeft, type SidebarThemeColors } from '../../../../vestrel';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { preloadPage } from '../../Mainscreen/pages';
import { RAIL, SECTION_KEYS, activeRailKey, chatsAddress, findUnusedAiConversation, railLabel, type PanelKey, type RailChat, type RailKey } from './rail';
import { useChatData } from '../../../../hooks/chats/use-chat-data';
import { Invitation } from '../Controls/Invitation';
import { Workspaces } from '../Controls/Workspaces';
import { Chats } from './Chats';
import { SecondaryContent } from './SecondaryContent';
import { SidebarBanner } from './SidebarBanner';
import { SidebarResizeHandle } from './SidebarResizeHandle';

export const HOVER_PREVIEW_DELAY_MS = 150;
const RAIL_WIDTH = 62;

const panelKeyOf = (key: RailKey): PanelKey => (key === 'chats' ? 'chat' : key);

interface Preview {
  key: PanelKey;
  anchor: number;
}

/** The icon rail and the secondary panel, pinned beside it or floating over the page. */
export function SideBar({ themeColors, chats: givenChats, onCreateAiConversation }: {
  themeColors: SidebarThemeColors;
  chats?: readonly RailChat[];
  onCreateAiConversation?: () => Promise<void> | void;
}) {
  const { t } = useTranslation();
  const { allChats } = useChatData();
  const chats: readonly RailChat[] = givenChats ?? allChats;
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const params = useParams();
  const isSidebarActive = useDashboardStore((s) => s.isSidebarActive);
  const setIsSidebarActive = useDashboardStore((s) => s.setIsSidebarActive);
  const sidebarWidth = useDashboardStore((s) => s.sidebarWidth);

  const [preview, setPreview] = useState<Preview | null>(null);
  const [pending, setPending] = useState<PanelKey | null>(null);
  const [askAiSelected, setAskAiSelected] = useState(false);
  const [overlay, setOverlay] = useState(false);
  const [resizing, setResizing] = useState(false);
  const timer = useRef<number | null>(null);
  const askAiNavigating = useRef(false);
  const previewRef = useRef<Preview | null>(null);
  previewRef.current = preview;
  const panelRef = useRef<HTMLDivElement>(null);

  const cancelTimer = useCallback(() => {
    if (timer.current !== null) window.clearTimeout(timer.current);
    timer.current = null;
  }, []);
  useEffect(() => cancelTimer, [cancelTimer]);

  // A change of path ends the pending section; the Ask AI selection survives only the navigation its click caused.
  const firstPath = useRef(true);
  useEffect(() => {
    if (firstPath.current) {
      firstPath.current = false;
      return;
    }
    setPending(null);
    if (askAiNavigating.current) askAiNavigating.current = false;
    else setAskAiSelected(false);
  }, [pathname]);

  const requestPreview = useCallback(
    (key: PanelKey, element: HTMLElement) => {
      const r = element.getBoundingClientRect();
      const next = { key, anchor: r.top + r.height / 2 };
      if (previewRef.current) {
        cancelTimer();
        setPreview(next);
        return;
      }
      cancelTimer();
      timer.current = window.setTimeout(() => {
        timer.current = null;
        setPreview(next);
      }, HOVER_PREVIEW_DELAY_MS);
    },
    [cancelTimer],
  );

  const leaveSidebar = () => {
    cancelTimer();
    setPreview(null);
    setOverlay(false);
  };

  // Another chip's click ends the Ask AI selection at once: the path may not change when that click lands
  // before the Ask AI navigation has rendered.
  const dropAskAi = () => {
    askAiNavigating.current = false;
    setAskAiSelected(false);
  };
  const space = params.project ?? 'overview';
  const clickSection = (key: RailKey) => {
    cancelTimer();
    setPreview(null);
    dropAskAi();
    setPending(panelKeyOf(key));
    navigate(`/${space}/${key === 'overview' ? '' : key}`);
  };
  // The creation under way: a second click before it has answered (a double click) opens the same conversation.
  const creatingAi = useRef(false);
  const clickAskAi = () => {
    cancelTimer();
    setPreview(null);
    setAskAiSelected(true);
    setPending('askai');
    const unused = findUnusedAiConversation(chats);
    const target = unused && `/chats/${unused.id}`;
    // The selection must outlive the navigation this click causes: to the reused
    // conversation, or to the new one the creation opens.
    askAiNavigating.current = target !== pathname;
    if (target) navigate(`${target}?type=ai`);
    else if (!creatingAi.current) {
      creatingAi.current = true;
      Promise.resolve(onCreateAiConversation?.())
        .catch(() => {
          // Nothing opened: the chip goes back to the route's section.
          askAiNavigating.current = false;
          setAskAiSelected(false);
          setPending(null);
        })
        .finally(() => {
          creatingAi.current = false;
        });
    }
  };
  const clickChats = () => {
    cancelTimer();
    setPreview(null);
    dropAskAi();
    setPending('chat');
    navigate(chatsAddress(chats));
  };

  const active = activeRailKey({ askAiSelected, pathname, category: params.category });
  const effective: PanelKey | null = preview?.key ?? pending;
  const showPanel = params.category !== 'profile';

  const chip = (key: RailKey) => {
    const entry = RAIL[key];
    const isActive = active === key;
    const isPreviewed = preview?.key === panelKeyOf(key);
    const lit = isActive || isPreviewed;
    const [from, to] = entry.gradient;
    const style: CSSProperties = {
      ['--mono-accent-from' as string]: from,
      ['--mono-accent-to' as string]: to,
      ['--chip-hover' as string]: themeColors.hover,
      background: isActive ? themeColors.active : isPreviewed ? themeColors.hover : undefined,
      boxShadow: isPreviewed ? `0 0 0 1px ${from}59, 0 0 14px ${from}73` : undefined,
    };
    const onClick = key === 'askai' ? clickAskAi : key === 'chats' ? clickChats : () => clickSection(key);
    return (
      <button
        key={key}
        type="button"
        data-testid={`rail-${key}`}
        data-active={isActive || undefined}
        data-previewed={isPreviewed || undefined}
        data-accent-from={lit ? from : undefined}
        data-accent-to={lit ? to : undefined}
        aria-current={isActive ? 'page' : undefined}
        style={style}
        className={`flex w-[56px] flex-col items-center gap-0.5 rounded-lg py-1.5 text-white transition-colors ${lit ? '' : 'hover:bg-(--chip-hover)'}`}
        onMouseEnter={(e) => {
          if (key === 'docs') preloadPage('docs');
          requestPreview(panelKeyOf(key), e.currentTarget);
        }}
        onClick={onClick}
      >
        <Icon
          icon={entry.icon}
          size="large"
          color={lit ? entry.activeColor : 'white'}
          data-main-color="white"
          data-accent={lit || undefined}
          data-mono-gradient={lit || undefined}
        />
        {/* A long word fits the chip; several words wrap onto a second line. */}
        <span data-testid="rail-label" className={`max-w-full text-center text-[9px] leading-tight ${lit ? 'font-semibold' : ''}`}>
          {railLabel(t, entry.label)}
        </span>
      </button>
    );
  };

  const panel = (
    <>
      <SecondaryContent
        effective={effective}
        preview={preview}
        pathname={pathname}
        search={search}
        askAiSelected={askAiSelected}
        category={params.category}
      />
      <SidebarBanner />
    </>
  );

  return (
    <div
      data-testid="sidebar"
      data-pinned={isSidebarActive}
      className="relative flex h-full shrink-0"
      style={{ background: themeColors.secondary }}
      onMouseLeave={leaveSidebar}
    >
      <nav
        data-testid="rail"
        aria-label="Sections"
        className="relative z-30 flex h-full flex-col items-center rounded-lg pb-2"
        style={{ width: RAIL_WIDTH, backgroundImage: `linear-gradient(to bottom, ${themeColors.gradientFrom}, ${themeColors.gradientTo})` }}
        onMouseEnter={() => setOverlay(true)}
        onMouseLeave={cancelTimer}
      >
        <div data-slot="team-switcher" className="h-11 w-full shrink-0 px-2">
          <Workspaces themeColors={themeColors} />
        </div>
        <div className="flex flex-1 flex-col items-center gap-1.5 overflow-y-auto">
          {SECTION_KEYS.map(chip)}
          <div className="my-1 h-px w-8 bg-white/20" />
          {chip('askai')}
          <div className="my-1 h-px w-8 bg-white/20" />
          {chip('chats')}
          <Chats onMouseEnter={(el) => requestPreview('chat', el)} />
        </div>
        <div className="flex flex-col items-center gap-1.5">
          <Invitation variant="sidebar" themeColors={themeColors} />
          <button
            type="button"
            data-testid="sidebar-pin"
            aria-pressed={isSidebarActive}
            className="flex size-[34px] items-center justify-center rounded-lg text-white hover:bg-(--chip-hover)"
            style={{ background: isSidebarActive ? themeColors.active : undefined, ['--chip-hover' as string]: themeColors.hover }}
            onClick={() => setIsSidebarActive(!isSidebarActive)}
          >
            <Icon icon={qvPanelLeft} size="large" color="white" />
          </button>
        </div>
      </nav>
      {showPanel &&
        (isSidebarActive ? (
          <div
            ref={panelRef}
            data-testid="secondary-panel"
            data-resizing={resizing || undefined}
            className="relative h-full shrink-0"
            style={{ width: sidebarWidth, background: themeColors.secondary, ['--sidebar-hover' as string]: themeColors.secondaryHover }}
          >
            {panel}
            <SidebarResizeHandle panelRef={panelRef} onResizing={setResizing} />
          </div>
        ) : (
          <div
            ref={panelRef}
            data-testid="secondary-panel"
            data-floating
            data-visible={overlay}
            aria-hidden={!overlay}
            className="absolute top-0 bottom-0 z-20 rounded-xl shadow-lg transition-opacity duration-200"
            style={{
              left: RAIL_WIDTH,
              width: sidebarWidth,
              background: themeColors.secondary,
              opacity: overlay ? 1 : 0,
              pointerEvents: overlay ? 'auto' : 'none',
              ['--sidebar-hover' as string]: themeColors.secondaryHover,
            }}
          >
            {panel}
          </div>
        ))}
    </div>
  );
}

