import { useTranslation } from 'react-i18next';
import type { FilterType } from '../../../../hooks/use-display';
import { DropdownMenu } from '../../../../vestrel';

/** Hands the default filters over. */
export function ResetFilters({ defaultFilters, onChange }: { defaultFilters: FilterType; onChange: (filters: FilterType) => void }) {
  const { t } = useTranslation();
  return (
    <DropdownMenu.Item className="justify-center text-secondaryText" onClick={() => onChange(defaultFilters)}>
      {t('general.reset')}
    </DropdownMenu.Item>
  );
}
