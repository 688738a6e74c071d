import { useTranslation } from 'react-i18next';
import { daysLeft, newestFirst, RETENTION_DAYS, useDeletedItems } from '../../../../../hooks/use-deleted-items';
import type { DeletedItem } from '../../../../../js/types';
import {
  Button,
  ButtonIcon,
  Icon,
  Skeleton,
  openDialog,
  qvBiCalendarMono,
  qvBiDocMono,
  qvBiFileMono,
  qvBrackets,
  qvClipboardPlus,
  qvFolder,
  qvHistory,
  qvTask,
  qvTrash,
  qvWorkspace,
  type IconDrawing,
} from '../../../../../vestrel';
import { Header } from '../Header';

const TYPES: Record<string, { key: string; icon: IconDrawing }> = {
  task: { key: 'taskmanagement.task', icon: qvTask },
  doc: { key: 'docs.doc', icon: qvBiDocMono },
  file: { key: 'files.file', icon: qvBiFileMono },
  folder: { key: 'files.folder', icon: qvFolder },
  event: { key: 'events.event', icon: qvBiCalendarMono },
  space: { key: 'general.space', icon: qvWorkspace },
  list: { key: 'recentlyDeleted.type-list', icon: qvBrackets },
  template: { key: 'recentlyDeleted.type-template', icon: qvClipboardPlus },
};

function Row({ item, restoring, onRestore, onPurge }: { item: DeletedItem; restoring: boolean; onRestore: () => void; onPurge: () => void }) {
  const { t } = useTranslation();
  const type = TYPES[item.type ?? ''];
  const label = type ? t(type.key) : (item.type ?? '');
  const line = [label, item.project?.name, t('recentlyDeleted.days-left', { count: daysLeft(item) })].filter(Boolean).join(' · ');
  return (
    <li data-testid="deleted-item" data-id={item.id} className="group flex items-center gap-3 px-4 py-3">
      <Icon icon={type?.icon ?? qvTask} size="medium" color="secondaryText" />
      <div className="flex min-w-0 flex-1 flex-col">
        <span data-testid="deleted-item-name" className="truncate text-sm font-medium">
          {item.name || t('general.untitled')}
        </span>
        <span data-testid="deleted-item-line" className="truncate text-xs text-tertiaryText">
          {line}
        </span>
      </div>
      <div className="hidden items-center gap-1 group-hover:flex group-focus-within:flex">
        <Button size="small" variant="secondary" data-testid="deleted-item-restore" disabled={restoring} onClick={onRestore}>
          {t('recentlyDeleted.restore')}
        </Button>
        <ButtonIcon variant="ghost" size="small" data-testid="deleted-item-purge" aria-label={t('general.delete')} icon={<Icon icon={qvTrash} size="small" />} onClick={onPurge} />
      </div>
    </li>
  );
}

/** The recycle bin: deleted items, each to restore or to delete for good. */
export default function RecentlyDeleted() {
  const { t } = useTranslation();
  const { items, loading, restoreItem, purgeItem, restoring } = useDeletedItems();

  const confirmPurge = (item: DeletedItem) => {
    const type = TYPES[item.type ?? ''];
    openDialog({
      title: item.name || t('general.untitled'),
      body: t('recentlyDeleted.sure-purge', { name: (type ? t(type.key) : (item.type ?? '')).toLowerCase() }),
      primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void purgeItem(item) },
      secondaryButton: { text: t('general.cancel') },
    });
  };

  return (
    <div data-testid="recently-deleted-tab" className="flex h-full min-h-0 flex-col">
      <Header icon={qvTrash} title={t('recentlyDeleted.title')} />
      <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-6">
        <p className="flex items-center gap-2 text-xs text-secondaryText">
          <Icon icon={qvHistory} size="small" color="secondaryText" />
          {t('recentlyDeleted.note', { days: RETENTION_DAYS })}
        </p>
        <ul data-testid="deleted-items" className="divide-y divide-primaryBorder rounded-lg border border-primaryBorder">
          {!items && loading ? (
            Array.from({ length: 4 }, (_, i) => (
              <li key={i} className="px-4 py-3">
                <Skeleton className="h-8 w-full" />
              </li>
            ))
          ) : !items?.length ? (
            <li data-testid="deleted-items-empty" className="px-4 py-6 text-center text-sm text-tertiaryText">
              {t('recentlyDeleted.empty')}
            </li>
          ) : (
            newestFirst(items).map((item) => (
              <Row key={item.id} item={item} restoring={restoring} onRestore={() => void restoreItem(item)} onPurge={() => confirmPurge(item)} />
            ))
          )}
        </ul>
      </div>
    </div>
  );
}
