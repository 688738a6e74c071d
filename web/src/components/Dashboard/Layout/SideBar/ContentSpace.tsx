import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { Icon, Skeleton, cn, qvBiDocMono, qvBiFolder, qvBrackets, qvList, qvPlus } from '../../../../vestrel';
import type { Folder, Project } from '../../../../js/types';
import useDocData from '../../../../hooks/docs/use-doc-data';
import { getGoogleDocIcon } from '../../../../hooks/docs/use-doc-utils';
import { useFileDataFiles } from '../../../../hooks/files/use-file-data-files';
import { useFolderDataFolders } from '../../../../hooks/folders/use-folder-data-folders';
import { useTagCreate } from '../../../../hooks/tags/use-tag-create';
import { useTagData } from '../../../../hooks/tags/use-tag-data';
import { readCompletedWindow } from '../../../../hooks/use-display';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { FileThumbnail } from '../../../basics/FileThumbnail';
import { DocMenu } from '../../../basics/menus/DocMenu';
import { FileMenu } from '../../../basics/menus/FileMenu';
import { FolderMenu } from '../../../basics/menus/FolderMenu';
import { ListMenu } from '../../../basics/menus/ListMenu';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { NavRow, RowMenuButton, type NavRowProps } from './NavRow';
import useDragSystem, { useDropTarget } from '../../../../hooks/use-drag-system';
import { WindowedRows } from './WindowedRows';

function Loading() {
  return (
    <div aria-busy className="flex flex-col gap-1.5 px-3 py-1">
      <Skeleton fullWidth height={24} />
      <Skeleton fullWidth height={24} />
    </div>
  );
}

/** A space's task lists, its unassigned tasks and the creation of a list. */
function TaskLists({ space }: { space: Project }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const params = useParams();
  const { lists, loading } = useTagData({ projectId: space.id });
  const { handleNewTag } = useTagCreate({ projectId: space.id });
  if (loading && !lists.length) return <Loading />;
  return (
    <>
      {lists.map((list) => {
        const row = (
          <NavRow
            data-testid="nav-list"
            selected={params.id === list.id}
            itemId={list.id}
            icon={<Icon icon={qvList} size="medium" />}
            label={list.name}
            end={
              <ListMenu
                menu="dropdownmenu"
                projectId={space.id}
                list={list}
                tag={`text-navigation-${list.id}`}
                trigger={<RowMenuButton />}
              />
            }
            onClick={() => navigate(`/${space.id}/tasks/${list.id}`)}
          />
        );
        return <ListMenu key={list.id} menu="context" projectId={space.id} list={list} tag={`text-navigation-${list.id}`} trigger={row} />;
      })}
      <NavRow
        data-testid="nav-unassigned"
        selected={params.project === space.id && params.id === 'unassigned'}
        icon={<Icon icon={qvBrackets} size="medium" />}
        label={t('taskmanagement.list_unassigned')}
        onClick={() => navigate(`/${space.id}/tasks/unassigned`)}
      />
      <NavRow
        data-testid="nav-create-list"
        className="text-tertiaryText"
        icon={<Icon icon={qvPlus} size="medium" />}
        label={t('taskmanagement.create_list')}
        onClick={() => handleNewTag(true)}
      />
    </>
  );
}

/**
 * One level of folders and files (or of document folders): folders open and close by their icon; the route's
 * folder opens by itself unless it was closed by hand since the route last changed.
 */
