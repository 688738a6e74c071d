export interface MediaItem {
  src: string;
  alt: string;
}

const IMAGE = /!\[([^\]]*)\]\(\s*([^)\s]+)(?:\s+"[^"]*")?\s*\)/g;

/** The distinct image sources of the text, in order, with their alternative texts. */
export function extractMediaUrls(markdown: string): MediaItem[] {
  const seen = new Set<string>();
  const items: MediaItem[] = [];
  for (const match of markdown.matchAll(IMAGE)) {
    const src = match[2].trim();
    if (!src || seen.has(src)) continue;
    seen.add(src);
    items.push({ src, alt: match[1] });
  }
  return items;
}
