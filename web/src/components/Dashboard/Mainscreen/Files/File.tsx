import { memo, type DragEvent, type HTMLAttributes, type MouseEvent, type ReactNode, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord, Folder, Project } from '../../../../js/types';
import { typeFile } from '../../../../js/utils';
import { useAge } from '../../../../hooks/use-age';
import { FileThumbnail, CoverTile } from '../../../basics/FileThumbnail';
import { SpaceAvatar } from '../../../basics/SpaceAvatar';
import { UserAvatar, fullName } from '../../../basics/UserAvatar';
import { DRAG_SOURCE_CLASSES, GRID_CARD_CLASSES, ITEM_MENU_ACTIVE_CLASS, actionRevealClasses, dropTargetProps } from '../../../basics/item-styles';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { Checkbox, Icon, ITEM_ATTR, cn, qvBiFolder, qvBiTaskMono, qvLink, qvSpinner } from '../../../../vestrel';

export type FileItem = (FileRecord & { __typename?: 'File'; progress?: number }) | (Folder & { __typename: 'Folder'; task?: { id: string; name?: string | null; color?: string | null } | null });

export const isFolderItem = (item: FileItem): item is Extract<FileItem, { __typename: 'Folder' }> => item.__typename === 'Folder';
/** A recording the server is still processing. */
export const isProcessingRecording = (item: FileItem) => !isFolderItem(item) && item.location === 'uploading';

/** The kind shown in a row: "folder", "story", else the type's label (lower case), else "unknown". */
export function kindLabel(item: FileItem): string {
  if (isFolderItem(item)) return 'folder';
  if (item.category === 'story') return 'story';
  return typeFile(item.type).toLowerCase();
}

/** A menu trigger wrapping the item passes its handlers (right click, pointer) and ref through these. */
type TriggerProps = Omit<HTMLAttributes<HTMLDivElement>, 'onToggle' | 'onDragStart' | 'onDragOver' | 'onDragLeave' | 'onDragEnd' | 'onDrop'> & { ref?: Ref<HTMLDivElement> };

export interface FileProps extends TriggerProps {
  item: FileItem;
  grid: boolean;
  selected: boolean;
  anySelected: boolean;
  allSpaces: boolean;
  space?: Project;
  dragged: boolean;
  dropActive: boolean;
  menuOpen: boolean;
  /** The item's dots menu. */
  actions?: ReactNode;
  onToggle: (item: FileItem) => void;
  onOpen: (item: FileItem) => void;
  onDragStart: (e: DragEvent, item: FileItem) => void;
  onDragOver: (e: DragEvent, item: FileItem) => void;
  onDragLeave: (e: DragEvent) => void;
  onDragEnd: () => void;
  onDrop: (e: DragEvent, item: FileItem) => void;
}

function TaskChip({ task }: { task: { id: string; name?: string | null; color?: string | null } }) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      title={`${t('general.open')} ${task.name ?? ''}`}
      className="flex items-center gap-1 rounded-md px-1.5 py-0.5 text-xs text-white"
      style={{ background: task.color || 'var(--color-blue)' }}
      onClick={(e) => {
        e.stopPropagation();
        useDashboardStore.getState().setModal('task', { id: task.id });
      }}
    >
      <Icon icon={qvBiTaskMono} size="xsmall" />
      {t('taskmanagement.task')}
    </button>
  );
}

