// Names inside a zip archive: every segment made safe, and two items of one name told apart.

/** A path segment that cannot climb out of its folder or make a new one: no `/`, no `\`, never `.` or `..`. */
export function safeSegment(segment: string): string {
  // Control characters and separators would make or hide folders in the archive.
  // eslint-disable-next-line no-control-regex
  const clean = segment.replace(/[\u0000-\u001f\u007f]/g, '').replace(/[/\\]/g, '_').trim();
  if (!clean || /^\.+$/.test(clean)) return '_';
  return clean;
}

/** `a/b/` and `name.ext` as one safe entry path. */
export function entryPath(folderPath: string, name: string | null | undefined): string {
  const folders = folderPath.split('/').filter((s) => s !== '').map(safeSegment);
  return [...folders, safeSegment(name ?? '')].join('/');
}

/** `name (n).ext`: the number goes before the extension; a name that starts with its only dot has none. */
export function numbered(path: string, n: number): string {
  const slash = path.lastIndexOf('/');
  const dot = path.lastIndexOf('.');
  if (dot <= slash + 1) return `${path} (${n})`;
  return `${path.slice(0, dot)} (${n})${path.slice(dot)}`;
}

/** Hands out entry paths: the first of a name keeps it, later ones become `name (2).ext`, `name (3).ext`. */
export function entryNamer(): (folderPath: string, name: string | null | undefined) => string {
  const taken = new Set<string>();
  return (folderPath, name) => {
    const path = entryPath(folderPath, name);
    let candidate = path;
    for (let n = 2; taken.has(candidate.toLowerCase()); n++) candidate = numbered(path, n);
    taken.add(candidate.toLowerCase());
    return candidate;
  };
}

/** `files-` and today's date (UTC) as YYYY-MM-DD, `.zip`. */
export function selectionZipName(now = new Date()): string {
  return `files-${now.toISOString().slice(0, 10)}.zip`;
}

/** A folder's archive is named after it. */
export function folderZipName(folderName: string | null | undefined): string {
  return `${safeSegment(folderName ?? '')}.zip`;
}
