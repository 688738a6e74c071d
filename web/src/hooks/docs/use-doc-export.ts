import { useCallback } from 'react';

export const PRINT_ROOT_ID = 'qjv-print-root';
export const PRINT_STYLE_ID = 'qjv-print-style';
/** Cleanup runs on after-print, or after this long when a browser never sends it. */
export const PRINT_CLEANUP_MS = 4000;

const PRINT_CSS = `
#${PRINT_ROOT_ID} { display: none; }
@media print {
  @page { size: A4; margin: 0; }
  body > *:not(#${PRINT_ROOT_ID}) { display: none !important; }
  html, body { background: #fff !important; margin: 0 !important; padding: 0 !important; }
  #${PRINT_ROOT_ID} { display: block !important; position: static !important; }
  #${PRINT_ROOT_ID} img { max-width: 100% !important; height: auto !important; break-inside: avoid; display: block; }
  #${PRINT_ROOT_ID} a { color: inherit !important; text-decoration: none !important; }
  #${PRINT_ROOT_ID} * { background: transparent !important; box-shadow: none !important; }
  #${PRINT_ROOT_ID} h1, #${PRINT_ROOT_ID} h2, #${PRINT_ROOT_ID} h3 { color: #000 !important; break-after: avoid; }
  #${PRINT_ROOT_ID} p { orphans: 3; widows: 3; }
  #${PRINT_ROOT_ID} button, #${PRINT_ROOT_ID} [role="button"] { display: none !important; }
  #${PRINT_ROOT_ID} [contenteditable]::after { content: none !important; display: none !important; }
}`;

/** Prints the open doc alone through the browser's print dialog (also its "save as PDF"). */
export function exportPdf(win: Window = window): void {
  const doc = win.document;
  const source = doc.getElementById('full-document') ?? doc.getElementById('doc');
  if (!source) {
    console.warn('Printable content not found (#full-document or #doc)');
    return;
  }
  const root = doc.createElement('div');
  root.id = PRINT_ROOT_ID;
  root.appendChild(source.cloneNode(true));
  doc.body.appendChild(root);
  const style = doc.createElement('style');
  style.id = PRINT_STYLE_ID;
  style.textContent = PRINT_CSS;
  doc.head.appendChild(style);
  // No title: the browser would print it in the page header.
  const title = doc.title;
  doc.title = '';
  let done = false;
  const cleanup = () => {
    if (done) return;
    done = true;
    doc.title = title;
    style.remove();
    root.remove();
    win.removeEventListener('afterprint', cleanup);
  };
  win.addEventListener('afterprint', cleanup);
  win.setTimeout(cleanup, PRINT_CLEANUP_MS);
  win.print();
}

export default function useDocExport() {
  const handleExportPdf = useCallback((_title?: string) => exportPdf(), []);
  return { handleExportPdf };
}
