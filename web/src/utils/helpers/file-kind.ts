// Which files show their text as a tile preview: markdown and HTML, by type or by name.

const nameOf = (name?: string | null) => (name ?? '').split(/[?#]/)[0].toLowerCase();

export function isMarkdownFile(name?: string | null, type?: string | null): boolean {
  if ((type ?? '').toLowerCase().includes('markdown')) return true;
  return /\.(md|mdx|markdown)$/.test(nameOf(name));
}

export function isHtmlFile(name?: string | null, type?: string | null): boolean {
  if ((type ?? '').toLowerCase().includes('html')) return true;
  return /\.html?$/.test(nameOf(name));
}

export const isTextPreviewFile = (name?: string | null, type?: string | null) => isMarkdownFile(name, type) || isHtmlFile(name, type);
