import { useCallback, useEffect, useRef, useState, type DragEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { dispatchToast, setDragPreview } from '../vestrel';
import useDocUpdate from './docs/use-doc-update';
import { useFileUpdate } from './files/use-file-update';

/** Body class while one of the app's own items is dragged; folders show themselves as targets through it. */
export const DRAGGING_CLASS = 'is-dragging-item';
/** How long a target is hovered before the side panel opens it. */
export const EXPAND_HOVER_MS = 1000;

export type DragEntity = 'File' | 'Wall';

/** A file or a doc being dragged. */
export interface DragItem {
  id: string;
  __typename?: string;
  name?: string | null;
  title?: string | null;
  project?: { id?: string | null } | null;
}

/** Where an item may be dropped: a folder or a space. */
export interface DropTarget {
  id: string;
  __typename?: string;
  name?: string | null;
}

const isFolder = (item: { __typename?: string }) => item.__typename === 'Folder';
const isSpace = (target: DropTarget) => target.__typename === 'Project';

export interface DragPayload {
  ids: string[];
  type: DragEntity;
  folder: string;
  project: string;
}

/** What a drop does: nothing when the items are already there, else where each one goes. */
export function dropDestination(payload: Pick<DragPayload, 'folder' | 'project'>, target: DropTarget): { project?: string; folder: string | null } | null {
  if (isSpace(target)) {
    if (target.id === payload.project && !payload.folder) return null;
    return { project: target.id, folder: null };
  }
  if (target.id === payload.folder) return null;
  return { folder: target.id };
}

function readPayload(e: DragEvent): DragPayload | null {
  const ids = e.dataTransfer.getData('ids');
  if (!ids) return null;
  return {
    ids: ids.split(',').filter(Boolean),
    type: e.dataTransfer.getData('type') === 'Wall' ? 'Wall' : 'File',
    folder: e.dataTransfer.getData('folder'),
    project: e.dataTransfer.getData('project'),
  };
}

const carriesItems = (e: DragEvent) => Array.from(e.dataTransfer?.types ?? []).includes('ids');

/** Dragging files and docs into folders and spaces, for the files and docs views and the side panel's tree. */
export default function useDragSystem(projectId?: string, _folderId?: string) {
  const { t } = useTranslation();
  const { ediFile } = useFileUpdate();
  const { ediDoc } = useDocUpdate();
  const [draggedIdSet, setDraggedIdSet] = useState<Set<string>>(() => new Set());
  const [dragOverFolder, setDragOverFolder] = useState<string | null>(null);
  const [expandedFolders, setExpandedFolders] = useState<string[]>([]);
  const hoverTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const stopHover = useCallback(() => {
    if (hoverTimer.current) clearTimeout(hoverTimer.current);
    hoverTimer.current = null;
  }, []);

  const handleDragEnd = useCallback(() => {
    stopHover();
    setDragOverFolder(null);
    setDraggedIdSet(new Set());
    document.body.classList.remove(DRAGGING_CLASS);
  }, [stopHover]);
  // Leaving the view ends whatever drag it started.
  useEffect(() => handleDragEnd, [handleDragEnd]);

  const handleDragStart = useCallback(
    (e: DragEvent, items: DragItem[], sourceFolderId?: string | null) => {
      const list = items.filter((i) => !isFolder(i));
      if (!list.length) {
        e.preventDefault();
        return;
      }
      const first = list[0];
      e.dataTransfer.setData('ids', list.map((i) => i.id).join(','));
      e.dataTransfer.setData('type', first.__typename === 'Wall' ? 'Wall' : 'File');
      e.dataTransfer.setData('folder', sourceFolderId ?? '');
      e.dataTransfer.setData('project', first.project?.id ?? projectId ?? '');
      e.dataTransfer.effectAllowed = 'move';
      setDragPreview(e, first.name ?? first.title ?? '', list.length);
      setDraggedIdSet(new Set(list.map((i) => i.id)));
      document.body.classList.add(DRAGGING_CLASS);
    },
    [projectId],
  );

  const handleDragOver = useCallback(
    (e: DragEvent, target: DropTarget) => {
      if (!carriesItems(e)) return;
      e.preventDefault();
      e.stopPropagation();
      e.dataTransfer.dropEffect = 'move';
      setDragOverFolder((current) => {
        if (current !== target.id) {
          stopHover();
          hoverTimer.current = setTimeout(
            () => setExpandedFolders((open) => (open.includes(target.id) ? open : [...open, target.id])),
            EXPAND_HOVER_MS,
          );
        }
        return target.id;
      });
    },
    [stopHover],
  );

  const handleDragLeave = useCallback(
    (e: DragEvent) => {
      const next = e.relatedTarget as Node | null;
      if (next && (e.currentTarget as Node).contains(next)) return;
      stopHover();
      setDragOverFolder(null);
    },
    [stopHover],
  );

  const handleDrop = useCallback(
    async (e: DragEvent, target: DropTarget) => {
      const payload = readPayload(e);
      if (!payload) return;
      e.preventDefault();
      e.stopPropagation();
      handleDragEnd();
      const destination = dropDestination(payload, target);
      if (!destination || !payload.ids.length) return;
      const from = { folder: payload.folder || null, project: payload.project || null };
      const moved = await Promise.all(
        payload.ids.map((id) =>
          (payload.type === 'Wall'
            ? ediDoc({ variables: { wall: id, ...destination }, context: { ...from, type: 'docs' } }).then((r) => !!r?.data?.updateWall)
            : ediFile({ variables: { file: id, ...destination }, context: { ...from, type: 'files' } }).then((r) => !!r.data?.ediFile)
          ).catch(() => false),
        ),
      );
      // The toasts wait for the server's answers.
      const done = moved.filter(Boolean).length;
      const failed = moved.length - done;
      if (done) {
        dispatchToast({
          variant: 'success',
          title: t('folders.moved_to', { name: target.name ?? '' }),
          description: done > 1 ? t('folders.moved_items', { total: done }) : undefined,
        });
      }
      if (failed) dispatchToast({ variant: 'error', title: t('files.move-failed-title'), description: t('folders.moved_items', { total: failed }) });
    },
    [ediDoc, ediFile, handleDragEnd, t],
  );

  return {
    draggedIdSet,
    dragOverFolder,
    expandedFolders,
    setExpandedFolders,
    handleDragStart,
    handleDragOver,
    handleDragLeave,
    handleDragEnd,
    handleDrop,
  };
}

/** The props that make one element a drop target for dragged files and docs (a folder or a space). */
export function useDropTarget(target: DropTarget, onHoverOpen?: () => void) {
  const { dragOverFolder, expandedFolders, setExpandedFolders, handleDragOver, handleDragLeave, handleDrop } = useDragSystem();
  const active = dragOverFolder === target.id;
  // Held over for a second, the target opens (a folder of the side panel shows what it holds).
  const open = useRef(onHoverOpen);
  open.current = onHoverOpen;
  useEffect(() => {
    if (!expandedFolders.includes(target.id)) return;
    open.current?.();
    setExpandedFolders([]);
  }, [expandedFolders, setExpandedFolders, target.id]);
  return {
    'data-drop-target': '',
    ...(active ? { 'data-drop-active': '' } : {}),
    onDragOver: (e: DragEvent) => handleDragOver(e, target),
    onDragLeave: handleDragLeave,
    onDrop: (e: DragEvent) => void handleDrop(e, target),
  };
}
