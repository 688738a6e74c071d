import { useCallback, useEffect, useRef } from 'react';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { useMeeting } from './use-meeting-data';

/** However a recording started, it runs for 30 minutes at most. */
export const RECORDING_LIMIT_MS = 30 * 60 * 1000;

/** The recording toggle: only the person who started a recording may stop it. */
export function useMeetingRecording() {
  const { updateVideocall, updateVideocallLoading } = useMeeting();
  const isRecording = useMeetingStore((s) => s.isRecording);
  const hasStartedRecording = useMeetingStore((s) => s.hasStartedRecording);
  const callId = useMeetingStore((s) => s.videocall?.id);
  const canStopRecording = !isRecording || hasStartedRecording;

  const toggleRecording = useCallback(async () => {
    if (!callId || !canStopRecording) return;
    const shouldRecord = !isRecording;
    try {
      await updateVideocall({ videocall: callId, shouldRecord });
      useMeetingStore.getState().setHasStartedRecording(shouldRecord);
    } catch (error) {
      console.error('Switching the recording failed', error);
    }
  }, [callId, canStopRecording, isRecording, updateVideocall]);

  return { isRecording, canStopRecording, loading: updateVideocallLoading, toggleRecording };
}

/** Stops this client's recording 30 minutes after it began here, however often the room re-renders. */
export function useRecordingLimit(): void {
  const { updateVideocall } = useMeeting();
  const mine = useMeetingStore((s) => s.isRecording && s.hasStartedRecording && !!s.videocall);
  const callId = useMeetingStore((s) => s.videocall?.id);
  // The client's clock when the recording became this client's: the server's start can lag behind a restart.
  const startedAt = useRef<number | null>(null);

  useEffect(() => {
    if (!mine || !callId) {
      // The next recording gets a fresh 30 minutes.
      startedAt.current = null;
      return;
    }
    startedAt.current ??= Date.now();
    const remaining = Math.max(0, RECORDING_LIMIT_MS - (Date.now() - startedAt.current));
    const timer = setTimeout(() => {
      void updateVideocall({ videocall: callId, shouldRecord: false })
        .then(() => useMeetingStore.getState().setHasStartedRecording(false))
        .catch((error) => console.error('Stopping the recording at its limit failed', error));
    }, remaining);
    return () => clearTimeout(timer);
  }, [mine, callId, updateVideocall]);
}
