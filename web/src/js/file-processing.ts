/**
 * Sends bytes to a signed upload address with a PUT, reporting progress (0 to 100) while the size is known.
 * Resolves only on status 200: the file store answers exactly that for a stored object.
 */
export function uploadToSignedUrl(url: string, body: Blob, type: string, onProgress?: (percent: number) => void): Promise<void> {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open('PUT', url);
    xhr.setRequestHeader('Content-Type', type);
    xhr.upload.onprogress = (event) => {
      if (event.lengthComputable && onProgress) onProgress((event.loaded / event.total) * 100);
    };
    xhr.onload = () => (xhr.status === 200 ? resolve() : reject(new Error(`S3 Upload failed with status ${xhr.status}`)));
    xhr.onerror = (event) => reject(event);
    xhr.send(body);
  });
}
