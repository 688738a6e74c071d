export type SharedFileKind = 'video' | 'image' | 'pdf' | 'html' | 'other';

/**
 * The MIME type of a shared file: its record's, when known; else the file store's answer to a HEAD request, so the
 * file itself is never fetched just to learn what it is. Empty when neither says.
 */
export async function sharedFileType(address: string, recordType?: string | null): Promise<string> {
  if (recordType) return recordType;
  try {
    const res = await fetch(address, { method: 'HEAD' });
    return res.ok ? (res.headers.get('content-type') ?? '') : '';
  } catch {
    return '';
  }
}

/** How a shared file shows: as a video, a picture, a PDF, an HTML page, or a file to download. */
export function sharedFileKind(type: string): SharedFileKind {
  if (type.startsWith('video/')) return 'video';
  if (type.startsWith('image/')) return 'image';
  if (type === 'application/pdf') return 'pdf';
  if (type.includes('html')) return 'html';
  return 'other';
}
