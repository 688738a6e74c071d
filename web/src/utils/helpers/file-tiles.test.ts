import { describe, expect, it } from 'vitest';
import { acceptsFile } from '../../components/basics/DragDropZone';
import { isHtmlFile, isMarkdownFile, isTextPreviewFile } from './file-kind';
import { previewSources, thumbnailOf, tileSource } from './file-preview';
import { normalizePublicAssetUrl, parseFileCoverId, resolveFileUrl } from './file-url';
import { iconType } from './icon-type';
import { qvMuFileImage, qvMuFilePdf, qvMuFileUnknown, qvMuFileVideo, qvMuFileWord } from '../../vestrel';

const CDN = 'https://cdn.example';

describe('thumbnails', () => {
  it.each([
    [{ base64: null, url: 'https://x/a.png' }, null],
    [{ base64: 'https://x/a.png', url: 'https://x/a.png' }, null],
    [{ base64: 'data:image/png;base64,AAA' }, 'data:image/png;base64,AAA'],
    [{ base64: 'data:text/html;base64,AAA' }, null],
    [{ base64: 'team/space/files/u1_preview' }, null],
    [{ base64: 'https://x/team/files/u1_preview?sig=1' }, 'https://x/team/files/u1_preview?sig=1'],
    [{ base64: '//x/shot.webp' }, '//x/shot.webp'],
    [{ base64: 'https://x/readme.txt' }, null],
  ])('the stored thumbnail of %o is %j', (file, thumb) => {
    expect(thumbnailOf(file)).toBe(thumb);
  });

  it('candidates: the thumbnail, then the picture itself; a picture by name when its type says nothing', () => {
    expect(previewSources({ type: 'image/png', url: 'https://x/a.png', base64: 'https://x/a_preview' })).toEqual(['https://x/a_preview', 'https://x/a.png']);
    expect(previewSources({ type: 'application/octet-stream', name: 'a.JPG', url: 'https://x/1' })).toEqual(['https://x/1']);
    expect(previewSources({ type: 'application/pdf', name: 'a.png', url: 'https://x/1' })).toEqual([]);
  });

  it('asks the file CDN for a resized copy only of its own unqueried addresses', () => {
    expect(tileSource(`${CDN}/t/a.png`, 480, CDN)).toBe(`${CDN}/t/a.png?imop=Resize,width=480;Convert,format=webp`);
    expect(tileSource(`${CDN}/t/a.png?v=1`, 480, CDN)).toBe(`${CDN}/t/a.png?v=1`);
    expect(tileSource('https://other/a.png', 480, CDN)).toBe('https://other/a.png');
    expect(tileSource(`${CDN}/t/a.png`, 480, '')).toBe(`${CDN}/t/a.png`);
  });
});

describe('kinds and icons', () => {
  it.each([
    ['notes.md', '', true, false],
    ['page.HTM?x=1', '', false, true],
    ['x', 'text/x-markdown', true, false],
    ['x', 'text/html', false, true],
    ['a.txt', 'text/plain', false, false],
  ])('%s (%s): markdown %s, html %s', (name, type, md, html) => {
    expect(isMarkdownFile(name, type)).toBe(md);
    expect(isHtmlFile(name, type)).toBe(html);
    expect(isTextPreviewFile(name, type)).toBe(md || html);
  });

  it.each([
    ['', qvMuFileUnknown],
    ['image/svg+xml', qvMuFileImage],
    ['story', qvMuFileVideo],
    ['application/pdf', qvMuFilePdf],
    ['text/html', qvMuFileWord],
    ['application/zip', qvMuFileUnknown],
  ])('type %j draws its icon', (type, icon) => {
    expect(iconType(type)).toBe(icon);
  });
});

describe('addresses', () => {
  it('a file: its absolute url, else the CDN base with its route, else its url', () => {
    expect(resolveFileUrl({ url: 'https://x/a', location: 't/a' }, CDN)).toBe('https://x/a');
    expect(resolveFileUrl({ url: null, location: '/t/a' }, `${CDN}/`)).toBe(`${CDN}/t/a`);
    expect(resolveFileUrl({ url: '/store/t/a', location: 't/a' }, '')).toBe('/store/t/a');
  });

  it.each([
    ['tessarune-file: abc ', 'abc'],
    ['tessarune-file:', null],
    ['https://x/a.png', null],
  ])('cover %j names file %j', (cover, id) => {
    expect(parseFileCoverId(cover)).toBe(id);
  });

  it('a cover path goes under the CDN base; an absolute address stays', () => {
    expect(normalizePublicAssetUrl('covers/a.png', `${CDN}/`)).toBe(`${CDN}/covers/a.png`);
    expect(normalizePublicAssetUrl('https://pics/a.png', CDN)).toBe('https://pics/a.png');
    expect(normalizePublicAssetUrl('covers/a.png', '')).toBe('covers/a.png');
  });
});

describe('drop zone accept lists', () => {
  it.each([
    [{ name: 'A.PNG', type: 'image/png' }, '.png', true],
    [{ name: 'a.png', type: 'image/png' }, 'image/*', true],
    [{ name: 'a.pdf', type: 'application/pdf' }, 'image/*,.txt', false],
    [{ name: 'a.txt', type: 'text/plain' }, 'image/*, .txt', true],
    [{ name: 'a.bin', type: '' }, undefined, true],
  ])('%o against %j: %s', (file, accept, ok) => {
    expect(acceptsFile(file, accept)).toBe(ok);
  });
});
