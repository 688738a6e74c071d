import { describe, expect, it } from 'vitest';
import type { DiffBlock } from '../version-history/version-diff';
import { buildAiEditPreview, type AiApply } from './ai-edit-preview';

const p = (id: string, text: string): DiffBlock => ({ id, type: 'paragraph', props: {}, content: [{ type: 'text', text, styles: {} }], children: [] });
const editor = (doc: DiffBlock[]) => ({
  document: doc,
  // One paragraph per non-empty line.
  tryParseMarkdownToBlocks: (md: string) => md.split('\n').filter(Boolean).map((line, i) => p(`new${i}`, line)),
});
/** Each block of the preview as its text with + and - marks. */
const view = (blocks: DiffBlock[]) =>
  blocks.map((b) =>
    (b.content as { text: string; styles: Record<string, unknown> }[])
      .map((i) => (i.styles.strike ? `-${i.text}` : i.styles.backgroundColor === 'green' ? `+${i.text}` : i.text))
      .join(''),
  );

describe('buildAiEditPreview', () => {
  const doc = [p('a', 'First'), p('b', 'Second'), p('c', 'Third')];
  it.each<[string, AiApply, string, string[]]>([
    ['insert goes right after the anchor', { targets: ['a'], mode: 'insert' }, 'Added', ['First', '+Added', 'Second', 'Third']],
    ['replace takes the targets\' place', { targets: ['b', 'c'], mode: 'replace' }, 'Second one', ['First', 'Second+ one', '-Third']],
    ['a passage deleted meanwhile previews as an addition at the end', { targets: ['gone'], mode: 'replace' }, 'Answer', ['First', 'Second', 'Third', '+Answer']],
  ])('%s', (_name, apply, answer, expected) => {
    const out = buildAiEditPreview({ editor: editor(doc), apply, answer })!;
    expect(view(out.diffBlocks)).toEqual(expected);
    expect(out.blocks.length).toBeGreaterThan(0);
  });

  it('an answer without blocks previews nothing, and the live document is untouched', () => {
    const live = [...doc];
    expect(buildAiEditPreview({ editor: editor(live), apply: { targets: ['a'], mode: 'replace' }, answer: '\n' })).toBeUndefined();
    buildAiEditPreview({ editor: editor(live), apply: { targets: ['a'], mode: 'replace' }, answer: 'X' });
    expect(live).toEqual(doc);
  });
});
