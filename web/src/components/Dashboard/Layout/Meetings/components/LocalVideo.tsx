import { useEffect, useRef } from 'react';
import { cn } from '../../../../../vestrel';
import { useMeetingStore } from '../../../../stores/meeting-state';

/** The local camera, mirrored; the store shows its preview here while it is mounted. */
export function LocalVideo({ className, muted = true }: { className?: string; muted?: boolean }) {
  const ref = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    const element = ref.current;
    void useMeetingStore.getState().setLocalVideoElement(element);
    return () => {
      if (useMeetingStore.getState().localVideoElement === element) void useMeetingStore.getState().setLocalVideoElement(null);
    };
  }, []);
  return <video ref={ref} data-testid="local-video" className={cn('-scale-x-100', className)} muted={muted} autoPlay playsInline />;
}
