import type { KeyboardEvent, ReactNode } from 'react';
import { Icon, Tooltip, type IconDrawing } from '../../../../vestrel';

/** A section's heading: icon, title and, when given, an "i" whose tooltip explains the section. */
export function SectionHeader({ icon, title, info, testId }: { icon: IconDrawing; title: string; info?: string; testId?: string }) {
  return (
    <div data-testid={testId} className="mb-3 flex items-center gap-1.5 text-tertiaryText">
      <Icon icon={icon} size="small" />
      <h2 className="m-0 text-xs font-semibold uppercase text-tertiaryText">{title}</h2>
      {info && (
        <Tooltip>
          <Tooltip.Trigger asChild>
            <span aria-label={info} className="flex size-3.5 cursor-default items-center justify-center rounded-full border border-current text-[9px] font-bold">
              i
            </span>
          </Tooltip.Trigger>
          <Tooltip.Content side="right" sideOffset={6}>
            {info}
          </Tooltip.Content>
        </Tooltip>
      )}
    </div>
  );
}

/** The one muted line a section shows when it has nothing. */
export function EmptyState({ children, testId }: { children: ReactNode; testId?: string }) {
  return (
    <p data-testid={testId} className="py-6 text-center text-xs text-tertiaryText">
      {children}
    </p>
  );
}

/** Props that make a row act like a button: a click, or Enter while it has the focus. */
export function pressable(onPress: () => void) {
  return {
    role: 'button',
    tabIndex: 0,
    onClick: onPress,
    onKeyDown: (e: KeyboardEvent) => {
      if (e.key === 'Enter') onPress();
    },
  } as const;
}
