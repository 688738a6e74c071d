import type { DevicesSlice, MeetingDevice, MeetingGet, MeetingSet, MeetingSlice } from './types';

/** A video-only stream of the camera at the store's video quality. */
export function openCamera(get: MeetingGet, deviceId: string): Promise<MediaStream> {
  const { width, height, frameRate } = get().maxVideoQualityConfig;
  return navigator.mediaDevices.getUserMedia({
    video: { deviceId: { exact: deviceId }, width: { ideal: width }, height: { ideal: height }, frameRate: { ideal: frameRate } },
  });
}

/** Shows a stream in the local video element, if any. */
export function showInPreview(get: MeetingGet, stream: MediaStream | null): void {
  const element = get().localVideoElement;
  if (!element) return;
  element.srcObject = stream;
  if (stream) {
    try {
      void element.play()?.catch(() => undefined);
    } catch {
      // playing is best effort
    }
  }
}

export function stopPreviewStream(get: MeetingGet, set: MeetingSet): void {
  get().previewStream?.getTracks().forEach((track) => track.stop());
  set({ previewStream: null });
}

/** Opens the camera into the preview, stores the stream and re-applies a chosen effect. */
export async function openPreview(get: MeetingGet, set: MeetingSet, deviceId: string): Promise<void> {
  const stream = await openCamera(get, deviceId);
  showInPreview(get, stream);
  set({ previewStream: stream });
  const { backgroundEffect, selectedBackgroundImage } = get();
  if (backgroundEffect !== 'none') await get().setBackgroundEffect(backgroundEffect, selectedBackgroundImage);
}

const describe = (d: MediaDeviceInfo): MeetingDevice => ({ deviceId: d.deviceId, kind: d.kind, label: d.label });
const isLive = (get: MeetingGet) => get().status === 'live' && !!get().meetingSession;

export const createDevicesSlice: MeetingSlice<DevicesSlice> = (set, get) => ({
  audioDevices: [],
  videoDevices: [],
  audioOutputDevices: [],
  selectedAudioDevice: null,
  selectedVideoDevice: null,
  selectedAudioOutputDevice: null,
  previewStream: null,
  localVideoElement: null,

  initializeDevices: async () => {
    try {
      try {
        // Asking once raises the permission prompt and makes the device labels readable.
        const probe = await navigator.mediaDevices.getUserMedia({ audio: true, video: true });
        probe.getTracks().forEach((track) => track.stop());
      } catch (error) {
        console.error('Media permission request failed', error);
        if ((error as { name?: string } | null)?.name === 'NotAllowedError') set({ isVideoEnabled: false, isAudioEnabled: false });
      }
      const devices = (await navigator.mediaDevices.enumerateDevices()).map(describe);
      const of = (kind: MediaDeviceKind) => devices.filter((d) => d.kind === kind);
      const [audioDevices, videoDevices, audioOutputDevices] = [of('audioinput'), of('videoinput'), of('audiooutput')];
      set({
        audioDevices, videoDevices, audioOutputDevices,
        selectedAudioDevice: audioDevices[0]?.deviceId ?? null,
        selectedVideoDevice: videoDevices[0]?.deviceId ?? null,
        selectedAudioOutputDevice: audioOutputDevices[0]?.deviceId ?? null,
      });
      const { localVideoElement, isVideoEnabled, selectedVideoDevice } = get();
      if (localVideoElement && isVideoEnabled && selectedVideoDevice) {
        await openPreview(get, set, selectedVideoDevice).catch(() => showInPreview(get, null));
      }
    } catch (error) {
      console.error('Reading the media devices failed', error);
    }
  },

  selectAudioDevice: async (deviceId) => {
    set({ selectedAudioDevice: deviceId });
    if (!isLive(get)) return;
    await get().meetingSession!.deviceController.startAudioInput(deviceId).catch((error) => console.error('Switching the microphone failed', error));
  },

  selectVideoDevice: async (deviceId) => {
    set({ selectedVideoDevice: deviceId });
    const { isVideoEnabled, backgroundEffect, selectedBackgroundImage, status, localVideoElement } = get();
    if (!isVideoEnabled) return;
    if (isLive(get)) {
      try {
        if (backgroundEffect !== 'none') await get().setBackgroundEffect(backgroundEffect, selectedBackgroundImage);
        else await get().meetingSession!.deviceController.startVideoInput(deviceId);
      } catch (error) {
        console.error('Switching the camera failed', error);
      }
    } else if (status === 'preview' && localVideoElement) {
      stopPreviewStream(get, set);
      await openPreview(get, set, deviceId).catch(() => showInPreview(get, null));
    }
  },

  selectAudioOutputDevice: async (deviceId) => {
    const session = get().meetingSession;
    if (!session) {
      set({ selectedAudioOutputDevice: deviceId });
      return;
    }
    try {
      await session.deviceController.chooseAudioOutput(deviceId);
      set({ selectedAudioOutputDevice: deviceId });
    } catch (error) {
      console.error('Switching the speaker failed', error);
    }
  },

  setLocalVideoElement: async (element) => {
    stopPreviewStream(get, set);
    if (!element) {
      set({ localVideoElement: null });
      return;
    }
    set({ localVideoElement: element });
    const { isVideoEnabled, selectedVideoDevice } = get();
    if (isVideoEnabled && selectedVideoDevice) await openPreview(get, set, selectedVideoDevice).catch(() => showInPreview(get, null));
    else showInPreview(get, null);
  },
});
