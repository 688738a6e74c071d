import { forwardRef, type HTMLAttributes, type ReactNode } from 'react';
import { Icon, cn, qvEllipsis } from '../../../../vestrel';

export interface NavRowProps extends HTMLAttributes<HTMLDivElement> {
  selected?: boolean;
  /** A row whose menu is open, or that is picked, gets an inset outline. */
  outlined?: boolean;
  icon?: ReactNode;
  /** The item whose name this row shows: its id names the element that in-place renaming finds. */
  itemId?: string;
  label: ReactNode;
  bold?: boolean;
  /** Shown after the name (buttons, badges). */
  end?: ReactNode;
}

/** One row of the side panel's lists. */
export const NavRow = forwardRef<HTMLDivElement, NavRowProps>(function NavRow(
  { selected, outlined, icon, itemId, label, bold, end, className, ...rest },
  ref,
) {
  return (
    <div
      ref={ref}
      role="button"
      tabIndex={0}
      data-selected={selected || undefined}
      className={cn(
        'group/row mx-2 flex min-h-8 cursor-pointer items-center gap-2 rounded-md px-1.5 text-[13px] text-primaryText outline-none',
        selected ? 'bg-(--sidebar-hover)' : 'hover:bg-[color-mix(in_srgb,var(--sidebar-hover)_60%,transparent)]',
        outlined && 'shadow-[inset_0_0_0_1px_var(--color-blue,#0fc8ef)]',
        className,
      )}
      {...rest}
    >
      {icon !== undefined && <span className="flex size-6 shrink-0 items-center justify-center">{icon}</span>}
      <span id={itemId ? `text-navigation-${itemId}` : undefined} className={cn('min-w-0 flex-1 truncate', (selected || bold) && 'font-semibold')}>
        {label}
      </span>
      {end}
    </div>
  );
});

/** The unread badge of the lists: red, "99+" above 99. */
export function UnreadBadge({ count, className }: { count?: number | null; className?: string }) {
  if (!count || count <= 0) return null;
  return (
    <span data-testid="unread-badge" className={cn('min-w-[18px] shrink-0 rounded-full bg-red px-1 text-center text-[10px] font-semibold leading-[18px] text-white', className)}>
      {count > 99 ? '99+' : count}
    </span>
  );
}

/** The "…" of a row: shown while the row is hovered or its menu is open. */
export const RowMenuButton = forwardRef<HTMLButtonElement, HTMLAttributes<HTMLButtonElement>>(function RowMenuButton({ className, ...rest }, ref) {
  return (
    <button
      ref={ref}
      type="button"
      aria-label="…"
      data-testid="row-menu-button"
      className={cn('hidden shrink-0 rounded p-0.5 hover:bg-(--sidebar-hover) group-hover/row:flex data-[state=open]:flex', className)}
      {...rest}
    >
      <Icon icon={qvEllipsis} size="small" />
    </button>
  );
});
