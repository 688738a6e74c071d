import { useCallback, useRef, useState, type ChangeEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useDashboardStore } from '../../stores/dashboard-state';
import { useCreatedToast } from '../../../hooks/use-created-toast';
import { useParams } from '../../../hooks/use-params-wrapper';
import { useSpaceData } from '../../../hooks/spaces/use-space-data';
import { useTeamCurrent } from '../../../hooks/teams/use-team-current';
import { useFileCreate } from '../../../hooks/files/use-file-create';
import { UPLOAD_INPUT_ID, useFileUploader, type StoryFile } from '../../../hooks/files/use-file-uploader';
import { uuidV4 } from '../../../utils/optimistic';
import { generateFilePreview, retype } from '../../../utils/helpers/file-preview';
import { iconType } from '../../../utils/helpers/icon-type';
import { storageRoutes } from '../../../utils/helpers/storage-routes';
import {
  Icon,
  Progress,
  Separator,
  dispatchToast,
  qvCheck,
  qvChrevronDown,
  qvChrevronUp,
  qvClose,
  qvFolder,
} from '../../../vestrel';

/**
 * The folder an upload goes into: the route's id only on the files pages, where it names a folder (elsewhere it is
 * a task, a docs folder or a chat, never a place for files).
 */
export function uploadFolder(params: { category?: string; id?: string }): string | undefined {
  return params.category === 'files' ? params.id || undefined : undefined;
}


/** One upload in the panel: the new file's fields, its progress and local picture, and whether it failed. */
export interface UploadRow {
  code: string;
  name: string;
  type: string;
  size: number;
  category: string;
  duration?: number;
  location: string;
  shared: false;
  project: string;
  folder?: string;
  /** 1 to 100 while the bytes go up; absent once the upload stopped. */
  progress?: number;
  base64: string | null;
  error?: boolean;
}

type Registered = { id: string; name: string; project: string };

/**
 * The global uploader: the hidden input `multiple-file-upload` that the file chooser, the files page's drop zone
 * and the story recorder feed, and the "File Manager" panel of the uploads under way. Each file goes up on its own:
 * bytes to the file store first, and only a stored file is registered.
 */
export function FileUploader() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const params = useParams();
  const { project } = params;
  const folderId = uploadFolder(params);
  const { personalSpace } = useSpaceData();
  const { team } = useTeamCurrent();
  const { uploadFileToGcs } = useFileUploader();
  const { setFile } = useFileCreate();
  const createdToast = useCreatedToast();
  const [rows, setRows] = useState<UploadRow[]>([]);
  const [open, setOpen] = useState(true);
  const [collapsed, setCollapsed] = useState(false);
  // What a retry needs again: the chosen bytes and their thumbnail.
  const sources = useRef(new Map<string, { file: File; thumbnail: Blob | null }>());

  const patch = useCallback((code: string, fields: Partial<UploadRow>) => {
    setRows((list) => list.map((r) => (r.code === code ? { ...r, ...fields } : r)));
  }, []);
  const drop = useCallback((code: string) => {
    sources.current.delete(code);
    setRows((list) => list.filter((r) => r.code !== code));
  }, []);

  /** Sends the bytes, then registers them; a failure of either leaves the row failed and registers nothing. */
  const send = useCallback(
    async (row: UploadRow): Promise<Registered | null> => {
      const source = sources.current.get(row.code);
      if (!source) return null;
      patch(row.code, { progress: 1, error: false });
      const stored = await uploadFileToGcs(retype(source.file, row.type), source.thumbnail, row.location, (p) =>
        patch(row.code, { progress: Math.max(1, p) }),
      );
      if (!stored) {
        patch(row.code, { progress: undefined, error: true });
        return null;
      }
      try {
        const { data } = await setFile({
          variables: {
            category: row.category,
            duration: row.duration,
            location: row.location,
            name: row.name,
            code: row.code,
            type: row.type,
            size: row.size,
            base64: stored.thumbnailPath,
            project: row.project,
            folder: row.folder,
          },
        });
        if (!data?.setFile) throw new Error('no file in the answer');
        drop(row.code);
        return { id: data.setFile.id, name: row.name, project: row.project };
      } catch (error) {
        console.error('Failed to save file:', error);
        patch(row.code, { progress: undefined, error: true });
        return null;
      }
    },
    [drop, patch, setFile, uploadFileToGcs],
  );

  /** The batch's outcome: one toast for what was registered, one for what failed. */
  const settle = useCallback(
    (results: (Registered | null)[], names: string[], here: string | undefined) => {
      const done = results.filter((r): r is Registered => !!r);
      if (done.length) {
        createdToast({
          kind: 'file',
          name: done.length === 1 ? done[0].name : `${done.length} ${t('files.file_plural')}`,
          projectId: done[0].project !== here ? done[0].project : undefined,
          open: () => useDashboardStore.getState().setGallery(done[0].id),
        });
      }
      const failed = names.filter((_, i) => !results[i]);
      if (failed.length) dispatchToast({ variant: 'error', title: t('files.upload-failed'), description: failed.join(', ') });
    },
    [createdToast, t],
  );

  const start = useCallback(
    async (file: StoryFile, space: string | undefined, folder: string | undefined): Promise<Registered | null> => {
      const code = uuidV4();
      const route = storageRoutes.files(team.id, space, code);
      if (!route || !space) {
        console.error('Error obtaining signed upload URL:', 'no team or space to upload to');
        return null;
      }
      const preview = await generateFilePreview(file);
      const row: UploadRow = {
        code,
        name: file.name,
        type: preview.type,
        size: file.size,
        category: file.isStory ? 'story' : preview.category,
        ...(preview.duration !== null ? { duration: preview.duration } : {}),
        location: route,
        shared: false,
        project: space,
        folder,
        progress: 1,
        base64: preview.base64,
      };
      sources.current.set(code, { file, thumbnail: preview.thumbnail });
      setRows((list) => [...list, row]);
      return send(row);
    },
    [send, team.id],
  );

  const onChange = useCallback(
    (event: ChangeEvent<HTMLInputElement>) => {
      const files = Array.from(event.target.files ?? []) as StoryFile[];
      event.target.value = '';
      if (!files.length) return;
      setOpen(true);
      const space = project ?? personalSpace?.id;
      void Promise.all(files.map((f) => start(f, space, folderId))).then((results) =>
        settle(results, files.map((f) => f.name), project),
      );
    },
    [folderId, personalSpace?.id, project, settle, start],
  );

  const retry = useCallback(
    (row: UploadRow) => void send(row).then((result) => settle([result], [row.name], project)),
    [project, send, settle],
  );

  const busy = rows.some((r) => r.progress !== undefined);
  const close = () => {
    if (busy) return;
    setOpen(false);
    setRows([]);
    sources.current.clear();
  };

  return (
    <>
      <input id={UPLOAD_INPUT_ID} data-testid={UPLOAD_INPUT_ID} type="file" multiple hidden onChange={onChange} />
      {open && rows.length > 0 && (
        <section
          data-testid="upload-panel"
          aria-label={t('files.manager')}
          className="fixed bottom-3 left-3 z-50 flex max-h-[220px] w-[300px] flex-col rounded-xl bg-white shadow-lg"
        >
          <header className="flex items-center gap-1 px-3 py-2">
            <h2 className="flex-1 text-sm font-semibold">{t('files.manager')}</h2>
            <button
              type="button"
              aria-label={collapsed ? t('files.expand') : t('files.collapse')}
              aria-expanded={!collapsed}
              onClick={() => setCollapsed(!collapsed)}
            >
              <Icon icon={collapsed ? qvChrevronUp : qvChrevronDown} />
            </button>
            <button type="button" aria-label={t('vestrel.close')} onClick={close}>
              <Icon icon={qvClose} />
            </button>
          </header>
          {!collapsed && (
            <>
              <Separator />
              <ul className="flex-1 overflow-y-auto px-2 py-1">
                {rows.map((row) => (
                  <UploadPanelRow
                    key={row.code}
                    row={row}
                    onCancel={() => drop(row.code)}
                    onRetry={() => retry(row)}
                    onOpenFolder={() => navigate(`/${row.project}/files/${row.folder ?? ''}`)}
                  />
                ))}
              </ul>
            </>
          )}
        </section>
      )}
    </>
  );
}

