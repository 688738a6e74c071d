import { describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { bytesToBase64, encodeDocState, isDocEmpty } from './content-mirror';
import { renderCursor } from './cursor';
import { editorUploadRoute, uploadEditorFile, type EditorUploadDeps } from './editor-upload';
import { getLiveEditor, registerLiveEditor, unregisterLiveEditor } from './editor-registry';
import { NO_USER_COLOR, USER_COLORS, userColor } from './user-color';

describe('content mirror', () => {
  it('encodes a state far larger than one argument list, byte for byte', () => {
    // Several megabytes: spread into one String.fromCharCode call, this overflows the stack.
    const bytes = new Uint8Array(3_000_000);
    for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 7919) & 0xff;
    expect(bytesToBase64(bytes)).toBe(Buffer.from(bytes).toString('base64'));
  });

  it.each([[0], [1], [0x2000], [0x2001], [50_000]])('matches the standard encoding at %i bytes', (n) => {
    const bytes = Uint8Array.from({ length: n }, (_, i) => (i * 31) & 0xff);
    expect(bytesToBase64(bytes)).toBe(Buffer.from(bytes).toString('base64'));
  });

  it('mirrors a document whose state restores the same body, and tells an empty one', () => {
    const doc = new Y.Doc();
    expect(isDocEmpty(doc)).toBe(true);
    doc.getXmlFragment('document-store').insert(0, [new Y.XmlText('x'.repeat(200_000))]);
    expect(isDocEmpty(doc)).toBe(false);
    const copy = new Y.Doc();
    Y.applyUpdate(copy, Buffer.from(encodeDocState(doc), 'base64'));
    expect(copy.getXmlFragment('document-store').toString()).toBe(doc.getXmlFragment('document-store').toString());
  });
});

describe('presence', () => {
  it('gives the same colour to the same id, from the palette, and the fallback without an id', () => {
    const id = '5eed0000000000000000000a';
    expect(userColor(id)).toBe(userColor(id));
    const sum = [...id].reduce((s, c) => s + c.charCodeAt(0), 0);
    expect(userColor(id)).toBe(USER_COLORS[sum % 12]);
    expect(userColor('a')).toBe(USER_COLORS[97 % 12]);
    expect(userColor(undefined)).toBe('#5030E5');
    expect(userColor('')).toBe(NO_USER_COLOR);
  });

  it('renders a collaborator name as text and refuses a colour that is not a plain hex value', () => {
    const hostile = renderCursor({ name: '<img src=x onerror="alert(1)">', color: 'red; background-image: url(http://x)' });
    const label = hostile.querySelector('.bn-collaboration-cursor__label') as HTMLElement;
    expect(label.textContent).toBe('<img src=x onerror="alert(1)">');
    expect(hostile.querySelector('img')).toBeNull();
    expect(label.style.backgroundImage).toBe('');
    expect(label.style.backgroundColor).toBe('rgb(80, 48, 229)');
    const plain = renderCursor({ name: 'Alex Rivera', color: '#0ac9ef' });
    expect(plain.querySelector('.bn-collaboration-cursor__label')!.textContent).toBe('Alex Rivera');
    expect((plain.querySelector('.bn-collaboration-cursor__caret') as HTMLElement).style.backgroundColor).toBe('rgb(10, 201, 239)');
  });
});

describe('live-editor registry', () => {
  it('keeps a newer editor of the same room when the older one unregisters', () => {
    const older = { name: 'older' };
    const newer = { name: 'newer' };
    registerLiveEditor('room', older);
    registerLiveEditor('room', newer);
    unregisterLiveEditor('room', older);
    expect(getLiveEditor('room')).toBe(newer);
    unregisterLiveEditor('room', newer);
    expect(getLiveEditor('room')).toBeUndefined();
  });
});

describe('uploads from the editor', () => {
  it.each([
    [{ addressSpace: 'S1', editorSpace: 'S2', roomId: 'R' }, 'T/docs/S2/R/C'],
    [{ editorSpace: 'S2', roomId: 'R' }, 'T/docs/S2/R/C'],
    [{ addressSpace: 'S1' }, 'T/docs/S1/temp/C'],
    [{}, 'T/docs/none/temp/C'],
  ])('routes %o to %s', (parts, route) => {
    expect(editorUploadRoute({ teamId: 'T', code: 'C', ...parts })).toBe(route);
  });

  const file = new File(['bytes'], 'shot.png', { type: 'image/png' });
  const deps = (over: Partial<EditorUploadDeps> = {}): EditorUploadDeps => ({
    sign: vi.fn(async () => 'https://store.test/signed-put'),
    put: vi.fn(async () => true),
    url: (route) => `https://cdn.test/${route}`,
    ...over,
  });

  it('signs the route with the file type, puts the file to the signed address and answers the block address', async () => {
    const d = deps();
    await expect(uploadEditorFile(file, 'T/docs/S/R/C', d)).resolves.toBe('https://cdn.test/T/docs/S/R/C');
    expect(d.sign).toHaveBeenCalledWith('T/docs/S/R/C', 'image/png');
    expect(d.put).toHaveBeenCalledWith(file, 'https://store.test/signed-put');
  });

  it.each([
    ['a refused signature', { sign: () => Promise.reject(new Error('Forbidden')) }, 'Forbidden'],
    ['a failed upload', { put: () => Promise.reject(new Error('Upload failed with status 403')) }, 'Upload failed with status 403'],
  ])('rejects for %s, so the block gets no address', async (_case, over, message) => {
    await expect(uploadEditorFile(file, 'r', deps(over as Partial<EditorUploadDeps>))).rejects.toThrow(message);
  });

  it('rejects an upload without a route (no team) before signing anything', async () => {
    const d = deps();
    await expect(uploadEditorFile(file, editorUploadRoute({ teamId: null, code: 'C' }), d)).rejects.toThrow('No storage route');
    expect(d.sign).not.toHaveBeenCalled();
  });
});
