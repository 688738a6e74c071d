import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, qvArrowLeftSmall } from '../../../../vestrel';
import { useTeamCurrent } from '../../../../hooks/teams/use-team-current';
import { FileUploader } from '../FileUploader';
import { LiveMeetingsBanner } from '../LiveMeetingsBanner';
import { CallWidget } from '../Meetings/call';
import { GlobalTimerWidget } from '../GlobalTimerWidget';
import { RAIL, railLabel, type PanelKey, type RailKey } from './rail';
import { CreateButton } from '../Controls/CreateButton';
import { TeamMenu } from '../Controls/Workspaces';
import { NavigationChat } from './NavigationChat';
import { NavigationMaster } from './NavigationMaster';

/** The team's name as the panel shows it. */
export const teamDisplayName = (name?: string | null) => (!name || name === 'app' ? 'Tessarune' : name);

export interface PanelView {
  list: 'chat' | 'spaces';
  /** Chat list mode; undefined lets the route decide. */
  mode?: 'ai' | 'people';
  /** Spaces tree category while a preview or pending section holds (`overview` meaning none). */
  previewCategory?: string;
  title: RailKey | string;
}

/** What the panel shows: the hover preview wins, then the pending section, then the route. */
export function panelView(o: { effective: PanelKey | null; pathname: string; search: string; askAiSelected: boolean; category?: string }): PanelView {
  const { effective } = o;
  const chat = effective === 'chat' || effective === 'askai' || (!effective && o.pathname.includes('/chat'));
  if (chat) {
    const mode = effective === 'askai' ? 'ai' : effective === 'chat' ? 'people' : undefined;
    const ai = effective === 'askai' || new URLSearchParams(o.search).get('type') === 'ai' || o.askAiSelected;
    return { list: 'chat', mode, title: ai ? 'askai' : 'chats' };
  }
  return {
    list: 'spaces',
    previewCategory: effective ?? undefined,
    title: effective ?? (o.category || 'overview'),
  };
}

export function SecondaryContent(props: {
  effective: PanelKey | null;
  preview: { key: PanelKey; anchor: number } | null;
  pathname: string;
  search: string;
  askAiSelected: boolean;
  category?: string;
}) {
  const { t } = useTranslation();
  const { team } = useTeamCurrent();
  const view = panelView(props);
  const root = useRef<HTMLDivElement>(null);
  const titleLabel = Object.hasOwn(RAIL, view.title)
    ? railLabel(t, RAIL[view.title as RailKey].label)
    : railLabel(t, `sidebar.${view.title}`);

  // Replays the slide on every change of section but the first. The section is
  // what the title names: a rail click passes through pending and route states of
  // the same section, which must not replay it again.
  const sectionKey = `${view.list}:${view.title}`;
  const lists = useRef<HTMLDivElement>(null);
  const shownSection = useRef(sectionKey);
  useEffect(() => {
    if (shownSection.current === sectionKey) return;
    shownSection.current = sectionKey;
    const el = lists.current;
    if (!el) return;
    // The class (not an inline animation) so reduced motion turns it off.
    el.classList.remove('sidebar-panel-switch');
    void el.offsetWidth;
    el.classList.add('sidebar-panel-switch');
  }, [sectionKey]);
  // A layout read, so only while the caret is drawn.
  const top = props.preview ? (root.current?.getBoundingClientRect().top ?? 0) : 0;

  return (
    <div ref={root} data-testid="panel-content" className="relative flex h-full flex-col text-primaryText">
      <div className="flex h-[52px] shrink-0 items-center gap-2 px-3">
        <TeamMenu
          position="bottom"
          trigger={
            <button type="button" data-testid="panel-team-name" className="min-w-0 flex-1 truncate rounded-md px-2 py-1 text-left text-sm font-semibold hover:bg-(--sidebar-hover)">
              {teamDisplayName(team.name)}
            </button>
          }
        />
        <CreateButton />
      </div>
      <div className="h-px shrink-0 bg-primaryBorder" />
      <div className="flex h-9 shrink-0 items-center gap-2 px-4">
        <span
          key={view.title}
          data-testid="panel-title"
          className="sidebar-section-title text-sm font-semibold"
        >
          {titleLabel}
        </span>
        {props.preview && (
          <span
            data-testid="panel-preview-hint"
            className="sidebar-preview-hint flex items-center gap-0.5 text-xs text-secondaryText"
          >
            <Icon icon={qvArrowLeftSmall} size="xsmall" />
            {t('sidebar.preview')}
          </span>
        )}
      </div>
      {props.preview && (
        <span
          data-testid="panel-preview-caret"
          aria-hidden
          className="sidebar-preview-hint absolute -left-1 size-2 rotate-45"
          style={{ top: props.preview.anchor - top - 4, background: 'inherit' }}
        />
      )}
      <div ref={lists} data-testid="panel-lists" data-list={view.list} className="relative min-h-0 flex-1">
        {/* Both lists stay mounted; the hidden one only stops being seen and touched. */}
        <div
          data-slot="spaces-tree"
          data-category={view.list === 'spaces' ? (view.previewCategory ?? props.category ?? 'overview') : undefined}
          data-preview={view.previewCategory !== undefined || undefined}
          className={`absolute inset-0 ${view.list === 'spaces' ? '' : 'invisible pointer-events-none'}`}
        >
          <NavigationMaster
            isPreview={view.previewCategory !== undefined}
            previewCategory={view.previewCategory === 'overview' ? undefined : view.previewCategory}
          />
        </div>
        <div
          data-slot="chat-list"
          data-mode={view.mode}
          className={`absolute inset-0 ${view.list === 'chat' ? '' : 'invisible pointer-events-none'}`}
        >
          <NavigationChat mode={view.mode} />
        </div>
      </div>
      {/* Widgets of other features: live meetings, call, running timer, banner, uploads. */}
      <div data-slot="sidebar-widgets" className="shrink-0">
        <LiveMeetingsBanner />
        <CallWidget />
        <GlobalTimerWidget />
        <FileUploader />
      </div>
    </div>
  );
}
