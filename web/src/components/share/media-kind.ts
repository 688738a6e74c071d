import { settingText } from '../../utils/settings';

export type MediaKind = 'video' | 'image' | 'pdf' | 'html' | 'other';

/** How a shared file is shown, from its MIME type. */
export function mediaKind(type: string | null | undefined): MediaKind {
  const t = (type ?? '').toLowerCase();
  if (t.startsWith('video/')) return 'video';
  if (t.startsWith('image/')) return 'image';
  if (t === 'application/pdf') return 'pdf';
  if (t.includes('html')) return 'html';
  return 'other';
}

/** The PDF viewer's address for a signed file address; every `&` of it is written `%26`. */
export function pdfViewerUrl(signed: string, viewer = settingText(import.meta.env.VITE_PDF_VIEWER_URL) || 'https://docs.google.com/viewer'): string {
  return `${viewer}?embedded=true&url=${signed.replace(/&/g, '%26')}`;
}
