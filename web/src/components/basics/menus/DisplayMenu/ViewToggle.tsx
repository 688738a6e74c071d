import { useTranslation } from 'react-i18next';
import { cn, DropdownMenu, Icon, qvLayoutGrid, qvLayoutList } from '../../../../vestrel';
import type { DisplayPartProps } from './shared';

/** List or Board. */
export function ViewToggle({ filters, onChange }: Omit<DisplayPartProps, 'type'>) {
  const { t } = useTranslation();
  const views = [
    { grid: false, icon: qvLayoutList, label: t('display.list') },
    { grid: true, icon: qvLayoutGrid, label: t('display.board') },
  ];
  return (
    <div className="grid grid-cols-2 gap-2 p-1" data-testid="display-view">
      {views.map((v) => {
        const current = !!filters.grid === v.grid;
        return (
          <DropdownMenu.Item
            key={String(v.grid)}
            version="basic"
            aria-checked={current}
            onClick={() => onChange({ ...filters, grid: v.grid })}
            className={cn(
              'h-14 cursor-pointer flex-col gap-1 rounded-lg border text-sm data-[highlighted]:bg-hover',
              current ? 'border-blue bg-selected font-semibold text-primaryText' : 'border-primaryBorder text-secondaryText',
            )}
          >
            <Icon icon={v.icon} size="small" />
            {v.label}
          </DropdownMenu.Item>
        );
      })}
    </div>
  );
}
