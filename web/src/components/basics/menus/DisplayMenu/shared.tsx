import type { ReactNode } from 'react';
import type { DisplayType, FilterType } from '../../../../hooks/use-display';
import { cn, DropdownMenu } from '../../../../vestrel';

/** What every part of the menu gets: the filters, the page kind and where a changed copy goes. */
export interface DisplayPartProps {
  type: DisplayType;
  filters: FilterType;
  /** Hands the changed filters over; the menu closes. */
  onChange: (filters: FilterType) => void;
}

/** A row of the menu: its label, and the current value, which opens the row's list of choices. */
export function DisplayRow({
  label,
  value,
  marked,
  testId,
  children,
  extra,
  contentClassName,
}: {
  label: ReactNode;
  value: ReactNode;
  /** A blue dot: the row's setting is not the default. */
  marked?: boolean;
  testId: string;
  children: ReactNode;
  extra?: ReactNode;
  contentClassName?: string;
}) {
  return (
    <div className="flex items-center gap-1" data-testid={testId}>
      <DropdownMenu.Sub>
        <DropdownMenu.SubTrigger className="min-w-0 flex-1">
          <span className="flex-1 text-secondaryText">{label}</span>
          {marked && <span data-testid="display-marked" className="size-1.5 shrink-0 rounded-full bg-blue" />}
          <span data-testid="display-value" className="max-w-[150px] truncate">
            {value}
          </span>
        </DropdownMenu.SubTrigger>
        <DropdownMenu.SubContent className={contentClassName}>{children}</DropdownMenu.SubContent>
      </DropdownMenu.Sub>
      {extra}
    </div>
  );
}

/** A choice of a row's list; the current one in bold. */
export function Choice({ current, onSelect, children }: { current?: boolean; onSelect: () => void; children: ReactNode }) {
  return (
    <DropdownMenu.Item className={cn(current && 'font-bold')} onClick={onSelect}>
      {children}
    </DropdownMenu.Item>
  );
}