/** One folder or file, as a card of the grid or a row of the list. */
export const File = memo(function File({ item, grid, selected, anySelected, allSpaces, space, dragged, dropActive, menuOpen, actions, onToggle, onOpen, onDragStart, onDragOver, onDragLeave, onDragEnd, onDrop, className, style, ...trigger }: FileProps) {
  const { t } = useTranslation();
  const age = useAge();
  const processing = useDashboardStore((s) => (isFolderItem(item) ? s.processingFolders[item.id] : undefined));
  const folder = isFolderItem(item);
  const file = folder ? null : item;
  const task = folder ? item.task : null;
  const selectable = !folder && !isProcessingRecording(item);
  const draggable = !folder && (file?.progress ?? 100) >= 100;
  const processingLabel = processing === 'moving' ? t('files.moving') : processing === 'duplicating' ? t('files.duplicating') : null;
  const folderLine = processingLabel ?? (task ? t('files.files_from_task') : t('files.folder'));
  const fileLine = file ? [file.type ? typeFile(file.type) : t('files.unknown'), age(file.createdAt)].filter(Boolean).join(' · ') : '';

  const box = !folder && (
    <span className={cn('flex items-center', anySelected ? 'opacity-100' : actionRevealClasses(false))} onClick={(e: MouseEvent) => e.stopPropagation()}>
      <Checkbox aria-label={item.name ?? ''} checked={selected} disabled={!selectable} onCheckedChange={() => onToggle(item)} />
    </span>
  );
  const icon = processing ? <Icon icon={qvSpinner} className="animate-spin" /> : task ? <Icon icon={qvBiTaskMono} /> : <Icon icon={qvBiFolder} />;
  const common = {
    ...trigger,
    [ITEM_ATTR]: item.id,
    'data-testid': folder ? 'folder-item' : 'file-item',
    'data-name': item.name ?? '',
    draggable,
    onClick: () => onOpen(item),
    onDragStart: draggable ? (e: DragEvent) => onDragStart(e, item) : undefined,
    onDragEnd: draggable ? onDragEnd : undefined,
    ...(folder
      ? { ...dropTargetProps(dropActive), onDragOver: (e: DragEvent) => onDragOver(e, item), onDragLeave, onDrop: (e: DragEvent) => onDrop(e, item) }
      : {}),
  };
  const active = menuOpen ? ITEM_MENU_ACTIVE_CLASS : undefined;
  const title = (
    <span id={`text-dashboard-${item.id}`} className="truncate text-sm font-medium">
      {item.name}
    </span>
  );

  if (grid) {
    return (
      <div {...common} style={style} className={cn(GRID_CARD_CLASSES, 'h-[200px] cursor-pointer', dragged && DRAG_SOURCE_CLASSES, dropActive && 'border-blue', active, className)}>
        {box && <div className="absolute left-2 top-2 z-10">{box}</div>}
        <div className={cn('absolute bottom-12 right-2 z-10', actionRevealClasses(menuOpen))} onClick={(e) => e.stopPropagation()}>
          {actions}
        </div>
        <div className="relative h-[140px] shrink-0 bg-secondary">
          {task && (
            <div className="absolute right-2 top-2 z-10">
              <TaskChip task={task} />
            </div>
          )}
          {folder ? (
            <div className="flex h-full items-center justify-center">
              <CoverTile>{icon}</CoverTile>
            </div>
          ) : (
            <FileThumbnail layout="grid" type={file!.type} category={file!.category} base64={file!.base64} url={file!.url} location={file!.location} name={file!.name} bytes={file!.size} duration={file!.duration} originId={file!.id} />
          )}
        </div>
        <div className="flex min-w-0 flex-col gap-0.5 px-3 py-2">
          {title}
          <span className="truncate text-xs text-secondaryText">{folder ? folderLine : fileLine}</span>
        </div>
      </div>
    );
  }

  const author = file?.author;
  return (
    <div
      {...common}
      className={cn(
        'group grid h-11 cursor-pointer items-center gap-2 border-b border-primaryBorder px-4 text-sm hover:bg-secondary',
        dragged && DRAG_SOURCE_CLASSES,
        dropActive && 'bg-blue/10',
        active,
        className,
      )}
      style={{ ...style, gridTemplateColumns: fileColumns(allSpaces) }}
    >
      <span>{box}</span>
      <span className="flex items-center">
        {folder ? icon : <FileThumbnail size="small" type={file!.type} category={file!.category} base64={file!.base64} url={file!.url} name={file!.name} originId={file!.id} />}
      </span>
      {title}
      <span>{file?.shared && <Icon icon={qvLink} size="small" />}</span>
      {allSpaces && <span className="flex items-center">{space && <SpaceAvatar space={space} />}</span>}
      <span className="truncate text-xs text-secondaryText">{processingLabel ?? (task ? <TaskChip task={task} /> : kindLabel(item))}</span>
      <span data-testid="file-date" className="truncate text-xs text-secondaryText">{age(file?.createdAt)}</span>
      <span className="flex min-w-0 items-center gap-1.5 truncate text-xs">
        {author && (
          <>
            <UserAvatar user={author} />
            <span className="truncate">{fullName(author)}</span>
          </>
        )}
      </span>
      <span className={actionRevealClasses(menuOpen)} onClick={(e) => e.stopPropagation()}>
        {actions}
      </span>
    </div>
  );
});

/** The list's columns: box, icon, name, [shared], [space], kind, date, uploaded by, menu. */
export const fileColumns = (allSpaces: boolean) => `30px 30px minmax(0,1fr) 80px ${allSpaces ? '80px ' : ''}50px 140px 150px 40px`;