function FolderLevel({ space, folder, category }: { space: Project; folder?: Folder; category: 'docs' | 'files' }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const params = useParams();
  const setGallery = useDashboardStore((s) => s.setGallery);
  const filters = useMemo(() => ({ completed: readCompletedWindow(space.id, category === 'docs' ? 'doc' : 'file') }), [space.id, category]);
  const { folders, loading } = useFolderDataFolders({ projectId: space.id, folderId: folder?.id, type: category, filters });
  const files = useFileDataFiles({ projectId: space.id, folderId: folder?.id, category: 'files', skipFiles: category !== 'files' });
  const docs = useDocData({ projectId: space.id, folderId: folder?.id, category: 'docs', skipDocs: category !== 'docs' });
  const drag = useDragSystem(space.id);
  const [open, setOpen] = useState<ReadonlySet<string>>(() => new Set());
  const closedByHand = useRef(new Set<string>());

  const routeId = params.id;
  const here = folders.some((f) => f.id === routeId);
  useEffect(() => {
    closedByHand.current.clear();
  }, [routeId]);
  useEffect(() => {
    if (!routeId || !here || closedByHand.current.has(routeId)) return;
    setOpen((prev) => (prev.has(routeId) ? prev : new Set(prev).add(routeId)));
  }, [routeId, here]);

  const openFolder = (id: string) => {
    closedByHand.current.delete(id);
    setOpen((prev) => (prev.has(id) ? prev : new Set(prev).add(id)));
  };
  const toggle = (id: string) =>
    setOpen((prev) => {
      const next = new Set(prev);
      if (next.delete(id)) closedByHand.current.add(id);
      else {
        next.add(id);
        closedByHand.current.delete(id);
      }
      return next;
    });

  const fileRows = category === 'files' ? files.files : [];
  // A space's list holds the documents of its folders too; this level shows its own.
  const docRows = category === 'docs' ? docs.docs.filter((d) => (folder ? true : !d.folder?.id)) : [];
  const levelLoading = loading || (category === 'files' ? files.loading : docs.loading);
  if (levelLoading && !folders.length && !fileRows.length && !docRows.length) return <Loading />;
  if (!folders.length && !fileRows.length && !docRows.length)
    return (
      <p data-testid="nav-empty" className="px-4 py-1 text-xs text-tertiaryText">
        {category === 'files' ? t('files.no_files_inside') : t('docs.no_docs_inside')}
      </p>
    );
  return (
    <>
      {folders.map((f) => (
        <div key={f.id} data-testid="nav-folder" data-folder={f.id} data-open={open.has(f.id) || undefined}>
          <FolderRow
            folder={f}
            space={space}
            category={category}
            selected={routeId === f.id}
            itemId={f.id}
            icon={
              <span
                data-testid="nav-folder-toggle"
                onClick={(e) => {
                  e.stopPropagation();
                  toggle(f.id);
                }}
              >
                <Icon icon={qvBiFolder} size="medium" />
              </span>
            }
            label={f.name}
            onHoverOpen={() => openFolder(f.id)}
            onClick={() => navigate(`/${space.id}/${category}/${f.id}`)}
          />
          {open.has(f.id) && (
            <div className="ml-4 border-l border-primaryBorder">
              <FolderLevel space={space} folder={f} category={category} />
            </div>
          )}
        </div>
      ))}
      {docRows.length > 0 && (
        <WindowedRows
          items={docRows}
          keyOf={(doc) => doc.id}
          renderRow={(doc) => {
            const google = getGoogleDocIcon(doc);
            const openDoc = () => {
              // A name being edited in place takes the click.
              if (document.getElementById(`text-navigation-${doc.id}`)?.isContentEditable) return;
              const folderPart = doc.folder?.id ? `/${doc.folder.id}` : '';
              navigate(`/${doc.project?.id ?? space.id}/docs${folderPart}/d/${doc.id}`);
            };
            const menu = { doc, projectId: space.id, folderId: folder?.id, tag: `text-navigation-${doc.id}` };
            return (
              <DocMenu {...menu}>
                <NavRow
                  data-testid="nav-doc"
                  selected={(params.id2 ?? params.id) === doc.id}
                  itemId={doc.id}
                  icon={google ? <Icon icon={google} size="medium" /> : doc.emoji ? <span className="text-sm">{doc.emoji}</span> : <Icon icon={qvBiDocMono} size="medium" />}
                  label={doc.title || t('general.untitled')}
                  end={
                    <DocMenu menu="dropdownmenu" {...menu}>
                      <RowMenuButton />
                    </DocMenu>
                  }
                  draggable
                  onDragStart={(e) => drag.handleDragStart(e, [{ ...doc, __typename: 'Wall' }], folder?.id ?? null)}
                  onDragEnd={drag.handleDragEnd}
                  onClick={openDoc}
                />
              </DocMenu>
            );
          }}
        />
      )}
      {fileRows.length > 0 && (
        <WindowedRows
          items={fileRows}
          keyOf={(file) => file.id}
          renderRow={(file) => {
            const menu = { file, projectId: space.id, folderId: folder?.id, tag: `text-navigation-${file.id}` };
            return (
              <FileMenu {...menu}>
                <NavRow
                  data-testid="nav-file"
                  itemId={file.id}
                  icon={<FileThumbnail size="xsmall" frame={false} type={file.type} category={file.category} base64={file.base64} url={file.url} location={file.location} name={file.name} className="rounded-sm" />}
                  label={file.name || t('general.untitled')}
                  end={
                    <FileMenu menu="dropdownmenu" {...menu}>
                      <RowMenuButton />
                    </FileMenu>
                  }
                  draggable
                  onDragStart={(e) => drag.handleDragStart(e, [{ ...file, __typename: 'File' }], folder?.id ?? null)}
                  onDragEnd={drag.handleDragEnd}
                  onClick={() => {
                    // A name being edited in place takes the click.
                    if (!document.getElementById(`text-navigation-${file.id}`)?.isContentEditable) setGallery(file.id);
                  }}
                />
              </FileMenu>
            );
          }}
        />
      )}
    </>
  );
}

/** A folder's row: its menu, and a drop target for dragged files and docs, selected while they are over it. */
function FolderRow({ folder, space, category, selected, onHoverOpen, ...rest }: { folder: Folder; space: Project; category: 'docs' | 'files'; onHoverOpen: () => void } & NavRowProps) {
  const drop = useDropTarget({ id: folder.id, name: folder.name, __typename: 'Folder' }, onHoverOpen);
  const menu = { folder, project: space.id, category, tag: `text-navigation-${folder.id}` };
  return (
    <FolderMenu {...menu}>
      <NavRow
        {...rest}
        {...drop}
        selected={selected || 'data-drop-active' in drop}
        end={
          <FolderMenu menu="dropdownmenu" {...menu}>
            <RowMenuButton />
          </FolderMenu>
        }
      />
    </FolderMenu>
  );
}

/** What an expanded space shows under it in the section on screen. */
export function ContentSpace({ space, category }: { space: Project; category?: string }) {
  if (category !== 'tasks' && category !== 'docs' && category !== 'files') return null;
  return (
    <div data-testid="content-space" className={cn('ml-5 border-l border-primaryBorder py-0.5')}>
      {category === 'tasks' ? <TaskLists space={space} /> : <FolderLevel space={space} category={category} />}
    </div>
  );
}
