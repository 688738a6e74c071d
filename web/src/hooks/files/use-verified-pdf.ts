import { useEffect, useState } from 'react';
import { isStorageAddress } from '../../utils/helpers/file-url';

const PDF_MAGIC = '%PDF-';
const PDF_TYPE = 'application/pdf';

/** What a PDF's address turned out to hold: still being read, a PDF, or something else (or not the store's). */
export type PdfCheck = 'checking' | 'pdf' | 'other';

/** Whether the first bytes of an answer are a PDF's, read without taking the rest of the body. */
export async function holdsPdf(address: string, signal?: AbortSignal): Promise<boolean> {
  const res = await fetch(address, { signal });
  // Exactly a PDF's type: a list or a look-alike (`image/pdf, text/html`) may be drawn by the browser as a page.
  if (!res.ok || (res.headers.get('content-type') ?? '').trim().toLowerCase() !== PDF_TYPE || !res.body) return false;
  const reader = res.body.getReader();
  const got: number[] = [];
  try {
    while (got.length < PDF_MAGIC.length) {
      const { done, value } = await reader.read();
      if (done || !value) break;
      got.push(...value.subarray(0, PDF_MAGIC.length - got.length));
    }
  } finally {
    void reader.cancel().catch(() => undefined);
  }
  return String.fromCharCode(...got) === PDF_MAGIC;
}

// What addresses turned out to hold, so a card drawn again (scrolled away and back) asks the store no more.
const KNOWN_MAX = 500;
const known = new Map<string, boolean>();
function remember(address: string, pdf: boolean): void {
  known.delete(address);
  known.set(address, pdf);
  if (known.size > KNOWN_MAX) known.delete(known.keys().next().value!);
}

/**
 * A file that says it is a PDF is drawn as one only from the file store and only when its bytes are a PDF's and the
 * store serves them as one; anything else falls back to the type's icon or the download card. Until `ready` (a card
 * near the screen) the check waits: cards a fast scroll only passes by ask the store nothing.
 */
export function useVerifiedPdf(address: string, enabled = true, ready = true): PdfCheck {
  const trusted = enabled && isStorageAddress(address);
  const [state, setState] = useState<{ address: string; check: PdfCheck }>({ address: '', check: 'checking' });
  const settled = trusted ? known.get(address) : undefined;
  useEffect(() => {
    if (!trusted || !ready || settled !== undefined) return;
    const abort = new AbortController();
    holdsPdf(address, abort.signal)
      .then((ok) => {
        if (abort.signal.aborted) return;
        remember(address, ok);
        setState({ address, check: ok ? 'pdf' : 'other' });
      })
      .catch(() => !abort.signal.aborted && setState({ address, check: 'other' }));
    return () => abort.abort();
  }, [address, trusted, ready, settled]);
  if (!enabled) return 'other';
  if (!trusted) return 'other';
  if (settled !== undefined) return settled ? 'pdf' : 'other';
  return state.address === address ? state.check : 'checking';
}
