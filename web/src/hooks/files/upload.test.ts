import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ApolloClient } from '@apollo/client';
import { uploadToSignedUrl } from '../../js/file-processing';
import { uploadToUrl } from '../../utils/helpers/upload-to-url';
import { resolveFileType, retype, sniffType, thumbnailSize } from '../../utils/helpers/file-preview';
import { fileUrl, joinRoute, storageRoutes } from '../../utils/helpers/storage-routes';
import { iconType } from '../../utils/helpers/icon-type';
import { imageExtension } from '../../utils/helpers/image-conversion';
import { qvMuFileImage, qvMuFilePdf, qvMuFileUnknown, qvMuFileVideo, qvMuFileWord, qvMuFileXls } from '../../vestrel';
import { uploadToStore } from './use-file-uploader';

const T = 'team1';

describe('storage routes', () => {
  it.each<[string, string | null, string | null]>([
    ['files of a space', storageRoutes.files(T, 'space1', 'u1'), 'team1/space1/files/u1'],
    ['an AI image', storageRoutes.aiFile(T, 'u1'), 'team1/ai-files/u1'],
    ['a file in a private chat', storageRoutes.chatFile(T, 'private', 'c1', 'u1'), 'team1/privates/c1/u1'],
    ['a file in a space chat', storageRoutes.chatFile(T, 'space', 'c1', 'u1'), 'team1/projects/c1/u1'],
    ['a file in a task chat', storageRoutes.chatFile(T, 'task', 'c1', 'u1'), 'team1/tasks/c1/u1'],
    ['a file in a meeting room', storageRoutes.chatFile(T, 'meetingroom', 'c1', 'u1'), 'team1/meetingrooms/c1/u1'],
    ['a composer media block', storageRoutes.chatMedia(T, 'c1', 'u1'), 'team1/chats/c1/u1'],
    ['a doc media block', storageRoutes.docMedia(T, 'space1', 'room1', 'u1'), 'team1/docs/space1/room1/u1'],
    ['a media block before its room exists', storageRoutes.docMedia(T, 'space1', undefined, 'u1'), 'team1/docs/space1/temp/u1'],
    ['no team', storageRoutes.files(undefined, 'space1', 'u1'), null],
    ['no space', storageRoutes.files(T, '', 'u1'), null],
    ['a part with a slash', storageRoutes.files(T, 'a/b', 'u1'), null],
    ['a part with a backslash', storageRoutes.files(T, 'a\\b', 'u1'), null],
    ['a part that climbs', storageRoutes.files(T, '..', 'u1'), null],
    ['a part that is a dot', joinRoute(T, '.', 'x'), null],
  ])('%s', (_what, route, expected) => {
    expect(route).toBe(expected);
  });

  it("puts the thumbnail beside its file, and the file CDN base before a route, else the API's file host", () => {
    expect(storageRoutes.thumbnail('team1/s/files/u1')).toBe('team1/s/files/u1_preview');
    expect(fileUrl('team1/s/files/u1')).toBe(`${window.location.origin}/cdn/team1/s/files/u1`);
    vi.stubEnv('VITE_API_URL', 'https://api.example/root');
    expect(fileUrl('team1/s/files/u1')).toBe('https://api.example/root/cdn/team1/s/files/u1');
    vi.stubEnv('VITE_FILE_CDN_URL', 'https://cdn.example');
    expect(fileUrl('team1/s/files/u1')).toBe('https://cdn.example/team1/s/files/u1');
    vi.unstubAllEnvs();
  });
});

const bytes = (...b: number[]) => new Uint8Array([...b, ...new Array(Math.max(0, 12 - b.length)).fill(0)]);
const ftyp = (brand: string) => new Uint8Array([0, 0, 0, 0x18, 0x66, 0x74, 0x79, 0x70, ...[...brand].map((c) => c.charCodeAt(0))]);

