import { entryNamer } from './zip-entries';

/** One file of an archive: its name, the folder path it goes under (`a/b/`, or empty), and how to get its bytes. */
export interface ZipSource {
  name: string;
  folder: string;
  bytes: () => Promise<Uint8Array>;
}

export interface ZipResult {
  /** The archive, or null when no file could be added. */
  blob: Blob | null;
  added: number;
  failed: number;
}

/**
 * Builds a zip archive with DEFLATE at level 6, one file after the other, so only one file's bytes are held besides
 * the compressed output. A file whose bytes fail is left out; entry names are made safe and told apart only for the
 * files added. The writer's code loads on first use.
 */
export async function buildZip(sources: ZipSource[]): Promise<ZipResult> {
  const entryName = entryNamer();
  const { Zip, ZipDeflate } = await import('fflate');
  const chunks: Uint8Array[] = [];
  let fault = null as Error | null;
  const zip = new Zip((error, chunk) => {
    if (error) fault = error;
    else chunks.push(chunk);
  });
  let added = 0;
  let failed = 0;
  for (const source of sources) {
    let bytes: Uint8Array;
    try {
      bytes = await source.bytes();
    } catch (error) {
      console.error(`Failed to add ${source.name} to the archive:`, error);
      failed++;
      continue;
    }
    const entry = new ZipDeflate(entryName(source.folder, source.name), { level: 6 });
    zip.add(entry);
    entry.push(bytes, true);
    added++;
  }
  zip.end();
  if (fault) throw fault;
  return { blob: added ? new Blob(chunks as BlobPart[], { type: 'application/zip' }) : null, added, failed };
}
