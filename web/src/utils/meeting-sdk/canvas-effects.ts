// Background effects drawn with a canvas filter instead of the SDK's segmentation: tests put them in place
// (setVideoEffects) to see an effect reach the picture without the SDK's models. Blur is a CSS blur of the whole
// frame; a replacement draws its image and the camera half transparent over it.
import type { BlurStrength, MediaInput, VideoEffectConfig, VideoEffectProcessor, VideoEffects, VideoTransformDevice } from './types';

export const CANVAS_BLUR_PX: Record<BlurStrength, number> = { low: 4, medium: 8, high: 16 };

export interface CanvasProcessor extends VideoEffectProcessor {
  config: VideoEffectConfig;
  destroyed: boolean;
}

/** The canvas filter of an effect: a blur, or none for a replacement (its image is drawn instead). */
export function canvasFilter(config: VideoEffectConfig): string {
  return config.backgroundBlur.isEnabled ? `blur(${CANVAS_BLUR_PX[config.backgroundBlur.strength]}px)` : 'none';
}

function loadImage(url: string | undefined): Promise<HTMLImageElement | null> {
  if (!url) return Promise.resolve(null);
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => resolve(null);
    image.src = url;
  });
}

async function cameraStream(device: MediaInput): Promise<MediaStream> {
  if (typeof MediaStream !== 'undefined' && device instanceof MediaStream) return device;
  const video = typeof device === 'string' ? { deviceId: { exact: device } } : (device as MediaTrackConstraints);
  return navigator.mediaDevices.getUserMedia({ video });
}

/** Draws every frame of `stream` through the processor onto a canvas and answers the canvas's stream. */
async function filtered(stream: MediaStream, processor: CanvasProcessor): Promise<MediaStream> {
  const video = document.createElement('video');
  video.muted = true;
  video.playsInline = true;
  video.srcObject = stream;
  await video.play().catch(() => undefined);
  const settings = stream.getVideoTracks()[0]?.getSettings() ?? {};
  const canvas = document.createElement('canvas');
  canvas.width = settings.width ?? 640;
  canvas.height = settings.height ?? 480;
  const context = canvas.getContext('2d')!;
  const image = await loadImage(processor.config.backgroundReplacement.isEnabled ? processor.config.backgroundReplacement.backgroundImageURL : undefined);
  const out = canvas.captureStream(30);
  const draw = () => {
    if (processor.destroyed || out.getVideoTracks().every((t) => t.readyState === 'ended')) return;
    context.filter = canvasFilter(processor.config);
    context.globalAlpha = 1;
    if (image) {
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      context.globalAlpha = 0.5;
    }
    context.drawImage(video, 0, 0, canvas.width, canvas.height);
    requestAnimationFrame(draw);
  };
  requestAnimationFrame(draw);
  return out;
}

/** Effects with a canvas filter; `supported` false stands for a device that cannot run them. */
export function canvasVideoEffects({ supported = true }: { supported?: boolean } = {}): VideoEffects & { processors: CanvasProcessor[] } {
  const processors: CanvasProcessor[] = [];
  return {
    processors,
    isSupported: async () => supported,
    createProcessor: async (config) => {
      const processor: CanvasProcessor = {
        config,
        destroyed: false,
        destroy: async () => {
          processor.destroyed = true;
        },
      };
      processors.push(processor);
      return processor;
    },
    createTransformDevice: (camera, processor) => {
      let inner: MediaInput = camera;
      const device: VideoTransformDevice = {
        chooseNewInnerDevice: (next) => {
          inner = next;
          return device;
        },
        transformStream: async (stream) => filtered(stream ?? (await cameraStream(inner)), processor as CanvasProcessor),
      };
      return device;
    },
  };
}
