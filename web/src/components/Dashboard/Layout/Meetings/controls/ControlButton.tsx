import type { ReactNode } from 'react';
import { cn, DropdownMenu, Icon, Tooltip, type IconDrawing } from '../../../../../vestrel';

export type ControlMode = 'toolbar' | 'floating';

/**
 * One meeting control: a boxed button on the page's colours ('toolbar') or a white icon over the dark preview
 * ('floating'). `off` draws the icon red (a muted microphone, a camera switched off); `highlighted` marks a
 * feature in use.
 */
export function ControlButton({
  icon,
  label,
  mode = 'toolbar',
  off = false,
  highlighted = false,
  danger = false,
  disabled = false,
  onClick,
  testId,
  menu = false,
  iconClassName,
  children,
}: {
  icon: IconDrawing;
  label: string;
  mode?: ControlMode;
  off?: boolean;
  highlighted?: boolean;
  danger?: boolean;
  disabled?: boolean;
  onClick?: () => void;
  testId?: string;
  /** The button opens the menu of the DropdownMenu around it. */
  menu?: boolean;
  iconClassName?: string;
  children?: ReactNode;
}) {
  const button = (
    <button
      type="button"
      aria-label={label}
      aria-pressed={highlighted || undefined}
      data-testid={testId}
      data-off={off ? 'true' : undefined}
      disabled={disabled}
      onClick={onClick}
      className={cn(
        'inline-flex h-10 min-w-10 items-center justify-center rounded-lg transition-colors duration-150 disabled:cursor-not-allowed disabled:opacity-60',
        mode === 'toolbar'
          ? 'border border-primaryBorder bg-primary text-primaryText hover:bg-primary-hover'
          : 'text-white hover:bg-white/15',
        highlighted && (mode === 'toolbar' ? 'border-blue bg-blue/10 text-blue' : 'bg-white/25'),
        danger && 'border-red bg-red text-white hover:bg-red-hover',
      )}
    >
      <Icon icon={icon} size="large" className={cn(off && 'text-red', iconClassName)} />
      {children}
    </button>
  );
  return (
    <Tooltip>
      <Tooltip.Trigger>{menu ? <DropdownMenu.Trigger>{button}</DropdownMenu.Trigger> : button}</Tooltip.Trigger>
      <Tooltip.Content>{label}</Tooltip.Content>
    </Tooltip>
  );
}
