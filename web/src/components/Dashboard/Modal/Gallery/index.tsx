import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord } from '../../../../js/types';
import { useAge } from '../../../../hooks/use-age';
import { useFileDataFile } from '../../../../hooks/files/use-file-data-file';
import { useFileDataFiles } from '../../../../hooks/files/use-file-data-files';
import { useUsers } from '../../../../hooks/users/use-users';
import { Button, Icon, ITEM_VIEW_ATTR, Skeleton, qvEllipsis, qvHistory, qvList } from '../../../../vestrel';
import { FileMenu } from '../../../basics/menus/FileMenu';
import { UserAvatar, fullName } from '../../../basics/UserAvatar';
import { useDashboardStore, type ChatValues } from '../../../stores/dashboard-state';
import { RecordingDetailsModal, type RecordingDetailsMode } from '../../Mainscreen/Meeting/RecordingDetailsModal';
import { FileView } from '../components/FileView';
import { CustomGallery } from './CustomGallery';
import { GalleryFrame, GalleryNavZone, position, useGalleryKeys } from './GalleryChrome';

/** The next and previous of a list, wrapping around; none unless the current one is in a list of several. */
export function neighbours<T extends { id: string }>(list: readonly T[], id?: string) {
  const at = list.findIndex((f) => f.id === id);
  if (list.length < 2 || at < 0) return { at, next: null, prev: null };
  return { at, next: list[(at + 1) % list.length], prev: list[(at - 1 + list.length) % list.length] };
}

function FileGallery({ fileId, category }: { fileId?: string; category?: ChatValues }) {
  const { t } = useTranslation();
  const age = useAge();
  const setGallery = useDashboardStore((s) => s.setGallery);
  const [ready, setReady] = useState(false);
  useEffect(() => {
    const frame = requestAnimationFrame(() => setReady(true));
    return () => cancelAnimationFrame(frame);
  }, []);
  const single = useFileDataFile({ fileId: category ? undefined : fileId });
  // A file opened without a place (the address's `?f=`) is shown alone.
  const place = category;
  const list = useFileDataFiles({
    projectId: place?.project,
    folderId: place?.folder,
    taskId: place?.task,
    privatId: place?.privat,
    category: 'files',
    skipFiles: !ready || !place,
  });
  const { resolveUser } = useUsers();
  const files = list.files;
  const shownId = fileId ?? files[0]?.id;
  const file = files.find((f) => f.id === shownId) ?? (single.file ? { ...single.file, author: resolveUser(single.file.author) ?? single.file.author } : undefined);
  const { at, next, prev } = neighbours(files, shownId);
  const close = useCallback(() => setGallery(), [setGallery]);
  const go = useCallback((to: FileRecord | null) => to && setGallery(to.id, place), [place, setGallery]);
  const onNext = useMemo(() => (next ? () => go(next) : null), [go, next]);
  const onPrev = useMemo(() => (prev ? () => go(prev) : null), [go, prev]);
  const [details, setDetails] = useState<RecordingDetailsMode | null>(null);
  useGalleryKeys(onPrev, onNext, close);

  const author = file?.author;
  const recording = !!file && (!!file.report || !!file.transcription);
  const header = !ready || !file ? (
    <>
      <Skeleton width={160} height={20} />
      <span className="flex-1" />
      <Button variant="ghost" size="small" disabled aria-label="Menu" className="text-white">
        <Icon icon={qvEllipsis} size="small" />
      </Button>
    </>
  ) : (
    <>
      <span className="flex min-w-0 items-center gap-2 text-sm">
        {author && <UserAvatar user={author} />}
        <span className="truncate">{author ? fullName(author) || author.firstname?.charAt(0) || 'U' : 'U'}</span>
        <span className="text-white/60">{age(file.createdAt)}</span>
      </span>
      <span className="flex-1 truncate text-center text-sm" data-testid="gallery-title">
        {[position(at, files.length, t('files.of')), file.name].filter(Boolean).join('  ')}
      </span>
      {recording && file.report && (
          <Button variant="ghost" size="small" aria-label={t('recordings.view_report')} title={t('recordings.view_report')} className="text-white hover:bg-white/10" onClick={() => setDetails('report')}>
            <Icon icon={qvList} size="small" />
          </Button>
      )}
      {recording && file.transcription && (
          <Button variant="ghost" size="small" aria-label={t('recordings.view_transcription')} title={t('recordings.view_transcription')} className="text-white hover:bg-white/10" onClick={() => setDetails('transcription')}>
            <Icon icon={qvHistory} size="small" />
          </Button>
      )}
      <FileMenu menu="dropdownmenu" file={file} variant="gallery" tag={`text-gallery-${file.id}`}>
        <Button variant="ghost" size="small" aria-label="Menu" className="text-white hover:bg-white/10">
          <Icon icon={qvEllipsis} size="small" />
        </Button>
      </FileMenu>
    </>
  );
  if (!fileId && !place) return null;
  return (
    <>
    {details && file && <RecordingDetailsModal file={file} mode={details} onClose={() => setDetails(null)} />}
    <GalleryFrame
      onClose={close}
      header={header}
      media={
        <div className="flex h-full w-full items-center justify-center" {...{ [ITEM_VIEW_ATTR]: file?.id }}>
          {ready && onPrev && <GalleryNavZone direction="left" onClick={onPrev} />}
          <FileView file={file} />
          {ready && onNext && <GalleryNavZone direction="right" onClick={onNext} />}
        </div>
      }
    />
    </>
  );
}

/** The full-screen preview of files, or of pictures that are only addresses. */
export default function Gallery() {
  const gallery = useDashboardStore((s) => s.gallery);
  if (!gallery) return null;
  if (gallery.customItems?.length) return <CustomGallery items={gallery.customItems} index={gallery.customIndex ?? 0} />;
  if (!gallery.fileId && !gallery.category) return null;
  return <FileGallery fileId={gallery.fileId} category={gallery.category} />;
}
