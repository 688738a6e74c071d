import type { File as FileRecord, Wall } from '../../../js/types';
import type { SetFileVariables } from '../../../hooks/files/use-file-create';

/** A doc's address: the public one when shared, else its page in its space (and folder). */
export function docAddress(origin: string, doc: Pick<Wall, 'id' | 'shared' | 'project' | 'folder'>, folderId?: string | null): string {
  if (doc.shared) return `${origin}/share/doc/${doc.id}`;
  const folder = doc.folder?.id ?? folderId;
  return `${origin}/${doc.project?.id ?? 'overview'}/docs${folder ? `/${folder}` : ''}/d/${doc.id}`;
}

/** A file's link: the public one when shared, else its space's files page that opens it. */
export function fileLink(origin: string, file: Pick<FileRecord, 'id' | 'shared' | 'project' | 'folder'>): string {
  if (file.shared) return `${origin}/share/media/${file.id}`;
  const folder = file.folder?.id;
  return `${origin}/${file.project?.id ?? 'overview'}/files/${folder ? `${folder}/` : ''}?f=${file.id}`;
}

/** " copy" before the extension (from the last dot, unless that dot begins the name). */
export function duplicateName(name?: string | null): string {
  const base = name || 'file';
  const dot = base.lastIndexOf('.');
  if (dot <= 0) return `${base} copy`;
  return `${base.slice(0, dot)} copy${base.slice(dot)}`;
}

/** A second record of the same stored object, in the menu's place, else the file's own. */
export function fileCopy(file: FileRecord, projectId?: string | null, folderId?: string | null): SetFileVariables {
  return {
    name: duplicateName(file.name),
    code: file.code ?? file.id,
    type: file.type ?? '',
    size: file.size ?? 0,
    category: file.category ?? null,
    duration: file.duration ?? null,
    location: file.location ?? '',
    project: projectId ?? file.project?.id ?? null,
    folder: folderId ?? file.folder?.id ?? null,
  };
}

/** An embedded doc's new address: trimmed, and only an https one; null leaves the doc as it is. */
export function editedEmbedAddress(value: string): string | null {
  const address = value.trim();
  if (!address) return null;
  try {
    return new URL(address).protocol === 'https:' ? address : null;
  } catch {
    return null;
  }
}

/** Whether a doc's body is an embedded page's address. */
export const isEmbedded = (doc: Pick<Wall, 'description'> | null | undefined) => (doc?.description ?? '').trim().startsWith('https://');
