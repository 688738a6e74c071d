// Turns a picture that is only an address (an AI answer, the picture viewer) into a file the upload road takes.

/** The extension of a picture type: its subtype up to any `+` (image/svg+xml -> svg), else png. */
export function imageExtension(type: string | null | undefined): string {
  const sub = (type ?? '').split('/')[1] ?? '';
  return sub.split('+')[0].split(';')[0] || 'png';
}

function decodeDataUrl(address: string, name: string): File | null {
  const match = /^data:([^;,]*)(;base64)?,(.*)$/s.exec(address);
  if (!match) return null;
  const type = match[1] || 'image/png';
  const text = match[2] ? atob(match[3]) : decodeURIComponent(match[3]);
  const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
  return new File([bytes], `${name}.${imageExtension(type)}`, { type });
}

async function drawn(img: HTMLImageElement, name: string): Promise<File | null> {
  if (!img.complete || !img.naturalWidth) return null;
  const canvas = document.createElement('canvas');
  canvas.width = img.naturalWidth;
  canvas.height = img.naturalHeight;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.drawImage(img, 0, 0);
  // A picture from another origin that refused reading taints the canvas: toBlob throws then.
  const blob = await new Promise<Blob | null>((resolve) => {
    try {
      canvas.toBlob(resolve, 'image/png');
    } catch {
      resolve(null);
    }
  });
  return blob ? new File([blob], `${name}.png`, { type: 'image/png' }) : null;
}

function loadAnonymous(address: string): Promise<HTMLImageElement | null> {
  return new Promise((resolve) => {
    const img = new Image();
    img.crossOrigin = 'anonymous';
    img.onload = () => resolve(img);
    img.onerror = () => resolve(null);
    img.src = address;
  });
}

/** A file of the picture at `address`, named after `alt` (else `ai-image-` and the time); null when nothing works. */
export async function imageUrlToFile(address: string, alt?: string | null, image?: HTMLImageElement | null): Promise<File | null> {
  const name = alt?.trim() || `ai-image-${Date.now()}`;
  if (address.startsWith('data:')) return decodeDataUrl(address, name);
  try {
    const res = await fetch(address);
    if (res.ok) {
      const blob = await res.blob();
      if (blob.size > 0 && blob.type.startsWith('image/')) return new File([blob], `${name}.${imageExtension(blob.type)}`, { type: blob.type });
    }
  } catch {
    // A page that refuses cross-origin reads: the picture on screen can still be drawn.
  }
  const onPage = image ? await drawn(image, name) : null;
  if (onPage) return onPage;
  const fresh = await loadAnonymous(address);
  return fresh ? drawn(fresh, name) : null;
}
