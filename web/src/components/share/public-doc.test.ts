import { describe, expect, it, vi } from 'vitest';
import { embeddedAddress, isStoredAddress, signMedia } from './public-doc';

describe('isStoredAddress', () => {
  it.each([
    ['a bare route', 't/docs/s/d/u', undefined, true],
    ["an address on the API's file host", `${window.location.origin}/cdn/t/docs/s/d/u`, undefined, true],
    ['another address of the page', `${window.location.origin}/pictures/a.png`, undefined, false],
    ['an outside address', 'https://example.com/a.png', undefined, false],
    ['a data address', 'data:image/png;base64,AAAA', undefined, false],
    ['an address on the CDN', 'https://cdn.test/t/docs/s/d/u', 'https://cdn.test/', true],
    ['another host with a CDN', 'https://example.com/t/docs', 'https://cdn.test/', false],
    ["the API's file host with a CDN", `${window.location.origin}/cdn/t/docs/s/d/u`, 'https://cdn.test/', false],
    ['nothing', '', undefined, false],
  ])('%s', (_name, url, cdn, stored) => {
    if (cdn) vi.stubEnv('VITE_FILE_CDN_URL', cdn);
    expect(isStoredAddress(url)).toBe(stored);
    vi.unstubAllEnvs();
  });
});

describe('signMedia', () => {
  it('signs every media block, children included, keeps other blocks, and keeps the address when signing fails', async () => {
    const blocks = [
      { type: 'image', props: { url: 'r/1' }, children: [{ type: 'video', props: { url: 'r/2' }, children: [] }] },
      { type: 'audio', props: { url: 'r/fail' }, children: [] },
      { type: 'file', props: { url: 'https://example.com/x' }, children: [] },
      { type: 'paragraph', props: { url: 'r/3' }, children: [] },
    ];
    const out = await signMedia(blocks, async (url) => {
      if (url === 'r/fail') throw new Error('refused');
      return `signed:${url}`;
    });
    expect(out.map((b) => b.props?.url)).toEqual(['signed:r/1', 'r/fail', 'https://example.com/x', 'r/3']);
    expect(out[0].children![0].props?.url).toBe('signed:r/2');
  });
});

describe('embeddedAddress', () => {
  it.each([
    ['  https://docs.google.com/document/d/1 ', 'https://docs.google.com/document/d/1'],
    ['http://example.com', null],
    ['[{"type":"paragraph"}]', null],
    [null, null],
  ])('%s', (description, address) => {
    expect(embeddedAddress(description)).toBe(address);
  });
});
