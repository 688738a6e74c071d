import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { formatCallDuration } from './format-duration';

/** While the call is recorded: a red pill with the time since the recording began. */
export function RecordingIndicator() {
  const { t } = useTranslation();
  const recording = useMeetingStore((s) => s.isRecording && !!s.videocall?.shouldRecord);
  const startedAt = useMeetingStore((s) => s.videocall?.recordingStartedAt);
  const [now, setNow] = useState(() => Date.now());

  useEffect(() => {
    if (!recording || !startedAt) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, [recording, startedAt]);

  if (!recording) return null;
  const since = startedAt ? Date.parse(startedAt) : NaN;
  return (
    <span data-testid="recording-indicator" className="inline-flex items-center gap-2 rounded-full bg-red px-3 py-1 text-sm font-semibold text-white">
      <span className="h-2 w-2 animate-pulse rounded-full bg-white" />
      {t('meeting_live.recording')}
      {Number.isFinite(since) && <span data-testid="recording-time" className="tabular-nums">{formatCallDuration(now - since)}</span>}
    </span>
  );
}
