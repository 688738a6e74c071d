/** How long an object address outlives its link: a release right after the click can cancel the download. */
const RELEASE_AFTER_MS = 10_000;

/** Saves bytes under a name through a temporary link, then lets the object address go. */
export function saveBlob(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}
