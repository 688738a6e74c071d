import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { ContextMenu, DropdownMenu, Icon, qvCheck } from '../../../vestrel';

/** The repeat choices: the stored value (English words) and its text. */
export const RECURRING_OPTIONS = [
  { value: '', key: 'events.no' },
  { value: 'Daily', key: 'events.daily' },
  { value: 'Weekly', key: 'events.weekly' },
  { value: 'Monthly', key: 'events.monthly' },
  { value: 'Weekdays', key: 'events.weekdays' },
] as const;

/** The text of a repeat value; a value that is none of the choices shows as it is. */
export function useRecurringLabel() {
  const { t } = useTranslation();
  return (value: string | null | undefined) => {
    const option = RECURRING_OPTIONS.find((o) => o.value === (value ?? ''));
    return option ? t(option.key) : String(value);
  };
}

export interface RecurringMenuProps {
  menu?: 'dropdown' | 'context';
  recurring: string | null | undefined;
  setRecurring: (value: string) => void;
  disabled?: boolean;
  children: ReactNode;
  onOpenChange?: (open: boolean) => void;
}

/** How an event repeats. */
export function RecurringMenu({ menu = 'dropdown', recurring, setRecurring, disabled, children, onOpenChange }: RecurringMenuProps) {
  const { t } = useTranslation();
  const Menu = menu === 'context' ? ContextMenu : DropdownMenu;
  const items = RECURRING_OPTIONS.map((o) => (
    <Menu.Item key={o.value} data-testid={`repeat-${o.value || 'none'}`} onClick={() => setRecurring(o.value)}>
      <span className="w-4">{(recurring ?? '') === o.value && <Icon icon={qvCheck} size="small" />}</span>
      {t(o.key)}
    </Menu.Item>
  ));
  if (menu === 'context') {
    return (
      <ContextMenu onOpenChange={onOpenChange}>
        <ContextMenu.Trigger disabled={disabled}>{children}</ContextMenu.Trigger>
        <ContextMenu.Content className="z-[60]">{items}</ContextMenu.Content>
      </ContextMenu>
    );
  }
  return (
    <DropdownMenu onOpenChange={onOpenChange}>
      <DropdownMenu.Trigger disabled={disabled}>{children}</DropdownMenu.Trigger>
      <DropdownMenu.Content position="bottom" className="z-[60]">
        {items}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

export default RecurringMenu;
