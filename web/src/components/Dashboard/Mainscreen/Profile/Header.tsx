import type { ReactNode } from 'react';
import { Icon, type IconDrawing } from '../../../../vestrel';

/** The bar over each settings tab: its icon and title. */
export function Header({ icon, color, title }: { icon: IconDrawing; color?: string; title: ReactNode }) {
  return (
    <div data-testid="profile-header" className="flex h-12 shrink-0 items-center gap-2 border-b border-primaryBorder px-4">
      <span className={color ? undefined : 'text-secondaryText'} style={color ? { color } : undefined}>
        <Icon icon={icon} size="medium" color={color ? undefined : 'secondaryText'} />
      </span>
      <span className="text-sm font-semibold">{title}</span>
    </div>
  );
}