describe('type detection', () => {
  it.each<[string, Uint8Array, string | undefined]>([
    ['PNG', bytes(0x89, 0x50, 0x4e, 0x47), 'image/png'],
    ['JPEG', bytes(0xff, 0xd8, 0xff, 0xe0), 'image/jpeg'],
    ['GIF', bytes(0x47, 0x49, 0x46, 0x38), 'image/gif'],
    ['WebP', bytes(0x52, 0x49, 0x46, 0x46, 1, 2, 3, 4, 0x57, 0x45, 0x42, 0x50), 'image/webp'],
    ['RIFF that is not WebP', bytes(0x52, 0x49, 0x46, 0x46, 1, 2, 3, 4, 0x57, 0x41, 0x56, 0x45), undefined],
    ['BMP', bytes(0x42, 0x4d), 'image/bmp'],
    ['PDF', bytes(0x25, 0x50, 0x44, 0x46), 'application/pdf'],
    ['WebM', bytes(0x1a, 0x45, 0xdf, 0xa3), 'video/webm'],
    ['a phone photo (heic)', ftyp('heic'), 'image/heic'],
    ['HEIF brand mif1', ftyp('mif1'), 'image/heic'],
    ['the same container with brand isom', ftyp('isom'), 'video/mp4'],
    ['text', new TextEncoder().encode('hello world!'), undefined],
  ])('%s', (_what, head, type) => {
    expect(sniffType(head)).toBe(type);
  });

  it('keeps a given type, reads the bytes of an empty or generic one, and keeps the own type when nothing matches', async () => {
    const jpeg = [0xff, 0xd8, 0xff, 0xe0, 1, 2, 3];
    expect(await resolveFileType(new File([new Uint8Array(jpeg)], 'photo', { type: 'image/png' }))).toBe('image/png');
    expect(await resolveFileType(new File([new Uint8Array(jpeg)], 'photo'))).toBe('image/jpeg');
    expect(await resolveFileType(new File([new Uint8Array(jpeg)], 'photo', { type: 'application/octet-stream' }))).toBe('image/jpeg');
    expect(await resolveFileType(new File(['plain'], 'notes'))).toBe('');
  });

  it('relabels without copying when the type is unchanged', () => {
    const file = new File(['x'], 'a.bin', { type: 'image/jpeg' });
    expect(retype(file, 'image/jpeg')).toBe(file);
    const relabelled = retype(new File(['x'], 'a.bin'), 'image/jpeg');
    expect([relabelled.type, relabelled.name, relabelled.size]).toEqual(['image/jpeg', 'a.bin', 1]);
  });

  it.each([
    [4000, 3000, 720, 540],
    [3000, 4000, 540, 720],
    [500, 300, 500, 300],
    [720, 100, 720, 100],
    [1001, 1, 720, 1],
  ])('a %d x %d picture gets a %d x %d thumbnail', (w, h, tw, th) => {
    expect(thumbnailSize(w, h)).toEqual({ width: tw, height: th });
  });

  it.each([
    ['', qvMuFileUnknown],
    ['image/png', qvMuFileImage],
    ['video/mp4', qvMuFileVideo],
    ['story', qvMuFileVideo],
    ['application/pdf', qvMuFilePdf],
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', qvMuFileWord],
    ['text/csv', qvMuFileXls],
    ['text/markdown', qvMuFileWord],
    ['application/zip', qvMuFileUnknown],
  ])('the icon of %j', (type, icon) => {
    expect(iconType(type)).toBe(icon);
  });

  it.each([
    ['image/png', 'png'],
    ['image/svg+xml', 'svg'],
    ['image/jpeg; charset=binary', 'jpeg'],
    ['', 'png'],
  ])('the extension of %j is %s', (type, ext) => {
    expect(imageExtension(type)).toBe(ext);
  });
});

