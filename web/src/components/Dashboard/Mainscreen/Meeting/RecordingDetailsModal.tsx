import { useTranslation } from 'react-i18next';
import type { File as FileRecord } from '../../../../js/types';
import { formatBytes } from '../../../../js/utils';
import { Dialog, Icon, qvBiMeetMono } from '../../../../vestrel';
import { MarkdownEnhanced } from '../../../basics/MarkdownEnhanced/MarkdownEnhanced';
import { getRecordingSourceLabel, hasText, resolveRecordingSource } from './recording-source';

export type RecordingDetailsMode = 'report' | 'transcription';

/** A date as the recordings show it: numeric year, short month and day; a dash when missing. */
export const recordingDate = (value: string | null | undefined, language?: string) =>
  value ? new Date(value).toLocaleDateString(language, { year: 'numeric', month: 'short', day: 'numeric' }) : '—';

/** A recording's AI report or transcription. */
export function RecordingDetailsModal({ file, mode, onClose }: { file: FileRecord; mode: RecordingDetailsMode; onClose: () => void }) {
  const { t, i18n } = useTranslation();
  const text = mode === 'report' ? file.report : file.transcription;
  const label = getRecordingSourceLabel(resolveRecordingSource(file), t);
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Content id={`recording-${file.id}-${mode}`} data-testid="recording-details" data-mode={mode} className="w-[720px] max-w-[90vw] gap-3">
        <div className="flex items-center gap-2 pr-6">
          <Icon icon={qvBiMeetMono} size="medium" />
          <Dialog.Title>{file.name}</Dialog.Title>
        </div>
        <Dialog.Description>
          {[label, recordingDate(file.createdAt, i18n.language), formatBytes(file.size ?? 0)].join(' • ')}
        </Dialog.Description>
        <div data-testid="recording-details-body" className="max-h-[60vh] w-full overflow-y-auto">
          {hasText(text) ? (
            <MarkdownEnhanced markdown={text ?? ''} />
          ) : (
            <p className="text-sm text-secondaryText">
              {mode === 'report'
                ? t('recordings.no_report', 'No report available for this recording.')
                : t('recordings.no_transcription', 'No transcription available for this recording.')}
            </p>
          )}
        </div>
      </Dialog.Content>
    </Dialog>
  );
}

export default RecordingDetailsModal;
