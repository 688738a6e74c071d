import { settingText } from '../settings';
// Type detection and the small picture of an upload: what a file is when its browser type says nothing, and the
// JPEG copy that grids draw instead of the original.

export const THUMBNAIL_SUFFIX = '_preview';
export const THUMBNAIL_TYPE = 'image/jpeg';
/** Longest side of a thumbnail, in pixels. */
export const THUMBNAIL_SIZE = 720;
export const THUMBNAIL_QUALITY = 0.72;
/** Bytes read to recognise a file by its first bytes. */
export const HEADER_BYTES = 12;
/** Where a video's picture is taken from, in seconds (or its end when shorter). */
const VIDEO_FRAME_AT = 2.5;

export type FileCategory = 'media' | 'document';

export interface FilePreview {
  /** Data URL of the picture shown while the upload runs, or null. */
  base64: string | null;
  /** The picture as bytes, or null. */
  blob: Blob | null;
  /** The JPEG copy for grids, or null. */
  thumbnail: Blob | null;
  category: FileCategory;
  /** Whole seconds of a video, else null. */
  duration: number | null;
  /** The resolved MIME type. */
  type: string;
}

const HEIF_BRANDS = ['heic', 'heix', 'hevc', 'heim', 'heis', 'mif1', 'msf1'];

const startsWith = (b: Uint8Array, at: number, bytes: number[]) => bytes.every((x, i) => b[at + i] === x);
const ascii = (b: Uint8Array, from: number, to: number) => String.fromCharCode(...b.subarray(from, to));

/** The type that a file's first bytes announce, or undefined when they match nothing known. */
export function sniffType(head: Uint8Array): string | undefined {
  if (startsWith(head, 0, [0x89, 0x50, 0x4e, 0x47])) return 'image/png';
  if (startsWith(head, 0, [0xff, 0xd8, 0xff])) return 'image/jpeg';
  if (startsWith(head, 0, [0x47, 0x49, 0x46, 0x38])) return 'image/gif';
  if (startsWith(head, 0, [0x52, 0x49, 0x46, 0x46]) && startsWith(head, 8, [0x57, 0x45, 0x42, 0x50])) return 'image/webp';
  if (startsWith(head, 0, [0x42, 0x4d])) return 'image/bmp';
  if (startsWith(head, 0, [0x25, 0x50, 0x44, 0x46])) return 'application/pdf';
  if (startsWith(head, 0, [0x1a, 0x45, 0xdf, 0xa3])) return 'video/webm';
  if (startsWith(head, 4, [0x66, 0x74, 0x79, 0x70]) && head.length >= 12) {
    return HEIF_BRANDS.includes(ascii(head, 8, 12)) ? 'image/heic' : 'video/mp4';
  }
  return undefined;
}

/** The file's own type unless it is missing or generic; then its first bytes decide; else the own type stays. */
export async function resolveFileType(file: Blob): Promise<string> {
  if (file.type && file.type !== 'application/octet-stream') return file.type;
  try {
    const head = new Uint8Array(await file.slice(0, HEADER_BYTES).arrayBuffer());
    return sniffType(head) ?? file.type;
  } catch {
    return file.type;
  }
}

/** The same bytes labelled with another type; the file itself when the type is unchanged (nothing is copied). */
export function retype<T extends File>(file: T, type: string): T | File {
  if (file.type === type) return file;
  return new File([file], file.name, { type, lastModified: file.lastModified });
}

export const isPicture = (type: string) => type.includes('image') && !type.includes('heic') && !type.includes('adobe');
export const isVideo = (type: string) => type.includes('video');

/** Canvas size of a thumbnail: the longer side at most 720 px, never enlarged. */
export function thumbnailSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, THUMBNAIL_SIZE / Math.max(width, height));
  return { width: Math.round(width * scale), height: Math.round(height * scale) };
}

function canvasBlob(canvas: HTMLCanvasElement, type: string, quality?: number): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob((b) => resolve(b), type, quality));
}

/** Draws an image or a video frame into a JPEG no larger than the thumbnail size; null without a context or a side. */
export async function downscale(source: CanvasImageSource, width: number, height: number): Promise<Blob | null> {
  if (!width || !height) return null;
  const size = thumbnailSize(width, height);
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.drawImage(source, 0, 0, size.width, size.height);
  return canvasBlob(canvas, THUMBNAIL_TYPE, THUMBNAIL_QUALITY);
}

function readDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

function loadImage(src: string): Promise<HTMLImageElement | null> {
  return new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => resolve(null);
    img.src = src;
  });
}

