import { describe, expect, it } from 'vitest';
import { renderHook, waitFor } from '@testing-library/react';
import { fakeServer, watchSignedInPage, wrapper } from '../users/workspace-fixture';
import { coverRefusal, MAX_COVER_SIZE } from '../../components/basics/SearchCover';
import { useCoverUrl } from './use-cover-url';

describe('cover pictures', () => {
  watchSignedInPage();

  it.each([
    [{ type: 'image/png', size: 3_000_000 }, null],
    [{ type: 'image/jpeg', size: 12 * 1024 * 1024 }, 'docs.cover.toolarge'],
    [{ type: 'image/png', size: MAX_COVER_SIZE }, null],
    [{ type: 'application/pdf', size: 10 }, 'docs.cover.notimage'],
  ])('a picked %o is refused with %j', (file, refusal) => {
    expect(coverRefusal(file)).toBe(refusal);
  });

  it('an address stays; a file cover shows through its signed address; an empty file id shows nothing', async () => {
    const server = fakeServer({ signedDownloadPublicURL: (v) => `https://store.test/${String(v.file)}?sig=1` });
    const { result, rerender } = renderHook(({ cover }) => useCoverUrl(cover), { initialProps: { cover: 'https://pics.test/a.png' }, wrapper: wrapper(server) });
    expect(result.current).toEqual({ url: 'https://pics.test/a.png', loading: false });
    rerender({ cover: 'tessarune-file:f1' });
    expect(result.current.loading).toBe(true);
    await waitFor(() => expect(result.current).toEqual({ url: 'https://store.test/f1?sig=1', loading: false }));
    rerender({ cover: 'tessarune-file:  ' });
    expect(result.current).toEqual({ url: null, loading: false });
  });

  it('switching quickly never shows the earlier cover: a late answer is dropped', async () => {
    const server = fakeServer({ signedDownloadPublicURL: (v) => `https://store.test/${String(v.file)}` });
    const gate = server.hold('SignedDownloadPublicURL');
    const { result, rerender } = renderHook(({ cover }) => useCoverUrl(cover), { initialProps: { cover: 'tessarune-file:first' }, wrapper: wrapper(server) });
    rerender({ cover: 'tessarune-file:second' });
    gate.release();
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.url).toBe('https://store.test/second');
  });
});
