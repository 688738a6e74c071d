import { useTranslation } from 'react-i18next';
import { useFileDataFiles } from '../../../../hooks/files/use-file-data-files';
import { useFolderDataFolders } from '../../../../hooks/folders/use-folder-data-folders';
import { useDisplay } from '../../../../hooks/use-display';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { Button, Icon, Skeleton, qvBiFileMono, qvPlus } from '../../../../vestrel';
import { DragDropZone } from '../../../basics/DragDropZone';
import { Error as ErrorPanel } from '../../../basics/Error';
import { Header } from '../../../basics/Header';
import { FilesMenu } from '../../../basics/menus/FilesMenu';
import { DisplayMenu } from '../../../basics/menus/DisplayMenu';
import { FilesView } from './FilesView';

function FilesSkeleton({ grid }: { grid: boolean }) {
  return (
    <div data-testid="files-skeleton" className={grid ? 'grid grid-cols-[repeat(auto-fill,minmax(240px,1fr))] gap-3 p-4' : 'flex flex-col gap-3 p-4'}>
      {[0, 1, 2, 3, 4, 5].map((i) => (grid ? <Skeleton key={i} className="h-[200px] rounded-xl" /> : <Skeleton key={i} className="h-8" />))}
    </div>
  );
}

/** The files page of a space, a folder or all spaces: drop files anywhere on it to upload them here. */
export default function Files() {
  const { t } = useTranslation();
  const { project, id: folderId } = useParams();
  const { filters, defaultFilters, handleFilter } = useDisplay('file');
  const { files, loading, hasMore, filesError, refetchFiles, loadMoreFiles } = useFileDataFiles({ projectId: project, folderId, filters });
  const { folders, loading: foldersLoading } = useFolderDataFolders({ projectId: project, folderId, type: 'files', filters });
  const firstLoad = (loading || foldersLoading) && !files.length && !folders.length;

  return (
    <DragDropZone className="h-full">
      <FilesMenu projectId={project} folderId={folderId}>
        <div data-testid="files-page" className="flex h-full flex-col">
          <Header
            icon={qvBiFileMono}
            title={t('categories.files')}
            search={filters.search}
            onSearch={(search) => handleFilter({ ...filters, search })}
            menu={
              <FilesMenu menu="dropdownmenu" projectId={project} folderId={folderId}>
                <Button variant="ghost" size="small" aria-label={t('files.uploadfiles')}>
                  <Icon icon={qvPlus} size="small" />
                </Button>
              </FilesMenu>
            }
          >
            <DisplayMenu type="file" filters={filters} defaultFilters={defaultFilters} handleFilter={handleFilter} />
          </Header>
          <div className="min-h-0 flex-1" onContextMenu={(e) => e.defaultPrevented && e.stopPropagation()}>
            {filesError ? (
              <ErrorPanel onClick={() => void refetchFiles()} />
            ) : firstLoad ? (
              <FilesSkeleton grid={filters.grid} />
            ) : (
              <FilesView grid={filters.grid} files={files} folders={folders} loading={loading} loadMoreFiles={loadMoreFiles} hasMore={hasMore} />
            )}
          </div>
        </div>
      </FilesMenu>
    </DragDropZone>
  );
}
