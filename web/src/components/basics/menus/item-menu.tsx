import type { ComponentProps, ReactNode } from 'react';
import { Button, ContextMenu, DropdownMenu, Icon, qvEllipsis, type IconDrawing } from '../../../vestrel';
import type { MenuItemComponent } from './menu-item';

export type MenuKind = 'context' | 'dropdownmenu';
export type MenuKit = typeof ContextMenu | typeof DropdownMenu;

/** A right-click menu or a dropdown around `children`; its entries (and their data hooks) exist only while open. */
export function ItemMenu({
  menu = 'context',
  onOpenChange,
  testId,
  children,
  entries,
}: {
  menu?: MenuKind;
  onOpenChange?: (open: boolean) => void;
  testId: string;
  children: ReactNode;
  entries: (Menu: MenuKit, Item: MenuItemComponent) => ReactNode;
}) {
  const Menu: MenuKit = menu === 'context' ? ContextMenu : DropdownMenu;
  return (
    <Menu onOpenChange={onOpenChange}>
      <Menu.Trigger>{children}</Menu.Trigger>
      <Menu.Content data-testid={testId} onClick={(e) => e.stopPropagation()}>
        {entries(Menu, Menu.Item as MenuItemComponent)}
      </Menu.Content>
    </Menu>
  );
}

/** An entry's icon and label. */
export function Entry({ icon, label }: { icon: IconDrawing; label: ReactNode }) {
  return (
    <>
      <Icon icon={icon} size="small" />
      <span className="truncate">{label}</span>
    </>
  );
}

/** A submenu entry. */
export function SubEntry({ Menu, icon, label, children }: { Menu: MenuKit; icon: IconDrawing; label: ReactNode; children: ReactNode }) {
  return (
    <Menu.Sub>
      <Menu.SubTrigger>
        <Entry icon={icon} label={label} />
      </Menu.SubTrigger>
      <Menu.SubContent className="max-h-[300px] overflow-y-auto">{children}</Menu.SubContent>
    </Menu.Sub>
  );
}

/** The dots button of a list item; it passes the dropdown trigger's handlers and ref on to the button. */
export function MenuDotsButton(props: ComponentProps<typeof Button>) {
  return (
    <Button variant="ghost" size="small" aria-label="Menu" {...props}>
      <Icon icon={qvEllipsis} size="small" />
    </Button>
  );
}
