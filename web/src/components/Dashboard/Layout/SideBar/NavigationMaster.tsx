import { memo, useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useApolloClient } from '@apollo/client/react';
import { DragDropContext, Draggable, Droppable, type DraggableProvided, type DropResult } from '@hello-pangea/dnd';
import { useVirtualizer } from '@tanstack/react-virtual';
import { Button, Icon, Skeleton, cn, qvAllSpaces, qvGripVertical } from '../../../../vestrel';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useSpacePosition } from '../../../../hooks/spaces/use-space-position';
import { useDropTarget } from '../../../../hooks/use-drag-system';
import type { Project } from '../../../../js/types';
import { calculateNewPosition } from '../../../../utils/helpers/calculate-new-position';
import { requestSpaceStates } from '../../../../utils/prefetch/space-states';
import { isTempId } from '../../../../utils/optimistic/generate-cuid';
import { SpaceAvatar } from '../../../basics/SpaceAvatar';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { ContentSpace } from './ContentSpace';
import { SpaceMenu } from '../../../basics/menus/SpaceMenu';
import { NavRow, RowMenuButton } from './NavRow';

const ROW_ESTIMATE = 34;
/** Rows drawn beyond the visible ones, in pixels. */
const OVERSCAN_PX = 400;

/** How long a space's content tree takes to fold away. */
export const COLLAPSE_MS = 200;

/**
 * A space's content tree, folding open and shut: a closing tree stays mounted until its animation has ended, so
 * the animation shows it. Pages that send no transition event end it after the animation's time.
 */
function Collapsible({ open, children }: { open: boolean; children: ReactNode }) {
  const [mounted, setMounted] = useState(open);
  if (open && !mounted) setMounted(true);
  const closing = !open && mounted;
  useEffect(() => {
    if (!closing) return;
    const t = window.setTimeout(() => setMounted(false), COLLAPSE_MS + 100);
    return () => window.clearTimeout(t);
  }, [closing]);
  if (!mounted) return null;
  return (
    <div
      data-testid="space-collapse"
      data-state={closing ? 'closing' : 'open'}
      style={{ display: 'grid', gridTemplateRows: closing ? '0fr' : '1fr', transition: `grid-template-rows ${COLLAPSE_MS}ms ease-out` }}
      onTransitionEnd={(e) => {
        if (closing && e.target === e.currentTarget) setMounted(false);
      }}
    >
      <div className="min-h-0 overflow-hidden">{children}</div>
    </div>
  );
}

/** The section a space row leads to: the route's own category, when it has one. */
const sectionPath = (category?: string) => (category ? `/${category}` : '');

/** Only sections with a content tree expand a space. */
const expands = (category?: string) => !!category && category !== 'overview' && category !== 'meets';

interface SpaceRowProps {
  space: Project;
  category?: string;
  selected: boolean;
  expanded: boolean;
  canExpand: boolean;
  provided: DraggableProvided;
  dragging: boolean;
  style?: React.CSSProperties;
  onOpen: (id: string) => void;
  onToggle: (id: string) => void;
  /** Opens the space's content (a drag held over a collapsed space). */
  onExpand?: (id: string) => void;
  measure?: (el: HTMLElement | null) => void;
  index: number;
}

const SpaceRow = memo(function SpaceRow({ space, category, selected, expanded, canExpand, provided, dragging, style, onOpen, onToggle, onExpand, measure, index }: SpaceRowProps) {
  const ref = useCallback(
    (el: HTMLElement | null) => {
      provided.innerRef(el);
      measure?.(el);
    },
    [provided, measure],
  );
  // Held over for a second, a collapsed space opens, as a folder does.
  const drop = useDropTarget({ id: space.id, name: space.name, __typename: 'Project' }, canExpand ? () => onExpand?.(space.id) : undefined);
  // A shown space's board columns are ready by the time it is opened.
  const client = useApolloClient();
  useEffect(() => requestSpaceStates(client, space.id), [client, space.id]);
  // A space the server has not answered for yet can be neither opened nor changed: it has no real id to name.
  const pending = isTempId(space.id);
  const row = (
    <NavRow
      {...(space.isPersonal ? {} : provided.dragHandleProps)}
      {...drop}
      selected={selected || 'data-drop-active' in drop}
      itemId={space.id}
      label={space.name}
      icon={
        <span
          data-testid="space-expand"
          className={cn(canExpand && 'cursor-pointer')}
          onClick={(e) => {
            if (!canExpand) return;
            e.stopPropagation();
            onToggle(space.id);
          }}
        >
          <SpaceAvatar space={space} />
        </span>
      }
      end={
        !space.isPersonal &&
        !pending && (
          <>
            <span className="hidden text-tertiaryText group-hover/row:flex" aria-hidden>
              <Icon icon={qvGripVertical} size="small" />
            </span>
            <SpaceMenu menu="dropdownmenu" project={space}>
              <RowMenuButton />
            </SpaceMenu>
          </>
        )
      }
      onClick={() => !pending && onOpen(space.id)}
      onKeyDown={(e) => {
        if (e.key === 'Enter' && !pending) onOpen(space.id);
      }}
    />
  );
  return (
    <div
      ref={ref}
      data-index={index}
      {...provided.draggableProps}
      style={{ ...provided.draggableProps.style, ...style }}
      data-testid="space-row"
      data-space={space.id}
      data-expanded={expanded || undefined}
      className={cn('pb-0.5', dragging && 'opacity-90')}
    >
      {space.isPersonal || pending ? row : <SpaceMenu project={space}>{row}</SpaceMenu>}
      <Collapsible open={expanded}>
        <ContentSpace space={space} category={category} />
      </Collapsible>
    </div>
  );
});

