import { useCallback, useEffect, useState } from 'react';
import type { StoryDevices } from '../../../../hooks/use-story';

export interface DeviceOption {
  id: string;
  label: string;
}

/** The labelled inputs of one kind; devices without a label (no permission yet) are left out. */
export function labelledInputs(devices: MediaDeviceInfo[], kind: MediaDeviceKind): DeviceOption[] {
  return devices.filter((d) => d.kind === kind && d.label).map((d) => ({ id: d.deviceId, label: d.label }));
}

/**
 * The settings panel's cameras and microphones, read once when it mounts, with the chosen one of each (the first at
 * first). Choosing one makes the dialog's story hook capture from it.
 */
export function useSettings(switchDevice: (chosen: StoryDevices) => unknown) {
  const [cameras, setCameras] = useState<DeviceOption[]>([]);
  const [microphones, setMicrophones] = useState<DeviceOption[]>([]);
  const [chosen, setChosen] = useState<StoryDevices>({});

  useEffect(() => {
    let live = true;
    navigator.mediaDevices
      ?.enumerateDevices()
      .then((devices) => {
        if (!live) return;
        const video = labelledInputs(devices, 'videoinput');
        const audio = labelledInputs(devices, 'audioinput');
        setCameras(video);
        setMicrophones(audio);
        setChosen((c) => ({ camera: c.camera ?? video[0]?.id, microphone: c.microphone ?? audio[0]?.id }));
      })
      .catch((error) => console.error('The devices could not be listed:', error));
    return () => {
      live = false;
    };
  }, []);

  const choose = useCallback(
    (next: StoryDevices) => {
      setChosen(next);
      void switchDevice(next);
    },
    [switchDevice],
  );
  const chooseCamera = useCallback((camera: string) => choose({ ...chosen, camera }), [choose, chosen]);
  const chooseMicrophone = useCallback((microphone: string) => choose({ ...chosen, microphone }), [choose, chosen]);

  return { cameras, microphones, chosen, chooseCamera, chooseMicrophone };
}
