import { describe, expect, it } from 'vitest';
import { exampleReports } from './use-example';

describe('exampleReports', () => {
  it.each([
    ['en', '1'],
    ['es', '2'],
    ['it', '3'],
    ['fr', '4'],
    ['pt', '5'],
    ['de', '6'],
    ['pt-BR', '5'],
  ])('%s has the sample %s: an introduction, five numbered points with bold titles and a closing paragraph', (language, id) => {
    const [report, ...rest] = exampleReports(language)!;
    expect(rest).toEqual([]);
    expect(report).toMatchObject({ id, space: null });
    const paragraphs = report.content!.split('\n\n');
    expect(paragraphs).toHaveLength(7);
    expect(paragraphs.slice(1, 6).map((p) => /^(\d)\. \*\*[^*]+\*\*: /.exec(p)?.[1])).toEqual(['1', '2', '3', '4', '5']);
  });

  it.each(['vi', 'ja', 'ko', 'cs'])('%s has none', (language) => {
    expect(exampleReports(language)).toBeUndefined();
  });
});
