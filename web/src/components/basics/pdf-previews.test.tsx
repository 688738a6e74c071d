import { act, render, screen, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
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

/** Cards are near the screen as soon as they are drawn, unless a test holds them back. */
function screenSees(at = true) {
  const seen: Array<() => void> = [];
  vi.stubGlobal(
    'IntersectionObserver',
    class {
      constructor(private report: IntersectionObserverCallback) {}
      observe() {
        const show = () => this.report([{ isIntersecting: true } as IntersectionObserverEntry], this as unknown as IntersectionObserver);
        if (at) show();
        else seen.push(show);
      }
      disconnect() {}
    },
  );
  return () => act(() => seen.forEach((show) => show()));
}

beforeEach(() => screenSees());

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

// What an address holds is remembered: each test asks about addresses of its own.
let made = 0;
const fresh = () => `${STORE}/store/a?sig=${++made}`;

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
    const address = fresh();
    const { container } = render(<>{tile(address)}{preview(address)}</>);
    await waitFor(() => expect(container.querySelector('iframe')?.getAttribute('src')).toBe(`${address}#page=1&view=FitH&toolbar=0&navpanes=0&scrollbar=0`));
    expect(container.querySelector('embed')?.getAttribute('src')).toMatch(/^http:\/\/127\.0\.0\.1:4100\/store\/a\?sig=\d+#/);
  });

  it('ask the store only for a tile near the screen, and only once for an address', async () => {
    const show = screenSees(false);
    const fetch = storeAnswers(PDF_BYTES, 'application/pdf');
    const address = fresh();
    const first = render(tile(address));
    expect(first.container.querySelector('[data-pdf-check="checking"]')).not.toBeNull();
    expect(fetch).not.toHaveBeenCalled();
    show();
    await waitFor(() => expect(first.container.querySelector('iframe')).not.toBeNull());
    first.unmount();
    // Drawn again (scrolled back): the answer is known.
    const again = render(tile(address));
    expect(again.container.querySelector('iframe')).not.toBeNull();
    expect(fetch).toHaveBeenCalledTimes(1);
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
    const address = fresh();
    const { container } = render(<>{tile(address)}{preview(address)}</>);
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
