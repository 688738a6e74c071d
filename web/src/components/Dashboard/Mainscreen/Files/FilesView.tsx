import { startTransition, useCallback, useMemo, useState, type DragEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import type { File as FileRecord, Folder } from '../../../../js/types';
import type { FileOrFolder } from '../../../../hooks/files/use-file-delete';
import { triggerFileUpload } from '../../../../hooks/files/use-file-uploader';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import useDragSystem from '../../../../hooks/use-drag-system';
import { Button, Checkbox, Skeleton, dispatchToast } from '../../../../vestrel';
import { MenuDotsButton } from '../../../basics/menus/item-menu';
import { FileMenu, galleryPlace } from '../../../basics/menus/FileMenu';
import { FolderMenu } from '../../../basics/menus/FolderMenu';
import { VirtualItems } from '../../../basics/VirtualItems';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { File, fileColumns, isFolderItem, isProcessingRecording, type FileItem } from './File';
import { FilesBulkActions } from './FilesBulkActions';

export interface FilesViewProps {
  grid: boolean;
  files: FileRecord[];
  folders: Folder[];
  loading: boolean;
  loadMoreFiles: () => Promise<unknown>;
  hasMore: boolean;
}

/** The place's folders (in a space) and files, as cards or rows, with selection and the drag system. */
export function FilesView({ grid, files, folders, loading, loadMoreFiles, hasMore }: FilesViewProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { project, id: folderId } = useParams();
  const { resolveProject } = useSpaceData();
  const drag = useDragSystem(project, folderId);
  const [selected, setSelected] = useState<FileOrFolder[]>([]);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  const allSpaces = !project;

  const items = useMemo<FileItem[]>(
    () => [...(allSpaces ? [] : folders.map((f) => ({ ...f, __typename: 'Folder' as const }))), ...files.map((f) => ({ ...f, __typename: 'File' as const }))],
    [allSpaces, files, folders],
  );
  const selectedIds = useMemo(() => new Set(selected.map((s) => s.id)), [selected]);
  const selectable = useMemo(() => files.filter((f) => f.location !== 'uploading'), [files]);

  const toggle = useCallback(
    (item: FileItem) => setSelected((list) => (list.some((s) => s.id === item.id) ? list.filter((s) => s.id !== item.id) : [...list, item as FileOrFolder])),
    [],
  );
  const open = useCallback(
    (item: FileItem) => {
      if (isFolderItem(item)) {
        startTransition(() => navigate(`/${item.project?.id ?? project ?? 'overview'}/files/${item.id}`));
        return;
      }
      if (isProcessingRecording(item)) {
        dispatchToast({ variant: 'info', title: t('files.recording-title'), description: t('files.not-ready', { name: item.name ?? '' }) });
        return;
      }
      if ((item.progress ?? 100) < 100) {
        dispatchToast({ variant: 'info', title: t('files.preview-title'), description: t('files.preview-not-ready', { name: item.name ?? '' }) });
        return;
      }
      useDashboardStore.getState().setGallery(item.id, galleryPlace(item, project, folderId));
    },
    [folderId, navigate, project, t],
  );
  const onDragStart = useCallback(
    (e: DragEvent, item: FileItem) => {
      const group = selectedIds.has(item.id) ? selected : [item];
      drag.handleDragStart(e, group as never, folderId ?? null);
    },
    [drag, folderId, selected, selectedIds],
  );
  const onDrop = useCallback((e: DragEvent, item: FileItem) => void drag.handleDrop(e, item), [drag]);
  const onMenu = (id: string) => (isOpen: boolean) => setMenuFor(isOpen ? id : null);

  if (!loading && items.length === 0) {
    return (
      <div data-testid="files-empty" className="flex h-full flex-col items-center justify-center gap-4 p-6 text-center">
        <img src="/images/collages/EmptyFiles.svg" alt="" className="h-40" />
        <p className="text-secondaryText">{t('messages.empty-state-v1', { name: t('files.file_plural') })}</p>
        <Button onClick={triggerFileUpload}>{t('files.uploadfiles')}</Button>
      </div>
    );
  }

  const renderItem = (item: FileItem) => {
    const common = {
      item,
      grid,
      selected: selectedIds.has(item.id),
      anySelected: selected.length > 0,
      allSpaces,
      space: resolveProject(item.project),
      dragged: drag.draggedIdSet.has(item.id),
      dropActive: drag.dragOverFolder === item.id,
      menuOpen: menuFor === item.id,
      onToggle: toggle,
      onOpen: open,
      onDragStart,
      onDragOver: drag.handleDragOver as (e: DragEvent, item: FileItem) => void,
      onDragLeave: drag.handleDragLeave,
      onDragEnd: drag.handleDragEnd,
      onDrop,
    };
    const tag = `text-dashboard-${item.id}`;
    if (isFolderItem(item)) {
      return (
        <FolderMenu folder={item} project={project} tag={tag} category="files" onOpenChange={onMenu(item.id)}>
          <File
            {...common}
            actions={
              <FolderMenu menu="dropdownmenu" folder={item} project={project} tag={tag} category="files" onOpenChange={onMenu(item.id)}>
                <MenuDotsButton />
              </FolderMenu>
            }
          />
        </FolderMenu>
      );
    }
    return (
      <FileMenu file={item} projectId={project} folderId={folderId} tag={tag} onOpenChange={onMenu(item.id)}>
        <File
          {...common}
          actions={
            <FileMenu menu="dropdownmenu" file={item} projectId={project} folderId={folderId} tag={tag} onOpenChange={onMenu(item.id)}>
              <MenuDotsButton />
            </FileMenu>
          }
        />
      </FileMenu>
    );
  };

  const allChecked = selectable.length > 0 && selected.length === selectable.length;
  const header = grid ? null : (
    <div
      data-testid="files-list-header"
      className="sticky top-0 z-10 grid h-9 items-center gap-2 border-b border-primaryBorder bg-primary px-4 text-xs text-secondaryText"
      style={{ gridTemplateColumns: fileColumns(allSpaces) }}
    >
      <span onContextMenu={(e) => e.stopPropagation()}>
        <Checkbox
          aria-label="Select all"
          checked={allChecked}
          indeterminate={selected.length > 0 && !allChecked}
          onCheckedChange={() => setSelected(allChecked || selected.length > 0 ? [] : (selectable as FileOrFolder[]))}
        />
      </span>
      <span />
      <span>{t('general.name')}</span>
      <span>{t('general.shared')}</span>
      {allSpaces && <span>{t('general.space')}</span>}
      <span>{t('events.type')}</span>
      <span>{t('general.date')}</span>
      <span>{t('general.uploadedBy')}</span>
      <span />
    </div>
  );

  return (
    <>
      <VirtualItems
        testId="files-view"
        items={items}
        grid={grid}
        hasMore={hasMore}
        loading={loading}
        loadMore={loadMoreFiles}
        header={header}
        keyOf={(i) => i.id}
        renderItem={renderItem}
        renderPlaceholder={() => <Skeleton className="h-[200px] w-full rounded-xl" />}
      />
      <FilesBulkActions selected={selected} setSelected={setSelected} projectId={project} folderId={folderId} />
    </>
  );
}

export default FilesView;