/** A stand-in for the browser's XMLHttpRequest that answers every send with the next status of `statuses`. */
class FakeXhr {
  static statuses: (number | 'network')[] = [];
  static sent: { url: string; headers: Record<string, string>; body: unknown }[] = [];
  status = 0;
  url = '';
  headers: Record<string, string> = {};
  upload: { onprogress?: (e: { lengthComputable: boolean; loaded: number; total: number }) => void } = {};
  onload?: () => void;
  onerror?: (e: unknown) => void;
  open(_method: string, url: string) {
    this.url = url;
  }
  setRequestHeader(k: string, v: string) {
    this.headers[k] = v;
  }
  send(body: unknown) {
    FakeXhr.sent.push({ url: this.url, headers: this.headers, body });
    const next = FakeXhr.statuses.shift() ?? 200;
    queueMicrotask(() => {
      this.upload.onprogress?.({ lengthComputable: true, loaded: 5, total: 10 });
      if (next === 'network') this.onerror?.(new Event('error'));
      else {
        this.status = next;
        this.onload?.();
      }
    });
  }
}

describe('PUT helpers', () => {
  beforeEach(() => {
    FakeXhr.statuses = [];
    FakeXhr.sent = [];
    vi.stubGlobal('XMLHttpRequest', FakeXhr);
  });
  afterEach(() => vi.unstubAllGlobals());

  it('a 201 succeeds through uploadToUrl and fails through uploadToSignedUrl', async () => {
    FakeXhr.statuses = [201, 201];
    await expect(uploadToUrl(new Blob(['x']), '/u')).resolves.toBe(true);
    await expect(uploadToSignedUrl('/s', new Blob(['x']), 'text/plain')).rejects.toThrow('S3 Upload failed with status 201');
  });

  it('reports progress, sends the given type, and names the failure', async () => {
    const seen: number[] = [];
    await uploadToSignedUrl('/s', new Blob(['x']), 'image/png', (p) => seen.push(p));
    expect(seen).toEqual([50]);
    expect(FakeXhr.sent[0].headers['Content-Type']).toBe('image/png');
    FakeXhr.statuses = [500, 'network'];
    await expect(uploadToUrl(new Blob(['x']), '/u')).rejects.toThrow('Upload failed with status 500');
    await expect(uploadToUrl(new Blob(['x']), '/u')).rejects.toThrow('Upload network error');
    await uploadToUrl(new Blob(['x']), '/u');
    expect(FakeXhr.sent.at(-1)!.headers['Content-Type']).toBe('application/octet-stream');
  });

  describe('uploadToStore', () => {
    const client = (answer: unknown) => ({ query: vi.fn(async () => answer) }) as unknown as ApolloClient;
    const signed = client({ data: { signedUploadURL: { original: '/store/r?sig', thumbnail: '/store/r_preview?sig' } } });
    const file = new File(['bytes'], 'a.png', { type: 'image/png' });
    beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => undefined));

    it('sends the file and its thumbnail and answers the thumbnail route', async () => {
      expect(await uploadToStore(signed, file, new Blob(['t']), 'team/s/files/r')).toEqual({ thumbnailPath: 'team/s/files/r_preview' });
      expect(FakeXhr.sent.map((s) => [s.url, s.headers['Content-Type']])).toEqual([
        ['/store/r?sig', 'image/png'],
        ['/store/r_preview?sig', 'image/jpeg'],
      ]);
    });

    it('swallows a failed thumbnail: the answer only lacks its route', async () => {
      FakeXhr.statuses = [200, 500];
      expect(await uploadToStore(signed, file, new Blob(['t']), 'team/s/files/r')).toEqual({});
    });

    it('answers null, never throws, when the file PUT fails or no address comes', async () => {
      FakeXhr.statuses = [403, 200];
      expect(await uploadToStore(signed, file, new Blob(['t']), 'team/s/files/r')).toBeNull();
      expect(await uploadToStore(client({ data: { signedUploadURL: null } }), file, null, 'r')).toBeNull();
      const refusing = { query: vi.fn(async () => Promise.reject(new Error('Wrong team'))) } as unknown as ApolloClient;
      expect(await uploadToStore(refusing, file, null, 'r')).toBeNull();
      expect(console.error).toHaveBeenCalledWith('Error obtaining signed upload URL:', expect.anything());
    });
  });
});
