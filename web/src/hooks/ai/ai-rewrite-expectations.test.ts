import { afterEach, describe, expect, it } from 'vitest';
import { registerLiveEditor, unregisterLiveEditor } from '../../components/basics/blocknote/editor-registry';
import { AI_REWRITE_EXPECTATION_MS, clearExpectedAiRewrite, expectAiRewrite, peekExpectedAiRewrite } from './ai-rewrite-expectations';

const editor = { document: [{ id: 'b1', type: 'paragraph', content: [{ type: 'text', text: 'Draft' }] }] };
const T0 = 1_000_000;

afterEach(() => {
  unregisterLiveEditor('doc-1', editor);
  clearExpectedAiRewrite('doc-1');
});

describe('rewrite expectations', () => {
  it('notes the open editor\'s document with the time, and keeps it for 2 minutes', () => {
    registerLiveEditor('doc-1', editor);
    expectAiRewrite('doc-1', T0);
    expect(peekExpectedAiRewrite('doc-1', T0 + AI_REWRITE_EXPECTATION_MS - 1)).toEqual({ at: T0, before: JSON.stringify(editor.document) });
    expect(peekExpectedAiRewrite('doc-1', T0 + AI_REWRITE_EXPECTATION_MS)).toBeUndefined();
    // Forgotten once too old, even for an earlier time.
    expect(peekExpectedAiRewrite('doc-1', T0)).toBeUndefined();
  });

  it('notes nothing when no editor of that id is open', () => {
    expectAiRewrite('doc-1', T0);
    expect(peekExpectedAiRewrite('doc-1', T0)).toBeUndefined();
  });

  it('a new question replaces the earlier note; clearing forgets it', () => {
    registerLiveEditor('doc-1', editor);
    expectAiRewrite('doc-1', T0);
    editor.document[0].content[0].text = 'Changed';
    expectAiRewrite('doc-1', T0 + 10);
    expect(peekExpectedAiRewrite('doc-1', T0 + 10)).toEqual({ at: T0 + 10, before: expect.stringContaining('Changed') });
    clearExpectedAiRewrite('doc-1');
    expect(peekExpectedAiRewrite('doc-1', T0 + 10)).toBeUndefined();
  });
});
