import { useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation, useQuery } from '@apollo/client/react';
import { PICS_QUERY, UPLOAD_PUBLIC_FILE } from '../../../js/graphql/files';
import { toBase64 } from '../../../js/utils';
import { useFileDataFiles } from '../../../hooks/files/use-file-data-files';
import { Button, Icon, Popover, Skeleton, Tabs, cn, dispatchToast, qvClose, qvSearch, qvSpinner, qvUpload } from '../../../vestrel';
import { FileThumbnail } from '../FileThumbnail';

export const MAX_COVER_SIZE = 10 * 1024 * 1024;
const PICS_COUNT = 9;

type Pic = { img?: string | null; name?: string | null };
type Uploaded = { uploadPublicFile?: { url?: string | null } | null };

/** Why a picked file cannot be a cover, as a text key; null when it can. */
export function coverRefusal(file: Pick<File, 'type' | 'size'>): string | null {
  if (!file.type.includes('image')) return 'docs.cover.notimage';
  if (file.size > MAX_COVER_SIZE) return 'docs.cover.toolarge';
  return null;
}

function Gallery({ search, setSearch, pick }: { search: string; setSearch: (s: string) => void; pick: (url: string) => void }) {
  const { t } = useTranslation();
  const { data, loading } = useQuery<{ suggestPics?: Pic[] | null }>(PICS_QUERY, { variables: { name: search, value: PICS_COUNT } });
  const pics = (data?.suggestPics ?? []).filter((p): p is Pic & { img: string } => !!p?.img);
  return (
    <div className="flex h-full flex-col gap-2">
      <div className="flex h-8 items-center gap-1 rounded-md border border-primaryBorder px-2">
        <Icon icon={qvSearch} size="small" />
        <input autoFocus value={search} placeholder={t('placeholders.searchcover')} className="min-w-0 flex-1 bg-transparent text-sm outline-none" onChange={(e) => setSearch(e.target.value)} />
        {search && (
          <button type="button" aria-label="Clear" onClick={() => setSearch('')}>
            <Icon icon={qvClose} size="xsmall" />
          </button>
        )}
      </div>
      <div className="grid min-h-0 flex-1 grid-cols-3 content-start gap-2 overflow-y-auto">
        {loading && !pics.length
          ? [0, 1, 2, 3, 4, 5].map((i) => <Skeleton key={i} className="aspect-video w-full" />)
          : pics.map((p) => (
              <button key={p.img} type="button" data-testid="cover-pic" title={p.name ?? ''} className="aspect-video overflow-hidden rounded-md" onClick={() => pick(p.img)}>
                <img src={p.img} alt={p.name ?? ''} className="h-full w-full object-cover" />
              </button>
            ))}
      </div>
      {!loading && !pics.length && <p className="text-center text-sm text-secondaryText">{t('docs.cover.noresults')}</p>}
    </div>
  );
}

function SpaceFiles({ projectId, busy, pick }: { projectId: string; busy: boolean; pick: (fileId: string) => void }) {
  const { t } = useTranslation();
  const { files } = useFileDataFiles({ projectId, category: 'files' });
  const pictures = files.filter((f) => (f.type ?? '').includes('image') && (f.url || f.location));
  if (!pictures.length) return <p className="text-center text-sm text-secondaryText">{t('docs.cover.nofiles')}</p>;
  return (
    <div className="grid h-full grid-cols-3 content-start gap-2 overflow-y-auto">
      {pictures.map((f) => (
        <button key={f.id} type="button" disabled={busy} data-testid="cover-space-file" title={f.name ?? ''} className="aspect-video overflow-hidden rounded-md bg-secondary" onClick={() => pick(f.id)}>
          <FileThumbnail layout="grid" type={f.type} base64={f.base64} url={f.url} name={f.name} bytes={f.size} />
        </button>
      ))}
    </div>
  );
}

export interface SearchCoverProps {
  name?: string;
  title?: string;
  update: (value: string) => void;
  remove?: () => void;
  className?: string;
  projectId?: string;
  children: ReactNode;
}

