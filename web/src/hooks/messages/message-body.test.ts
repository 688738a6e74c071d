import { describe, expect, it } from 'vitest';
import { BoundedMap, bodySegments, formatTime, hasLinkCandidate, listNumbers, parseBlocks, safeHref } from './message-body';

describe('block bodies', () => {
  it.each<[string, string, boolean]>([
    ['a block list', JSON.stringify([{ type: 'paragraph', content: [] }]), true],
    ['a block list after white space', `  ${JSON.stringify([{ type: 'heading', content: 'x' }])}`, true],
    ['a bracket that is not JSON', '[not json', false],
    ['a JSON array whose first item has no type', JSON.stringify([{ text: 'x' }]), false],
    ['an empty JSON array', '[]', false],
    ['a JSON array of strings', '["a"]', false],
    ['an object', JSON.stringify({ type: 'paragraph' }), false],
    ['plain text', 'hello', false],
  ])('%s', (_name, text, isBlocks) => {
    expect(parseBlocks(text) !== null).toBe(isBlocks);
  });

  it('numbers consecutive numbered items and restarts after any other block', () => {
    const n = (type: string) => ({ type });
    expect(listNumbers([n('numberedListItem'), n('numberedListItem'), n('numberedListItem')])).toEqual([1, 2, 3]);
    expect(listNumbers([n('numberedListItem'), n('numberedListItem'), n('paragraph'), n('numberedListItem')])).toEqual([1, 2, undefined, 1]);
  });
});

describe('links in plain text', () => {
  it.each<[string, string | null]>([
    ['https://example.com/a?b=1#c', 'https://example.com/a?b=1#c'],
    ['http://example.com', 'http://example.com/'],
    ['mailto:dana@example.com', 'mailto:dana@example.com'],
    ['www.example.com/path', 'https://www.example.com/path'],
    ['javascript:alert(1)', null],
    ['JavaScript:alert(1)', null],
    ['data:text/html,<b>x</b>', null],
    ['file:///etc/passwd', null],
    ['vbscript:msgbox', null],
    ['ftp://example.com', null],
  ])('%s opens %s', (candidate, href) => {
    expect(safeHref(candidate)).toBe(href);
  });

  const links = (text: string) => bodySegments(text).filter((s) => s.kind === 'link').map((s) => s.kind === 'link' && s.href);
  const texts = (text: string) => bodySegments(text).filter((s) => s.kind === 'text').map((s) => s.text).join('|');

  it.each<[string, string, (string | false)[], string]>([
    ['two addresses give two links', 'see https://a.example and www.b.example', ['https://a.example/', 'https://www.b.example/'], 'see | and '],
    ['a link stops at white space', 'go https://a.example/x\ty z', ['https://a.example/x'], 'go |\ty z'],
    ['a hostile scheme stays text', 'javascript:alert(document.cookie) now', [], 'javascript:alert(document.cookie) now'],
    ['markup beside a link stays text', '<img src=x onerror=alert(1)> https://a.example', ['https://a.example/'], '<img src=x onerror=alert(1)> '],
    ['a link with markup after it ends at white space', 'https://a.example/"><script> x', ['https://a.example/%22%3E%3Cscript%3E'], ' x'],
  ])('%s', (_name, text, expected, rest) => {
    expect(links(text)).toEqual(expected);
    expect(texts(text)).toBe(rest);
  });

  it('takes a Figma address as a Figma link, not a web link', () => {
    const url = 'https://www.figma.com/file/abcdefghijklmnopqrstuv/Board?node-id=1';
    expect(bodySegments(`look ${url}`)).toEqual([{ kind: 'text', text: 'look ' }, { kind: 'figma', text: url }]);
    expect(bodySegments('https://www.figma.com/file/short/x').map((s) => s.kind)).toEqual(['link']);
  });

  it('highlights mention spans and finds links around them', () => {
    const text = '@Alex Test see https://a.example';
    expect(bodySegments(text, [{ id: 'e', type: 'user', idMention: 'u', start: 0, end: 10, label: 'Alex Test' }])).toEqual([
      { kind: 'mention', text: '@Alex Test' },
      { kind: 'text', text: ' see ' },
      { kind: 'link', text: 'https://a.example', href: 'https://a.example/' },
    ]);
  });

  it.each<[string, boolean]>([
    ['no link here', false],
    ['a time 10:30 is not a link', false],
    ['mail dana@example.com', true],
    ['https://x.example', true],
  ])('%s: candidate %s', (text, has) => {
    expect(hasLinkCandidate(text)).toBe(has);
  });
});

describe('memory and time', () => {
  it('forgets the oldest key past its limit', () => {
    const m = new BoundedMap<string, number>(2);
    m.set('a', 1).set('b', 2).set('a', 3).set('c', 4);
    expect([...m.keys()]).toEqual(['b', 'c']);
  });

  it('formats the time as two-digit hours and minutes on a 24-hour clock', () => {
    const d = new Date(2026, 0, 2, 7, 5);
    expect(formatTime(d)).toBe('07:05');
    expect(formatTime(new Date(2026, 0, 2, 19, 45).toISOString())).toBe('19:45');
    expect(formatTime('nonsense')).toBe('');
  });
});