function UploadPanelRow({ row, onCancel, onRetry, onOpenFolder }: { row: UploadRow; onCancel: () => void; onRetry: () => void; onOpenFolder: () => void }) {
  const { t } = useTranslation();
  const going = row.progress !== undefined && row.progress < 100;
  return (
    <li
      data-testid="upload-row"
      data-name={row.name}
      data-state={row.error ? 'failed' : going ? 'uploading' : row.progress === undefined ? 'idle' : 'stored'}
      className="group flex items-center gap-2 py-1"
    >
      <span className={`flex size-8 shrink-0 items-center justify-center overflow-hidden rounded ${going ? 'opacity-50' : ''}`}>
        {row.base64 ? <img src={row.base64} alt="" className="size-8 object-cover" /> : <Icon icon={iconType(row.type)} size="large" />}
      </span>
      <span className={`min-w-0 flex-1 truncate text-sm ${going ? 'opacity-50' : ''} ${row.error ? 'text-red' : ''}`}>{row.name}</span>
      {row.error ? (
        <span className="flex shrink-0 items-center gap-1 text-xs">
          <span className="text-red">{t('files.failed')}</span>
          <button type="button" className="underline" onClick={onRetry}>
            {t('files.retry')}
          </button>
          <button type="button" className="underline" onClick={onCancel}>
            {t('files.remove')}
          </button>
        </span>
      ) : going ? (
        <span className="relative size-[35px] shrink-0">
          <Progress.Ring value={row.progress} size={35} strokeWidth={3} percent={false} className="group-hover:invisible" />
          <button type="button" aria-label={t('files.cancel-upload')} className="invisible absolute inset-0 group-hover:visible" onClick={onCancel}>
            <Icon icon={qvClose} />
          </button>
        </span>
      ) : row.progress !== undefined ? (
        <span className="relative size-[35px] shrink-0">
          <span className="flex size-full items-center justify-center text-green group-hover:invisible">
            <Icon icon={qvCheck} color="green" />
          </span>
          <button type="button" aria-label={t('files.open-folder')} className="invisible absolute inset-0 group-hover:visible" onClick={onOpenFolder}>
            <Icon icon={qvFolder} />
          </button>
        </span>
      ) : null}
    </li>
  );
}
