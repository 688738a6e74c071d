import { describe, expect, it } from 'vitest';
import { decodeAiText, extractValues, type ExtractedValues } from './extract-values';

const none: ExtractedValues = { contents: [], loadingStatus: null, thinkingSteps: [], bootstrapEvent: null };

describe('extractValues', () => {
  it.each<[string, string, Partial<ExtractedValues>]>([
    ['one text piece', 'data: "Hello"\n', { contents: ['Hello'] }],
    ['several pieces in one line, in order', 'data: "a" "b"  "c"\n', { contents: ['a', 'b', 'c'] }],
    ['an escaped quote stays inside its piece, raw', 'data: "say \\"hi\\"\\nbye"\n', { contents: ['say \\"hi\\"\\nbye'] }],
    ['an escaped backslash before the closing quote', 'data: "a\\\\" "b"\n', { contents: ['a\\\\', 'b'] }],
    ['the last status wins', 'loading: Reading\nloading: Writing the answer\n', { loadingStatus: 'Writing the answer' }],
    ['a status is the rest of its line, spaces included', 'loading:  two  spaces \n', { loadingStatus: ' two  spaces ' }],
    [
      'steps in order, malformed JSON and steps without label skipped',
      'thinking: {"label":"A","status":"active"}\nthinking: {"label":\nthinking: {"status":"active"}\nthinking: {"label":""}\nthinking: ["x"]\nthinking: {"label":"B","duration":1.5}\n',
      { thinkingSteps: [{ label: 'A', status: 'active' }, { label: 'B', duration: 1.5 }] },
    ],
    [
      'the last valid preparation event wins; other stages and events without phase are skipped',
      'bootstrapping: {"stage":"bootstrap","phase":"indexing","done":2,"total":5}\nbootstrapping: {"stage":"other","phase":"ready"}\nbootstrapping: {"stage":"bootstrap"}\nbootstrapping: {bad\n',
      { bootstrapEvent: { stage: 'bootstrap', phase: 'indexing', done: 2, total: 5 } },
    ],
    [
      'unknown line kinds and lines without the space are ignored',
      'event: x\nDATA: "no"\ndata:"no"\n: comment\n\nretry: 10\ndata: "yes"\n',
      { contents: ['yes'] },
    ],
    ['a data line without a closed quote gives nothing', 'data: "unclosed\n', {}],
    ['an empty text', '', {}],
  ])('%s', (_name, text, expected) => {
    expect(extractValues(text)).toEqual({ ...none, ...expected });
  });
});

describe('decodeAiText', () => {
  it.each([
    ['say \\"hi\\"\\nbye', 'say "hi"\nbye'],
    ['\\t and \\\\ stay', '\\t and \\\\ stay'],
    ['plain', 'plain'],
  ])('%s', (escaped, shown) => {
    expect(decodeAiText(escaped)).toBe(shown);
  });
});
