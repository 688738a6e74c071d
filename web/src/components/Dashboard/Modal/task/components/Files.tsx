import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord, Task } from '../../../../../js/types';
import type { TaskChange } from '../../../../../hooks/tasks/task-change';
import { useFileDataFiles } from '../../../../../hooks/files/use-file-data-files';
import { useFileDownload } from '../../../../../hooks/files/use-file-download';
import { sortByCreatedAt } from '../../../../../utils/helpers/sorters';
import { Button, cn, DropdownMenu, Icon, qvDownload, qvEllipsis, qvUpload, showToast } from '../../../../../vestrel';
import { FileThumbnail } from '../../../../basics/FileThumbnail';
import { UserAvatar } from '../../../../basics/UserAvatar';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import { useUploadFile } from '../hooks/use-upload-file';

const fileDate = (iso: string | null | undefined) =>
  iso ? new Date(iso).toLocaleDateString('en-GB', { day: 'numeric', month: 'short', year: 'numeric' }) : '';

export interface FilesProps {
  spaceId?: string | null;
  task: Pick<Task, 'id' | 'files'>;
  edit: (change: TaskChange) => void;
  /** False for a task not created yet. */
  saved?: boolean;
}

/** "Uploaded Files": the task's files, newest first, with upload (chosen or dropped), gallery, download and delete. */
export function Files({ spaceId, task, edit, saved = true }: FilesProps) {
  const { t } = useTranslation();
  const { downloadFiles } = useFileDownload();
  const { onDrop, onDragOver, onDragEnter, onDragLeave, onChange, deleteFile, onDrag } = useUploadFile(edit, spaceId, task, saved);
  const { files: records } = useFileDataFiles({ taskId: task.id, category: 'tasks', skipFiles: !saved });

  // The task names its files; the list fills each in from the file records.
  const files = useMemo(() => {
    const full = new Map(records.map((f) => [f.id, f]));
    return (task.files ?? [])
      .filter(Boolean)
      .map((f) => ({ ...f, ...full.get(f.id) }) as FileRecord)
      .sort(sortByCreatedAt);
  }, [records, task.files]);

  const open = (file: FileRecord) => {
    if (!file.id) {
      showToast({ variant: 'info', title: t('taskmanagement.preview'), description: `${file.name ?? ''}${t('taskmanagement.preview-unavailable')}` });
      return;
    }
    useDashboardStore.getState().setGallery(file.id);
  };
  const choose = () => document.getElementById('file-upload')?.click();

  return (
    <section data-testid="task-files" className="flex flex-col gap-2" onDrop={onDrop} onDragOver={onDragOver} onDragEnter={onDragEnter} onDragLeave={onDragLeave}>
      <div className="flex items-center justify-between">
        <span className="text-sm font-medium">{t('taskmanagement.uploadedfiles')}</span>
        <div className="flex gap-1">
          {files.length > 0 && (
            <Button variant="ghost" size="xsmall" onClick={() => void downloadFiles(files)}>
              <Icon icon={qvDownload} size="xsmall" />
              {t('general.download')}
            </Button>
          )}
          <Button variant="ghost" size="xsmall" onClick={choose} data-testid="task-files-upload">
            <Icon icon={qvUpload} size="xsmall" />
            {t('general.upload')}
          </Button>
          <input id="file-upload" data-testid="task-file-input" type="file" multiple hidden onChange={onChange} />
        </div>
      </div>
      {files.length === 0 ? (
        <div
          data-testid="task-files-drop"
          className={cn('rounded-lg border border-dashed border-primaryBorder p-6 text-center text-sm text-secondaryText', onDrag && 'border-blue bg-blue/5')}
        >
          {t('taskmanagement.drop')}{' '}
          <button type="button" className="text-blue hover:underline" onClick={choose}>
            {t('general.upload')}
          </button>
        </div>
      ) : (
        <ul className="flex flex-col gap-1">
          {files.map((file) => (
            <li key={file.id} data-testid="task-file" className="group flex items-center gap-2 rounded-md px-2 py-1 hover:bg-primary-hover">
              <button type="button" className="flex min-w-0 flex-1 items-center gap-2 text-left text-sm" onClick={() => open(file)}>
                <FileThumbnail size="small" type={file.type} category={file.category} base64={file.base64} url={file.url} location={file.location} name={file.name} originId={file.id} />
                <span className="truncate" title={file.name ?? ''}>
                  {file.name}
                </span>
                <span className="shrink-0 text-xs text-secondaryText">{fileDate(file.createdAt)}</span>
              </button>
              {file.author && <UserAvatar user={file.author} />}
              <DropdownMenu>
                <DropdownMenu.Trigger>
                  <button type="button" aria-label="file menu" className="invisible rounded p-0.5 group-hover:visible">
                    <Icon icon={qvEllipsis} size="xsmall" />
                  </button>
                </DropdownMenu.Trigger>
                <DropdownMenu.Content>
                  <DropdownMenu.Item onClick={() => open(file)}>{t('general.open')}</DropdownMenu.Item>
                  <DropdownMenu.Item onClick={() => void downloadFiles([file])}>{t('general.download')}</DropdownMenu.Item>
                  <DropdownMenu.Item onClick={() => void deleteFile(file)}>{t('general.delete')}</DropdownMenu.Item>
                </DropdownMenu.Content>
              </DropdownMenu>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

export default Files;
