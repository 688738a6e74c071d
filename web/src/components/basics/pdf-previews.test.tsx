import { render, screen, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isStorageAddress } from '../../utils/helpers/file-url';
import { FileThumbnail } from './FileThumbnail';
import { FileView } from '../Dashboard/Modal/components/FileView';

vi.mock('../../hooks/files/use-file-download', () => ({ useFileDownload: () => ({ downloadFiles: vi.fn() }) }));

const STORE = 'http://127.0.0.1:4100';
const PDF_BYTES = '%PDF-1.4\n1 0 obj <<>> endobj';

/** The store answers every address with `body` served as `type`. */
function storeAnswers(body: string, type: string) {
  const fetch = vi.fn(async () => new Response(body, { status: 200, headers: { 'content-type': type } }));
  vi.stubGlobal('fetch', fetch);
  return fetch;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

const tile = (url: string): ReactNode => <FileThumbnail layout="grid" type="application/pdf" name="plan.pdf" url={url} bytes={2000} />;
const preview = (url: string): ReactNode => <FileView file={{ id: 'f1', name: 'plan.pdf', type: 'application/pdf', url, size: 2000 } as never} />;

describe('storage addresses', () => {
  it.each<[string, string | undefined, boolean]>([
    [`${STORE}/store/t/s/files/a?sig=x`, undefined, true],
    [`${location.origin}/store/t/s/files/a`, undefined, false],
    ['/store/t/s/files/a', undefined, false],
    ['javascript:alert(1)', undefined, false],
    ['data:application/pdf;base64,JVBERi0=', undefined, false],
    ['https://cdn.example.test/t/s/files/a', 'https://cdn.example.test/', true],
    ['https://other.example.test/t/s/files/a', 'https://cdn.example.test/', false],
  ])('%s with the file CDN %j is the store\'s: %s', (address, cdn, ok) => {
    expect(isStorageAddress(address, cdn)).toBe(ok);
  });
});

describe('a PDF tile and preview', () => {
  it('frame and embed a PDF the store serves as one', async () => {
    storeAnswers(PDF_BYTES, 'application/pdf');
    const { container } = render(<>{tile(`${STORE}/store/a?sig=1`)}{preview(`${STORE}/store/a?sig=1`)}</>);
    await waitFor(() => expect(container.querySelector('iframe')?.getAttribute('src')).toMatch(/^http:\/\/127\.0\.0\.1:4100\/store\/a\?sig=1#page=1/));
    expect(container.querySelector('embed')?.getAttribute('src')).toMatch(/^http:\/\/127\.0\.0\.1:4100\/store\/a\?sig=1#/);
  });

  it.each<[string, string, string]>([
    ['a page stored under a PDF record', '<html><script>parent.x=1</script></html>', 'text/html'],
    ['a page the store serves as a PDF', '<html><script>parent.x=1</script></html>', 'application/pdf'],
    ['PDF bytes the store serves as a page', PDF_BYTES, 'text/html'],
    ['PDF bytes served under a list of types', PDF_BYTES, 'application/pdf, text/html'],
    ['PDF bytes served under a look-alike type', PDF_BYTES, 'image/pdf'],
    ['PDF bytes served with a parameter', PDF_BYTES, 'application/pdf; x=text/html'],
  ])('show the icon and the download card for %s', async (_what, body, type) => {
    const fetch = storeAnswers(body, type);
    const { container } = render(<>{tile(`${STORE}/store/a?sig=1`)}{preview(`${STORE}/store/a?sig=1`)}</>);
    await waitFor(() => expect(screen.getByTestId('thumbnail-icon')).toBeTruthy());
    await waitFor(() => expect(screen.getByTestId('file-placeholder')).toBeTruthy());
    expect(container.querySelector('iframe, embed')).toBeNull();
    expect(fetch).toHaveBeenCalled();
  });

  it('never load an address on the app\'s own origin, nor fetch it', async () => {
    const fetch = storeAnswers(PDF_BYTES, 'application/pdf');
    const { container } = render(<>{tile(`${location.origin}/store/a`)}{preview(`${location.origin}/store/a`)}</>);
    expect(screen.getByTestId('thumbnail-icon')).toBeTruthy();
    expect(screen.getByTestId('file-placeholder')).toBeTruthy();
    expect(container.querySelector('iframe, embed')).toBeNull();
    expect(fetch).not.toHaveBeenCalled();
  });
});

describe('an HTML preview', () => {
  it('runs the page with its scripts and popups but never in the app’s origin', () => {
    const { container } = render(<FileView file={{ id: 'h1', name: 'report.html', type: 'text/html', url: `${STORE}/store/r?sig=1` } as never} />);
    const tokens = container.querySelector('iframe')?.getAttribute('sandbox')?.split(' ').sort();
    expect(tokens).toEqual(['allow-popups', 'allow-scripts']);
  });
});
