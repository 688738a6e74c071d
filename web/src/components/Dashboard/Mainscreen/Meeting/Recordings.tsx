import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useChatData } from '../../../../hooks/chats/use-chat-data';
import { useFileDataFiles } from '../../../../hooks/files/use-file-data-files';
import { useAutoPaginate } from '../../../../hooks/use-auto-paginate';
import { useParams } from '../../../../hooks/use-params-wrapper';
import type { File as FileRecord } from '../../../../js/types';
import { formatBytes } from '../../../../js/utils';
import { Button, ButtonIcon, Icon, Skeleton, Tooltip, qvBiDocMono, qvMic } from '../../../../vestrel';
import { SpaceAvatar } from '../../../basics/SpaceAvatar';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { RecordingDetailsModal, recordingDate, type RecordingDetailsMode } from './RecordingDetailsModal';
import { getRecordingSourceLabel, hasText, recordingSourcePath, resolveRecordingSource } from './recording-source';

const COLUMNS = 'minmax(240px, 2.5fr) 110px minmax(160px, 1fr) 70px 70px 80px 110px';

const newestFirst = (a: FileRecord, b: FileRecord) => new Date(b.createdAt ?? 0).getTime() - new Date(a.createdAt ?? 0).getTime();

/** The recordings of past calls, with their source, AI report and transcription. */
export function Recordings() {
  const { t, i18n } = useTranslation();
  const navigate = useNavigate();
  const { project } = useParams();
  const setGallery = useDashboardStore((s) => s.setGallery);
  const { files, loading, hasMore, loadMoreFiles } = useFileDataFiles({ projectId: project, category: 'recordings' });
  const { allChats } = useChatData();
  const [details, setDetails] = useState<{ file: FileRecord; mode: RecordingDetailsMode } | null>(null);
  const scroller = useRef<HTMLDivElement>(null);

  const rows = useMemo(
    () =>
      [...files].sort(newestFirst).map((file) => {
        const source = resolveRecordingSource(file);
        return { file, source, chat: source ? allChats.find((c) => c.id === source.id) : undefined };
      }),
    [files, allChats],
  );
  const onScroll = useAutoPaginate({ targetRef: scroller, itemCount: rows.length, hasMore, loading, loadMore: loadMoreFiles });

  if (loading && !rows.length) {
    return (
      <div aria-busy data-testid="recordings-loading" className="flex flex-col gap-2 p-4">
        {[0, 1, 2, 3, 4, 5].map((i) => (
          <Skeleton key={i} fullWidth height={44} />
        ))}
      </div>
    );
  }
  if (!rows.length) {
    return (
      <p data-testid="recordings-empty" className="p-6 text-sm text-secondaryText">
        {t('meetings.recordings_empty', 'No recordings yet. When a meeting is recorded, it will show up here.')}
      </p>
    );
  }

  const headings: [string, string][] = [
    ['files.name', 'Name'],
    ['general.type', 'Type'],
    ['general.source', 'Source'],
    ['recordings.report', 'Report'],
    ['recordings.transcription', 'Transcription'],
    ['general.size', 'Size'],
    ['general.date', 'Date'],
  ];
  const open = (file: FileRecord) => setGallery(file.id, { category: 'recordings', ...(project ? { project } : {}) });

  return (
    <div ref={scroller} onScroll={() => onScroll()} data-testid="recordings" className="min-h-0 flex-1 overflow-auto px-4 pb-4">
      <div role="table" className="min-w-[900px]">
        <div role="row" className="sticky top-0 grid gap-3 border-b border-primaryBorder bg-primary py-2 text-xs font-semibold text-secondaryText" style={{ gridTemplateColumns: COLUMNS }}>
          {headings.map(([key, text]) => (
            <span key={key} role="columnheader">
              {t(key, text)}
            </span>
          ))}
        </div>
        {rows.map(({ file, source, chat }) => (
          <div
            key={file.id}
            role="row"
            tabIndex={0}
            data-testid="recording-row"
            data-file={file.id}
            className="grid cursor-pointer items-center gap-3 border-b border-primaryBorder py-2 text-sm hover:bg-secondary-hover"
            style={{ gridTemplateColumns: COLUMNS }}
            onClick={() => open(file)}
            onKeyDown={(e) => {
              if (e.key !== 'Enter' && e.key !== ' ') return;
              e.preventDefault();
              open(file);
            }}
          >
            <span role="cell" data-testid="recording-name" className="truncate font-medium">
              {file.name}
            </span>
            <span role="cell" data-testid="recording-type" className="truncate text-secondaryText">
              {getRecordingSourceLabel(source, t)}
            </span>
            <span role="cell" onClick={(e) => e.stopPropagation()}>
              <Button
                variant="ghost"
                size="small"
                data-testid="recording-source"
                disabled={!source}
                className="max-w-full"
                onClick={() => source && navigate(recordingSourcePath(source))}
              >
                <SpaceAvatar space={{ name: chat?.name, logo: chat?.logo, color: chat?.color }} />
                <span className="truncate">{chat?.name ?? t('general.unknown', 'Unknown')}</span>
              </Button>
            </span>
            {(['report', 'transcription'] as const).map((mode) => (
              <span role="cell" key={mode} onClick={(e) => e.stopPropagation()}>
                {hasText(file[mode]) ? (
                  <ButtonIcon
                    variant="ghost"
                    size="xsmall"
                    shadow={false}
                    data-testid={`recording-${mode}`}
                    aria-label={mode === 'report' ? t('recordings.view_report', 'View report') : t('recordings.view_transcription', 'View transcription')}
                    icon={<Icon icon={mode === 'report' ? qvBiDocMono : qvMic} size="small" />}
                    onClick={() => setDetails({ file, mode })}
                  />
                ) : (
                  <Tooltip>
                    <Tooltip.Trigger asChild>
                      <span data-testid={`recording-no-${mode}`} className="px-2 text-tertiaryText">
                        -
                      </span>
                    </Tooltip.Trigger>
                    <Tooltip.Content>{mode === 'report' ? t('recordings.no_report_short', 'No report') : t('recordings.no_transcription_short', 'No transcription')}</Tooltip.Content>
                  </Tooltip>
                )}
              </span>
            ))}
            <span role="cell" className="text-secondaryText">
              {formatBytes(file.size ?? 0)}
            </span>
            <span role="cell" className="text-secondaryText">
              {recordingDate(file.createdAt, i18n.language)}
            </span>
          </div>
        ))}
        {hasMore && (
          <div className="flex justify-center py-3">
            <Button variant="secondary" size="small" data-testid="recordings-more" disabled={loading} onClick={() => void loadMoreFiles()}>
              {loading ? t('general.loading', 'Loading…') : t('general.load_more', 'Load more')}
            </Button>
          </div>
        )}
      </div>
      {details && <RecordingDetailsModal file={details.file} mode={details.mode} onClose={() => setDetails(null)} />}
    </div>
  );
}

export default Recordings;
