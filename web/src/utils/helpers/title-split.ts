/** The longest name a message gives a task or a doc. */
export const TITLE_MAX_LENGTH = 80;

/** A cut of an over-long first line falls at its last blank only when that keeps at least half the length. */
const MIN_WORD_CUT = TITLE_MAX_LENGTH / 2;

const paragraphs = (parts: string[]) => parts.map((p) => p.trim()).filter(Boolean).join('\n\n');

/** Free text as a name and a description: the first line names it, cut at a word when it is too long. */
export function splitTitle(text: string | null | undefined): { name: string; description: string } {
  const trimmed = (text ?? '').trim();
  if (!trimmed) return { name: '', description: '' };
  const feed = trimmed.indexOf('\n');
  const first = feed < 0 ? trimmed : trimmed.slice(0, feed);
  const rest = feed < 0 ? '' : trimmed.slice(feed + 1);
  if (first.length <= TITLE_MAX_LENGTH) return { name: first.trim(), description: rest.trim() };
  const blank = first.slice(0, TITLE_MAX_LENGTH).lastIndexOf(' ');
  const cut = blank > MIN_WORD_CUT ? blank : TITLE_MAX_LENGTH;
  return { name: first.slice(0, cut).trim(), description: paragraphs([first.slice(cut), rest]) };
}
