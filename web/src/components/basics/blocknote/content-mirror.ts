import * as Y from 'yjs';

// Bytes per String.fromCharCode call: an argument list as long as a large document's state overflows the stack.
const CHUNK = 0x2000;

/** Base64 of the bytes, each byte one character of the binary string, built a chunk at a time. */
export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += CHUNK) {
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK) as unknown as number[]);
  }
  return btoa(binary);
}

/** The whole CRDT state as one update, in base64: what a body's mirror (e.g. a new task's `yjsState`) holds. */
export function encodeDocState(doc: Y.Doc): string {
  return bytesToBase64(Y.encodeStateAsUpdate(doc));
}

/**
 * Whether the document holds nothing: no client has written to it (its whole state would encode to 2 bytes). Asked
 * when a body has synced, so it must not encode a long body just to tell.
 */
export function isDocEmpty(doc: Y.Doc): boolean {
  return doc.store.clients.size === 0;
}
