import { useTranslation } from 'react-i18next';
import { useTaskStateCreate } from '../../../../hooks/tasks/use-task-state-create';
import { cn, Icon, qvPlus } from '../../../../vestrel';

/** The "New Section" tile after a state board's last column. */
export function QuickSection({ grid }: { grid: boolean }) {
  const { t } = useTranslation();
  const { addSection } = useTaskStateCreate();
  return (
    <button
      type="button"
      data-testid="quick-section"
      onClick={addSection}
      className={cn(
        'flex shrink-0 items-center gap-2 rounded-lg text-sm text-tertiaryText hover:bg-hover hover:text-secondaryText',
        grid ? 'h-10 w-[270px] px-3' : 'h-10 w-full px-2',
      )}
    >
      <Icon icon={qvPlus} size="small" />
      {t('general.newsection')}
    </button>
  );
}
