import type { ComponentType, MouseEvent, ReactNode } from 'react';

/** A menu item of either kind of menu (dropdown or right-click): sub-lists render into the one their menu uses. */
export type MenuItemComponent = ComponentType<{
  children?: ReactNode;
  className?: string;
  disabled?: boolean;
  onSelect?: (e: Event) => void;
  onClick?: (e: MouseEvent<HTMLDivElement>) => void;
  version?: 'list' | 'basic';
}>;
