import { loadVideoEffects, type VideoEffectConfig } from '../../../utils/meeting-sdk';
import { openCamera, showInPreview, stopPreviewStream } from './meeting-devices';
import { BACKGROUND_EFFECTS, type BackgroundEffect, type BackgroundSlice, type MeetingSlice } from './types';

const EFFECT_KEY = 'meeting.backgroundEffect';
const IMAGE_KEY = 'meeting.backgroundImage';

const IMAGE_EFFECTS: readonly BackgroundEffect[] = ['office', 'nature', 'abstract'];
const BLUR_STRENGTH = { 'blur-low': 'low', 'blur-medium': 'medium', 'blur-high': 'high' } as const;

/** The stored background choice; anything missing, unknown or unreadable is no effect. */
export function getPersistedBackground(): { effect: BackgroundEffect; image: string | null } {
  try {
    const stored = localStorage.getItem(EFFECT_KEY);
    const effect = BACKGROUND_EFFECTS.find((e) => e === stored) ?? 'none';
    return { effect, image: localStorage.getItem(IMAGE_KEY) || null };
  } catch {
    return { effect: 'none', image: null };
  }
}

function persist(effect: BackgroundEffect, image: string | null): void {
  try {
    localStorage.setItem(EFFECT_KEY, effect);
    if (IMAGE_EFFECTS.includes(effect) && image) localStorage.setItem(IMAGE_KEY, image);
    else localStorage.removeItem(IMAGE_KEY);
  } catch {
    // storage is best effort
  }
}

function effectConfig(effect: BackgroundEffect, image: string | null): VideoEffectConfig | null {
  if (IMAGE_EFFECTS.includes(effect)) {
    if (!image) return null;
    return {
      backgroundBlur: { isEnabled: false, strength: 'medium' },
      backgroundReplacement: { isEnabled: true, backgroundImageURL: image, defaultColor: '' },
    };
  }
  if (effect in BLUR_STRENGTH) {
    return {
      backgroundBlur: { isEnabled: true, strength: BLUR_STRENGTH[effect as keyof typeof BLUR_STRENGTH] },
      backgroundReplacement: { isEnabled: false, backgroundImageURL: '', defaultColor: '#000000' },
    };
  }
  return null;
}

export const createBackgroundSlice: MeetingSlice<BackgroundSlice> = (set, get) => {
  const persisted = getPersistedBackground();

  const dropProcessor = async () => {
    const processor = get().backgroundBlurProcessor;
    set({ backgroundBlurProcessor: null });
    try {
      await processor?.destroy();
    } catch {
      // already gone
    }
  };
  const fallBack = () => {
    set({ backgroundEffect: 'none', selectedBackgroundImage: null });
    persist('none', null);
  };

  return {
    backgroundEffect: persisted.effect,
    selectedBackgroundImage: persisted.image,
    backgroundBlurProcessor: null,

    setBackgroundEffect: async (effect, imageUrl) => {
      const image = imageUrl ?? null;
      set({ backgroundEffect: effect, selectedBackgroundImage: image });
      persist(effect, image);
      const camera = get().selectedVideoDevice;
      // Without a camera the choice waits until one starts.
      if (!camera) return;
      try {
        const effects = await loadVideoEffects();
        if (!(await effects.isSupported())) return fallBack();
        await dropProcessor();
        const { status, meetingSession, isVideoEnabled, localVideoElement } = get();
        const live = status === 'live' && !!meetingSession && isVideoEnabled;
        const preview = status === 'preview' && !!localVideoElement && isVideoEnabled;

        const config = effectConfig(effect, image);
        if (effect === 'none' || !config) {
          if (effect !== 'none') return fallBack();
          if (live) await meetingSession!.deviceController.startVideoInput(camera);
          if (preview) {
            stopPreviewStream(get, set);
            const stream = await openCamera(get, camera);
            showInPreview(get, stream);
            set({ previewStream: stream });
          }
          return;
        }

        const processor = await effects.createProcessor(config, meetingSession);
        set({ backgroundBlurProcessor: processor });
        const device = effects.createTransformDevice(camera, processor, meetingSession);
        if (live) await meetingSession!.deviceController.startVideoInput(device);
        if (preview) {
          stopPreviewStream(get, set);
          const raw = await openCamera(get, camera);
          device.chooseNewInnerDevice(camera);
          showInPreview(get, await device.transformStream(raw));
          // The raw stream is kept so that it can be stopped later.
          set({ previewStream: raw });
        }
      } catch (error) {
        console.error('Applying the background effect failed', error);
        fallBack();
        await dropProcessor();
      }
    },
  };
};
