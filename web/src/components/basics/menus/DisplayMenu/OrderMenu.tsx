import { useTranslation } from 'react-i18next';
import type { DisplayType } from '../../../../hooks/use-display';
import { DropdownMenu, Icon, qvArrowDown, qvArrowUp } from '../../../../vestrel';
import { Choice, DisplayRow, type DisplayPartProps } from './shared';

const ORDERS: Record<DisplayType, readonly string[]> = {
  task: ['default', 'duedate', 'name', 'assignee', 'priority', 'sprint'],
  file: ['default', 'name', 'type', 'uploaded', 'author', 'shared'],
  doc: ['default', 'title', 'updated', 'shared'],
  folder: ['default', 'title', 'updated', 'shared'],
};

export const ordersOf = (type: DisplayType) => ORDERS[type];

/** Flips the direction: an up arrow while ascending. */
export function DirectionButton({ filters, onChange, inMenu = false }: Omit<DisplayPartProps, 'type'> & { inMenu?: boolean }) {
  const { t } = useTranslation();
  const asc = filters.asc !== false;
  const props = {
    'aria-label': asc ? t('display.ascending') : t('display.descending'),
    'data-testid': 'display-direction',
    'data-asc': asc,
    onClick: () => onChange({ ...filters, asc: !asc }),
  };
  const arrow = <Icon icon={asc ? qvArrowUp : qvArrowDown} size="small" />;
  if (inMenu)
    return (
      <DropdownMenu.Item version="basic" className="size-[34px] shrink-0 cursor-pointer rounded-small hover:bg-hover data-[highlighted]:bg-selected" {...props}>
        {arrow}
      </DropdownMenu.Item>
    );
  return (
    <button type="button" className="flex size-5 items-center justify-center rounded-sm hover:bg-hover" {...props}>
      {arrow}
    </button>
  );
}

/** The order of the items and its direction. */
export function OrderMenu({ type, filters, onChange }: DisplayPartProps) {
  const { t } = useTranslation();
  const orders = ORDERS[type];
  const current = orders.includes(filters.order) ? filters.order : 'default';
  return (
    <DisplayRow
      testId="display-order"
      label={t('order.order_by')}
      value={t(`order.${current}`)}
      marked={current !== 'default'}
      extra={<DirectionButton filters={filters} onChange={onChange} inMenu />}
    >
      {orders.map((order) => (
        <Choice key={order} current={order === current} onSelect={() => onChange({ ...filters, order })}>
          {t(`order.${order}`)}
        </Choice>
      ))}
    </DisplayRow>
  );
}
