import { buildDiffBlocks, type DiffBlock } from '../version-history/version-diff';

/** Where an answer lands: the blocks it concerns, and whether it goes below them or takes their place. */
export interface AiApply {
  targets: string[];
  mode: 'insert' | 'replace';
}

export interface PreviewEditor {
  document: DiffBlock[];
  tryParseMarkdownToBlocks: (markdown: string) => DiffBlock[];
}

/**
 * The answer as a marked-up copy of the document as it would read, without touching the live document. A passage
 * deleted meanwhile has no anchor: the answer is then appended at the end.
 */
export function buildAiEditPreview({ editor, apply, answer }: { editor: PreviewEditor; apply: AiApply; answer: string }) {
  const blocks = editor.tryParseMarkdownToBlocks(answer);
  if (!blocks.length) return undefined;
  const current = editor.document;
  const targets = new Set(apply.targets);
  const anchor = current.findIndex((b) => !!b.id && targets.has(b.id));
  let projected: DiffBlock[];
  if (anchor < 0) projected = [...current, ...blocks];
  else if (apply.mode === 'insert') projected = [...current.slice(0, anchor + 1), ...blocks, ...current.slice(anchor + 1)];
  else {
    const kept = current.filter((b) => !b.id || !targets.has(b.id));
    const at = current.slice(0, anchor).filter((b) => !b.id || !targets.has(b.id)).length;
    projected = [...kept.slice(0, at), ...blocks, ...kept.slice(at)];
  }
  return { blocks, diffBlocks: buildDiffBlocks(current, projected) };
}
