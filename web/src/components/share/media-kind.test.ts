import { describe, expect, it } from 'vitest';
import { mediaKind, pdfViewerUrl } from './media-kind';

describe('mediaKind', () => {
  it.each([
    ['video/mp4', 'video'],
    ['image/png', 'image'],
    ['application/pdf', 'pdf'],
    ['text/html; charset=utf-8', 'html'],
    ['application/xhtml+xml', 'html'],
    ['application/pdf; x=1', 'other'],
    ['text/plain', 'other'],
    [null, 'other'],
  ])('%s', (type, kind) => {
    expect(mediaKind(type)).toBe(kind);
  });
});

it('the PDF viewer gets the signed address with every & written %26', () => {
  expect(pdfViewerUrl('https://s.test/store/a.pdf?op=get&exp=1&sig=x', 'https://viewer.test/v')).toBe(
    'https://viewer.test/v?embedded=true&url=https://s.test/store/a.pdf?op=get%26exp=1%26sig=x',
  );
});
