import { type IconDrawing, qvMuFileImage, qvMuFilePdf, qvMuFileSlide, qvMuFileUnknown, qvMuFileVideo, qvMuFileWord, qvMuFileXls } from '../../vestrel';

// First match of the lower-cased type wins.
const RULES: [string[], IconDrawing][] = [
  [['image', 'png', 'jpg', 'jpeg', 'gif', 'webp', 'svg'], qvMuFileImage],
  [['video', 'story', 'mp4', 'webm', 'mov'], qvMuFileVideo],
  [['pdf'], qvMuFilePdf],
  [['word', 'docx', 'doc', '.odt'], qvMuFileWord],
  [['xml', 'excel', 'xlsx', 'xls', 'csv', 'spreadsheet'], qvMuFileXls],
  [['presentation', 'powerpoint', 'pptx', 'ppt', 'slide', 'keynote'], qvMuFileSlide],
  [['html', 'htm'], qvMuFileWord],
  [['markdown', 'md', 'mdx'], qvMuFileWord],
];

/** The icon of a file's type. */
export function iconType(type: string | null | undefined): IconDrawing {
  const t = (type ?? '').toLowerCase();
  if (!t) return qvMuFileUnknown;
  return RULES.find(([words]) => words.some((w) => t.includes(w)))?.[1] ?? qvMuFileUnknown;
}