/** The cover picker: a picture search, an upload, or a picture among the space's files. */
export default function SearchCover({ name = '', title, update, remove, className, projectId, children }: SearchCoverProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [tab, setTab] = useState('gallery');
  const [uploading, setUploading] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const [upload] = useMutation<Uploaded>(UPLOAD_PUBLIC_FILE);

  const onOpenChange = (next: boolean) => {
    setOpen(next);
    setSearch(next ? (search || name) : '');
  };
  const done = (url: string) => {
    update(url);
    onOpenChange(false);
  };
  const failed = () => dispatchToast({ variant: 'error', title: t('files.error'), description: t('docs.cover.uploadfailed') });
  const publish = async (variables: Record<string, string>) => {
    setUploading(true);
    try {
      const { data } = await upload({ variables: { folder: 'covers', ...variables } });
      const url = data?.uploadPublicFile?.url;
      if (url) done(url);
      else failed();
    } catch {
      failed();
    } finally {
      setUploading(false);
    }
  };
  const onFile = async (file?: File | null) => {
    if (!file) return;
    const refusal = coverRefusal(file);
    if (refusal) {
      dispatchToast({ variant: 'error', title: t('files.error'), description: t(refusal) });
      return;
    }
    await publish({ file: await toBase64(file), name: file.name });
  };

  return (
    <Popover open={open} onOpenChange={onOpenChange}>
      <Popover.Trigger>{children}</Popover.Trigger>
      <Popover.Content align="end" sideOffset={8} data-testid="search-cover" className={cn('w-[460px] p-3', className)}>
        <div className="mb-2 flex items-center justify-between">
          <span className="text-sm font-medium">{title ?? t('taskmanagement.selectcover')}</span>
          {remove && (
            <Button
              variant="ghost"
              size="small"
              onClick={() => {
                remove();
                onOpenChange(false);
              }}
            >
              {t('general.remove')}
            </Button>
          )}
        </div>
        <Tabs value={tab} onValueChange={setTab}>
          <Tabs.List className="justify-start">
            <Tabs.Trigger value="gallery">{t('docs.cover.gallery')}</Tabs.Trigger>
            <Tabs.Trigger value="upload">{t('docs.cover.upload')}</Tabs.Trigger>
            {projectId && <Tabs.Trigger value="space">{t('docs.cover.spacefiles')}</Tabs.Trigger>}
          </Tabs.List>
          <div className="h-[268px] pt-3">
            <Tabs.Content value="gallery" className="h-full py-0">
              {open && tab === 'gallery' && <Gallery search={search} setSearch={setSearch} pick={done} />}
            </Tabs.Content>
            <Tabs.Content value="upload" className="h-full py-0">
              <button
                type="button"
                data-testid="cover-upload"
                disabled={uploading}
                className="flex h-full w-full flex-col items-center justify-center gap-2 rounded-lg border-2 border-dashed border-primaryBorder text-sm text-secondaryText"
                onClick={() => input.current?.click()}
                onDragOver={(e) => e.preventDefault()}
                onDrop={(e) => {
                  e.preventDefault();
                  void onFile(e.dataTransfer.files?.[0]);
                }}
              >
                <Icon icon={uploading ? qvSpinner : qvUpload} className={uploading ? 'animate-spin' : undefined} />
                {uploading ? t('docs.cover.uploading') : t('docs.cover.clicktoupload')}
                {!uploading && <span className="text-xs">{t('docs.cover.maxsize')}</span>}
              </button>
              <input
                ref={input}
                type="file"
                accept="image/*"
                data-testid="cover-file-input"
                className="hidden"
                onChange={(e) => {
                  const file = e.target.files?.[0];
                  e.target.value = '';
                  void onFile(file);
                }}
              />
            </Tabs.Content>
            {projectId && (
              <Tabs.Content value="space" className="h-full py-0">
                {open && tab === 'space' && <SpaceFiles projectId={projectId} busy={uploading} pick={(fileId) => void publish({ fileId })} />}
              </Tabs.Content>
            )}
          </div>
        </Tabs>
      </Popover.Content>
    </Popover>
  );
}