/** The spaces tree of the side panel: all spaces, then each space in order, reordered by dragging. */
export function NavigationMaster({ previewCategory, isPreview }: { previewCategory?: string; isPreview?: boolean }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const params = useParams();
  const setModal = useDashboardStore((s) => s.setModal);
  const { spaces, loading } = useSpaceData();
  const { updateSpacePosition } = useSpacePosition();
  const category = isPreview ? previewCategory : params.category;
  const routeSpace = params.project;

  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());
  useEffect(() => {
    setExpanded(routeSpace && expands(category) ? new Set([routeSpace]) : new Set());
  }, [routeSpace, category]);

  const open = useCallback((id: string) => navigate(`/${id}${sectionPath(params.category)}`), [navigate, params.category]);
  const expand = useCallback((id: string) => setExpanded((prev) => (prev.has(id) ? prev : new Set(prev).add(id))), []);
  const toggle = useCallback((id: string) => {
    setExpanded((prev) => {
      const next = new Set(prev);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  }, []);

  const list = spaces ?? [];
  const scroller = useRef<HTMLDivElement | null>(null);
  const virtualizer = useVirtualizer({
    count: list.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_ESTIMATE,
    overscan: Math.ceil(OVERSCAN_PX / ROW_ESTIMATE),
    getItemKey: (i) => list[i]?.id ?? i,
  });

  const onDragEnd = (result: DropResult) => {
    const to = result.destination?.index;
    const from = result.source.index;
    if (to === undefined || to === from) return;
    const moved = list[from];
    if (!moved) return;
    void updateSpacePosition(moved.id, calculateNewPosition(list, from, to));
  };

  if (!loading && spaces && !spaces.length) {
    return (
      <div data-testid="spaces-empty" className="flex flex-col items-center gap-3 px-6 py-8 text-center">
        <img src="/images/basicqv/Noprojects.png" alt="" width={200} />
        <p className="text-sm text-secondaryText">{t('messages.empty-state-v1', { name: t('general.space_plural') })}</p>
        <Button size="small" onClick={() => setModal('project')}>
          {t('general.createspace')}
        </Button>
      </div>
    );
  }
  if (!spaces) {
    return (
      <div data-testid="spaces-loading" aria-busy className="flex flex-col gap-2 px-3 py-2">
        {[0, 1, 2, 3, 4].map((i) => (
          <Skeleton key={i} fullWidth height={28} />
        ))}
      </div>
    );
  }

  const allSelected = !routeSpace;
  return (
    <div data-testid="spaces-tree" className="flex h-full flex-col pt-1">
      <NavRow
        data-testid="all-spaces"
        selected={allSelected}
        icon={<Icon icon={qvAllSpaces} size="large" />}
        label={t('general.allspaces')}
        onClick={() => navigate(`/overview${sectionPath(params.category)}`)}
      />
      <DragDropContext onDragEnd={onDragEnd}>
        <Droppable
          droppableId="spaces-list"
          mode="virtual"
          renderClone={(provided, snapshot, rubric) => {
            const space = list[rubric.source.index];
            return (
              <SpaceRow
                space={space}
                index={rubric.source.index}
                selected={space.id === routeSpace}
                expanded={false}
                canExpand={false}
                provided={provided}
                dragging={snapshot.isDragging}
                onOpen={() => {}}
                onToggle={() => {}}
              />
            );
          }}
        >
          {(provided) => (
            <div
              data-testid="spaces-list"
              ref={(el) => {
                provided.innerRef(el);
                scroller.current = el;
              }}
              {...provided.droppableProps}
              className="min-h-0 flex-1 overflow-y-auto pt-0.5"
            >
              <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
                {virtualizer.getVirtualItems().map((item) => {
                  const space = list[item.index];
                  return (
                    <Draggable key={space.id} draggableId={space.id} index={item.index} isDragDisabled={!!space.isPersonal}>
                      {(p, snapshot) => (
                        <SpaceRow
                          space={space}
                          category={category}
                          index={item.index}
                          selected={space.id === routeSpace}
                          expanded={expanded.has(space.id)}
                          canExpand={expands(category)}
                          provided={p}
                          dragging={snapshot.isDragging}
                          style={{ position: 'absolute', top: item.start, left: 0, width: '100%' }}
                          measure={virtualizer.measureElement}
                          onOpen={open}
                          onToggle={toggle}
                          onExpand={expand}
                        />
                      )}
                    </Draggable>
                  );
                })}
              </div>
            </div>
          )}
        </Droppable>
      </DragDropContext>
    </div>
  );
}

export default NavigationMaster;
