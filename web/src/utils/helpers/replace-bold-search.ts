const LIMIT = 80;
const EXCERPT = 77;
const BEFORE_MARK = 38;
const OPEN = "<b>";
const CLOSE = "</b>";

const ESCAPES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };
const escapeChar = (ch: string) => ESCAPES[ch] ?? ch;
const escapePattern = (word: string) => word.replace(/[.*+?^${}()|[\]\\/]/g, "\\$&");

/**
 * The markup as pieces that must not be cut: a mark, or one character (escaped, so a character
 * reference stays whole).
 */
function markupPieces(text: string, search: string): string[] {
  const words = search.split(" ").filter(Boolean);
  const pieces: string[] = [];
  const plain = (part: string) => {
    for (const ch of part) pieces.push(escapeChar(ch));
  };
  if (words.length === 0) {
    plain(text);
    return pieces;
  }
  // One pass; at one position the alternative typed first wins, and a match never overlaps the last.
  const pattern = new RegExp(words.map(escapePattern).join("|"), "gi");
  let last = 0;
  for (const match of text.matchAll(pattern)) {
    plain(text.slice(last, match.index));
    pieces.push(OPEN);
    plain(match[0]);
    pieces.push(CLOSE);
    last = match.index + match[0].length;
  }
  plain(text.slice(last));
  return pieces;
}

/**
 * The text as HTML, escaped, with every occurrence of a search word in bold, cut to an excerpt around
 * the first hit when longer than 80 characters. A cut never splits a mark or a character reference: it
 * moves inward to the nearest whole piece, and a mark cut open at either edge is opened or closed again.
 */
export function replaceBold(text: string | null | undefined, search: string | null | undefined): string {
  const pieces = markupPieces(text ?? "", search ?? "");
  const markup = pieces.join("");
  if (markup.length <= LIMIT) return markup;

  const firstMark = markup.indexOf(OPEN);
  let start = 0;
  let end = EXCERPT;
  if (firstMark !== -1) {
    start = Math.max(0, firstMark - BEFORE_MARK);
    end = Math.min(markup.length, start + EXCERPT);
    start = Math.max(0, end - EXCERPT);
  }

  // Keep the pieces that lie wholly between start and end, noting whether a mark is open at each edge.
  let offset = 0;
  let bold = false;
  let openAtStart = false;
  const kept: string[] = [];
  for (const piece of pieces) {
    const from = offset;
    offset += piece.length;
    if (from < start) {
      if (piece === OPEN) bold = true;
      else if (piece === CLOSE) bold = false;
      openAtStart = bold;
      continue;
    }
    if (offset > end) break;
    if (kept.length === 0 && piece === CLOSE && openAtStart) {
      // The excerpt would begin by closing a mark it never showed.
      openAtStart = false;
      bold = false;
      continue;
    }
    if (piece === OPEN) bold = true;
    else if (piece === CLOSE) bold = false;
    kept.push(piece);
  }
  if (kept.at(-1) === OPEN) {
    kept.pop();
    bold = false;
  }

  return (
    (start > 0 ? "..." : "") + (openAtStart ? OPEN : "") + kept.join("") + (bold ? CLOSE : "") + (end < markup.length ? "..." : "")
  );
}
