import { describe, expect, it } from 'vitest';
import { stripMarkdown } from './strip-markdown';

describe('markdown removal', () => {
  it.each<[string, string, string]>([
    ['bold text and a link', 'The **release** is [on the board](https://example.com/b).', 'The release is on the board.'],
    ['a picture', 'Look: ![chart](https://example.com/c.png) done', 'Look:  done'],
    ['double underscores and single emphasis', '__strong__, *soft* and _mild_', 'strong, soft and mild'],
    ['snake_case names stay', 'call get_user_name now', 'call get_user_name now'],
    ['a fenced block and inline code', 'Run `npm test`:\n```bash\nnpm test\n```', 'Run npm test:\nnpm test\n'],
    ['headings, bullets, numbers and quotes', '## Plan\n- one\n+ two\n* three\n1. first\n> quoted', 'Plan\none\ntwo\nthree\nfirst\nquoted'],
    ['a hash inside a line stays', 'Issue #12 is open', 'Issue #12 is open'],
  ])('%s', (_name, markdown, text) => {
    expect(stripMarkdown(markdown)).toBe(text);
  });
});