const nothing = (category: FileCategory, type: string): FilePreview => ({ base64: null, blob: null, thumbnail: null, category, duration: null, type });

async function picturePreview(file: File, type: string): Promise<FilePreview> {
  try {
    const base64 = await readDataUrl(retype(file, type));
    const blob = await (await fetch(base64)).blob();
    const img = await loadImage(base64);
    const thumbnail = img ? await downscale(img, img.naturalWidth, img.naturalHeight) : null;
    return { base64, blob, thumbnail, category: 'media', duration: null, type };
  } catch {
    return nothing('media', type);
  }
}

async function videoPreview(file: File, type: string): Promise<FilePreview> {
  try {
    const src = await readDataUrl(retype(file, type));
    const video = document.createElement('video');
    video.muted = true;
    video.preload = 'auto';
    await new Promise<void>((resolve, reject) => {
      video.onloadedmetadata = () => {
        video.onseeked = () => resolve();
        video.currentTime = Math.min(VIDEO_FRAME_AT, video.duration || 0);
      };
      video.onerror = () => reject(new Error('video did not load'));
      video.src = src;
    });
    const canvas = document.createElement('canvas');
    canvas.width = video.videoWidth;
    canvas.height = video.videoHeight;
    const ctx = canvas.getContext('2d');
    if (!ctx) return nothing('media', type);
    ctx.drawImage(video, 0, 0);
    const base64 = canvas.toDataURL('image/png');
    const blob = await canvasBlob(canvas, 'image/png');
    const thumbnail = await downscale(video, video.videoWidth, video.videoHeight);
    return { base64, blob, thumbnail, category: 'media', duration: Math.round(video.duration), type };
  } catch {
    return nothing('media', type);
  }
}

/** The resolved type, the category, and for pictures and videos the picture, its thumbnail and a video's length. */
export async function generateFilePreview(file: File): Promise<FilePreview> {
  const type = await resolveFileType(file);
  if (isPicture(type)) return picturePreview(file, type);
  if (isVideo(type)) return videoPreview(file, type);
  return nothing('document', type);
}

// What a tile draws for a stored file: its thumbnail, the picture itself, or nothing.

const IMAGE_TYPE = /image|png|jpg|jpeg|gif|webp|svg|heic/i;
const IMAGE_EXTENSION = /\.(png|jpe?g|gif|webp|avif|bmp|svg)$/i;

export const isImageType = (type?: string | null) => IMAGE_TYPE.test(type ?? '');
export const isVideoType = (type?: string | null) => (type ?? '').toLowerCase().includes('video');
export const isPdfType = (type?: string | null) => (type ?? '').toLowerCase().includes('pdf');
/** The name or address ends in a picture's extension (before any query or fragment). */
export const hasImageExtension = (nameOrUrl?: string | null) => IMAGE_EXTENSION.test((nameOrUrl ?? '').split(/[?#]/)[0]);

export interface PreviewableFile {
  name?: string | null;
  type?: string | null;
  url?: string | null;
  base64?: string | null;
}

/** The stored thumbnail's address, when it is one a browser may load: a picture data URL or an absolute address. */
export function thumbnailOf(file: PreviewableFile): string | null {
  const value = file.base64;
  // Older files keep the original's address there.
  if (!value || value === file.url) return null;
  if (value.startsWith('data:')) return value.startsWith('data:image') ? value : null;
  if (!/^(https?:)?\/\//i.test(value)) return null;
  return value.split(/[?#]/)[0].endsWith(THUMBNAIL_SUFFIX) || hasImageExtension(value) ? value : null;
}

/** Whether the file itself is a picture: by type, or by name when its type says nothing. */
export function isPictureFile(file: PreviewableFile): boolean {
  const type = file.type ?? '';
  if (isImageType(type)) return true;
  return (!type || type === 'application/octet-stream') && hasImageExtension(file.name);
}

/** The pictures a tile may draw, best first: the thumbnail, then the file itself when it is a picture. */
export function previewSources(file: PreviewableFile): string[] {
  const list: string[] = [];
  const thumb = thumbnailOf(file);
  if (thumb) list.push(thumb);
  if (file.url && isPictureFile(file) && !list.includes(file.url)) list.push(file.url);
  return list;
}

/** A resized copy from the file CDN when the address is the CDN's own and unqueried; else the address itself. */
export function tileSource(address: string, width: number, base = settingText(import.meta.env.VITE_FILE_CDN_URL)): string {
  if (!base || !address.startsWith(base) || address.includes('?')) return address;
  return `${address}?imop=Resize,width=${width};Convert,format=webp`;
}
