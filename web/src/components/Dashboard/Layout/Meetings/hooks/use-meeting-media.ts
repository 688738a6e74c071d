import { useEffect, useRef } from 'react';
import { useMeetingStore } from '../../../../stores/meeting-state';

/** The meeting's sound through a hidden audio element, on the chosen speaker when there is one. */
export function useMeetingAudio() {
  const audio = useRef<HTMLAudioElement>(null);
  const session = useMeetingStore((s) => s.meetingSession);
  useEffect(() => {
    const element = audio.current;
    if (!session || !element) return;
    void (async () => {
      try {
        await session.audioVideo.bindAudioElement(element);
        const speaker = useMeetingStore.getState().selectedAudioOutputDevice;
        if (speaker) await session.deviceController.chooseAudioOutput(speaker);
      } catch (error) {
        console.error('Playing the meeting on the chosen speaker failed', error);
      }
    })();
    return () => session.audioVideo.unbindAudioElement();
  }, [session]);
  return audio;
}

/** A video element bound to the tile while `shown`; returns its ref. */
export function useTileVideo(tileId: number | null | undefined, shown: boolean) {
  const video = useRef<HTMLVideoElement>(null);
  const audioVideo = useMeetingStore((s) => s.audioVideo);
  useEffect(() => {
    const element = video.current;
    if (!shown || !element || !audioVideo || tileId === null || tileId === undefined) return;
    audioVideo.bindVideoElement(tileId, element);
    return () => audioVideo.unbindVideoElement(tileId);
  }, [shown, audioVideo, tileId]);
  return video;
}
