import { qvMuGoogleDoc, qvMuGoogleExcel, qvMuGoogleSlide, type IconDrawing } from '../../vestrel';
import type { Wall } from '../../js/types';

const GOOGLE_DOCS = 'https://docs.google.com';

/** The icon of an embedded Google document, spreadsheet or presentation, read from the doc's body address. */
export function getGoogleDocIcon(doc: Pick<Wall, 'description'> | null | undefined): IconDrawing | undefined {
  const address = doc?.description ?? '';
  if (address.startsWith(`${GOOGLE_DOCS}/document`)) return qvMuGoogleDoc;
  if (address.startsWith(`${GOOGLE_DOCS}/spreadsheets`)) return qvMuGoogleExcel;
  if (address.startsWith(`${GOOGLE_DOCS}/presentation`)) return qvMuGoogleSlide;
  return undefined;
}

/** An embedded page may run, but never navigate the app's tab away (no top navigation). */
export const EMBED_SANDBOX = 'allow-scripts allow-same-origin allow-popups allow-forms allow-presentation';
