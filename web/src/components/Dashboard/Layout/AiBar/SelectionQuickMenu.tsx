import { createPortal } from 'react-dom';
import { Icon } from '../../../../vestrel';
import type { AiBarAction } from './scopes';
import { useRangeRects } from './use-range-rects';

const GAP_PX = 8;
const TOP_ROOM_PX = 96;
const EDGE_PX = 180;

/** The quick selection actions floating by the quoted passage; pressing them keeps the caret in the bar. */
export function SelectionQuickMenu({ range, active, actions, onAction }: { range?: Range; active: boolean; actions: AiBarAction[]; onAction: (action: AiBarAction) => void }) {
  const rects = useRangeRects(range, active);
  if (!rects.length || !actions.length) return null;
  const first = rects[0];
  const last = rects[rects.length - 1];
  const below = first.top < TOP_ROOM_PX;
  const line = below ? last : first;
  const centre = Math.min(Math.max(line.left + line.width / 2, EDGE_PX), window.innerWidth - EDGE_PX);
  const style = below
    ? { left: centre, top: last.bottom + GAP_PX, transform: 'translateX(-50%)' }
    : { left: centre, top: first.top - GAP_PX, transform: 'translate(-50%, -100%)' };
  return createPortal(
    <div data-testid="selection-quick-menu" data-ai-bar-part className="fixed z-[81] flex gap-1 rounded-lg border border-primaryBorder bg-primary p-1 shadow-lg" style={style}>
      {actions.map((action) => (
        <button
          key={action.id}
          type="button"
          className="flex items-center gap-1 rounded-md px-2 py-1 text-xs hover:bg-primary-hover"
          onMouseDown={(e) => e.preventDefault()}
          onClick={() => onAction(action)}
        >
          <Icon icon={action.icon} size="xsmall" />
          {action.label}
        </button>
      ))}
    </div>,
    document.body,
  );
}
