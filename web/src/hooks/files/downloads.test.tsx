import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { unzipSync, strFromU8 } from 'fflate';
import { SHOW_TOAST_EVENT, type ToastParams } from '../../vestrel/service/dialog-context';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { entryNamer, entryPath, folderZipName, numbered, safeSegment, selectionZipName } from '../../utils/helpers/zip-entries';
import { buildZip } from '../../utils/helpers/zip-writer';
import { sharedFileKind, sharedFileType } from '../../utils/helpers/shared-file-type';
import { fakeServer, ME, signIn, signOut, user, wrapper, type FakeServer } from '../users/workspace-fixture';
import { useFolderCopyMove } from '../folders/use-folder-copy-move';
import { useFolderDownload } from '../folders/use-folder-download';
import { DOWNLOAD_GAP_MS, useFileDownload } from './use-file-download';
import { useFilesBulkActions } from './use-files-bulk-actions';

type Rec = Record<string, any>;
const SPACE = '5eed00000000000000000020';
const OTHER = '5eed00000000000000000021';

describe('zip entry names', () => {
  it.each([
    ['plain.txt', 'plain.txt'],
    ['..', '_'],
    ['.', '_'],
    ['../../etc/passwd', '.._.._etc_passwd'],
    ['a\\b', 'a_b'],
    ['  ', '_'],
    ['tab\there', 'tabhere'],
  ])('the segment %j becomes %j', (segment, safe) => {
    expect(safeSegment(segment)).toBe(safe);
  });

  it.each([
    ['', 'a.txt', 'a.txt'],
    ['Design/', 'a.txt', 'Design/a.txt'],
    ['Design/Icons/', 'a.png', 'Design/Icons/a.png'],
    ['../', '../x', '_/.._x'],
    ['a/../b/', 'c', 'a/_/b/c'],
  ])('under %j the file %j goes to %j', (folder, name, path) => {
    expect(entryPath(folder, name)).toBe(path);
  });

  it.each([
    ['report.pdf', 2, 'report (2).pdf'],
    ['archive.tar.gz', 3, 'archive.tar (3).gz'],
    ['README', 2, 'README (2)'],
    ['.env', 2, '.env (2)'],
    ['a.b/notes', 2, 'a.b/notes (2)'],
  ])('%s numbered %d is %s', (path, n, out) => {
    expect(numbered(path, n)).toBe(out);
  });

  it('tells two items of one name apart, ignoring case, and keeps folders apart', () => {
    const name = entryNamer();
    expect([name('', 'a.txt'), name('', 'a.txt'), name('', 'A.TXT'), name('sub/', 'a.txt'), name('', '..')]).toEqual([
      'a.txt',
      'a (2).txt',
      'A (3).TXT',
      'sub/a.txt',
      '_',
    ]);
  });

  it('names a selection after the UTC date and a folder after itself', () => {
    expect(selectionZipName(new Date('2026-03-05T23:30:00.000Z'))).toBe('files-2026-03-05.zip');
    expect(folderZipName('Q1/plans')).toBe('Q1_plans.zip');
  });
});

describe('buildZip', () => {
  const text = (s: string) => async () => new TextEncoder().encode(s);

  it('deflates the files it can read, leaves the failing ones out and counts what it added', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const result = await buildZip([
      { name: 'a.txt', folder: '', bytes: text('alpha '.repeat(100)) },
      { name: 'b.txt', folder: '', bytes: async () => Promise.reject(new Error('403')) },
      { name: 'a.txt', folder: '', bytes: text('second') },
      { name: 'c.txt', folder: 'Sub/', bytes: text('gamma') },
    ]);
    expect([result.added, result.failed]).toEqual([3, 1]);
    const files = unzipSync(new Uint8Array(await result.blob!.arrayBuffer()));
    expect(Object.keys(files)).toEqual(['a.txt', 'a (2).txt', 'Sub/c.txt']);
    expect(strFromU8(files['a (2).txt'])).toBe('second');
    expect(result.blob!.size).toBeLessThan(600);
  });

  it('offers no archive when every file failed', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const result = await buildZip([{ name: 'a', folder: '', bytes: async () => Promise.reject(new Error('x')) }]);
    expect(result).toEqual({ blob: null, added: 0, failed: 1 });
  });
});

describe('the type of a shared file', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('comes from the record without any request, else from a HEAD request, never from fetching the file', async () => {
    const fetch = vi.fn(async () => new Response(null, { status: 200, headers: { 'content-type': 'video/mp4' } }));
    vi.stubGlobal('fetch', fetch);
    expect(await sharedFileType('/store/x?sig', 'image/png')).toBe('image/png');
    expect(fetch).not.toHaveBeenCalled();
    expect(await sharedFileType('/store/x?sig')).toBe('video/mp4');
    expect(fetch).toHaveBeenCalledWith('/store/x?sig', { method: 'HEAD' });
  });

  it.each([
    ['video/webm', 'video'],
    ['image/png', 'image'],
    ['application/pdf', 'pdf'],
    ['text/html; charset=utf-8', 'html'],
    ['text/plain', 'other'],
  ])('%s shows as %s', (type, kind) => {
    expect(sharedFileKind(type)).toBe(kind);
  });
});

// ------------------------------------------------------------------ hooks against a scripted server

const fileRec = (id: string, name: string, folder: string | null, extra: Rec = {}): Rec => ({
  __typename: 'File',
  id,
  name,
  type: 'text/plain',
  shared: false,
  size: 10,
  url: null,
  base64: null,
  duration: null,
  location: `t/${SPACE}/files/${id}`,
  category: 'document',
  folder: folder ? { __typename: 'Folder', id: folder } : null,
  author: { __typename: 'User', id: ME },
  project: { __typename: 'Project', id: SPACE },
  privat: null,
  task: null,
  meetingroom: null,
  report: null,
  transcription: null,
  createdAt: '2026-01-01T00:00:00.000Z',
  deletedAt: null,
  ...extra,
});
const folderRec = (id: string, name: string, parent: string | null, extra: Rec = {}): Rec => ({
  __typename: 'Folder',
  id,
  type: 'files',
  name,
  upfolder: parent ? { __typename: 'Folder', id: parent } : null,
  project: { __typename: 'Project', id: SPACE },
  deletedAt: null,
  ...extra,
});
const docRec = (id: string, title: string, folder: string | null): Rec => ({
  __typename: 'Wall',
  id,
  title,
  emoji: null,
  cover: null,
  description: null,
  shared: false,
  preview: null,
  folder: folder ? { __typename: 'Folder', id: folder } : null,
  project: { __typename: 'Project', id: SPACE },
  task: null,
  author: { __typename: 'User', id: ME },
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
  deletedAt: null,
});

/** A small server-side store of files, folders and docs that the scripted operations change as a server would. */
function world(files: Rec[], folders: Rec[], docs: Rec[] = [], { docsStay = false } = {}) {
  let n = 0;
  const live = <T extends Rec>(list: T[]) => list.filter((x) => !x.deletedAt);
  const server = fakeServer({
    getUsers: () => [user(ME, 'Dana')],
    getProjects: () => [],
    getFiles: (v) => {
      const list = live(files).filter((f) => (v.folder ? f.folder?.id === v.folder : !f.folder));
      const from = Number(v.offset ?? 0);
      return v.limit ? list.slice(from, from + Number(v.limit)) : list;
    },
    getFolders: (v) => live(folders).filter((f) => (v.folder ? f.upfolder?.id === v.folder : !f.upfolder) && (!v.type || f.type === v.type)),
    getWalls: (v) => {
      const list = live(docs).filter((d) => d.folder?.id === v.folder);
      const from = Number(v.offset ?? 0);
      return list.slice(from, from + Number(v.limit ?? 20));
    },
    signedDownloadPublicURL: (v) => `https://store.test/${v.file}`,
    setFolder: (v) => {
      const made = folderRec(`new${++n}`, String(v.name), (v.folder as string) ?? null, {
        type: v.type,
        project: { __typename: 'Project', id: v.project },
      });
      folders.push(made);
      return made;
    },
    setFile: (v) => {
      const made = fileRec(`copy${++n}`, String(v.name), (v.folder as string) ?? null, {
        location: v.location,
        project: { __typename: 'Project', id: v.project },
      });
      files.push(made);
      return made;
    },
    ediFile: (v) => {
      const f = files.find((x) => x.id === v.file)!;
      if ('folder' in v) f.folder = v.folder ? { __typename: 'Folder', id: v.folder } : null;
      if (v.project) f.project = { __typename: 'Project', id: v.project };
      return f;
    },
    updateWall: (v) => {
      const d = docs.find((x) => x.id === v.wall)!;
      if (docsStay) return d;
      if ('folder' in v) d.folder = v.folder ? { __typename: 'Folder', id: v.folder } : null;
      if (v.project) d.project = { __typename: 'Project', id: v.project };
      return d;
    },
    delFolder: (v) => {
      const f = folders.find((x) => x.id === v.folder)!;
      f.deletedAt = '2026-01-02T00:00:00.000Z';
      return { __typename: 'Folder', id: f.id };
    },
  });
  return { server, files, folders, docs };
}

const sent = (server: FakeServer, operation: string) => server.calls.filter((c) => c.operation === operation).map((c) => c.variables);

let toasts: ToastParams[];
let saved: { name: string; blob: Blob }[];
const onToast = (e: Event) => toasts.push((e as CustomEvent<ToastParams>).detail);

beforeEach(() => {
  signIn();
  toasts = [];
  saved = [];
  window.addEventListener(SHOW_TOAST_EVENT, onToast);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  // The browser's object addresses and link clicks: each save is recorded with its name and bytes.
  const blobs = new Map<string, Blob>();
  vi.stubGlobal('URL', Object.assign(URL, {
    createObjectURL: (b: Blob) => {
      const url = `blob:${blobs.size}`;
      blobs.set(url, b);
      return url;
    },
    revokeObjectURL: () => undefined,
  }));
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    saved.push({ name: this.download, blob: blobs.get(this.href)! });
  });
  // The file store: bytes per file id; an id listed in `refused` answers 403.
  vi.stubGlobal('fetch', vi.fn(async (url: string) => {
    const id = url.split('/').pop()!;
    return refused.has(id) ? new Response('no', { status: 403 }) : new Response(`bytes of ${id}`, { status: 200 });
  }));
});
afterEach(() => {
  signOut();
  refused.clear();
  window.removeEventListener(SHOW_TOAST_EVENT, onToast);
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});
const refused = new Set<string>();
const unzipped = async (blob: Blob) => {
  const files = unzipSync(new Uint8Array(await blob.arrayBuffer()));
  return Object.fromEntries(Object.entries(files).map(([k, v]) => [k, strFromU8(v)]));
};

describe('downloads', () => {
  it('downloads files one after another, at least 500 ms apart, past one that fails', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { server } = world([], []);
    const result = renderHook(() => useFileDownload(), { wrapper: wrapper(server, `/${SPACE}/files`) }).result;
    refused.add('f2');
    const times: number[] = [];
    vi.mocked(HTMLAnchorElement.prototype.click).mockImplementation(function (this: HTMLAnchorElement) {
      saved.push({ name: this.download, blob: new Blob() });
      times.push(Date.now());
    });
    let done!: Promise<void>;
    act(() => {
      done = result.current.downloadFiles([fileRec('f1', 'one.txt', null), fileRec('f2', 'two.txt', null), fileRec('f3', 'three.txt', null)] as never);
    });
    await vi.advanceTimersByTimeAsync(2 * DOWNLOAD_GAP_MS + 100);
    await act(() => done);
    expect(saved.map((s) => s.name)).toEqual(['one.txt', 'three.txt']);
    expect(times[1] - times[0]).toBeGreaterThanOrEqual(2 * DOWNLOAD_GAP_MS);
  });

  it('zips a selection: the toast counts the files actually added, duplicates are numbered', async () => {
    const { server } = world([], []);
    const selected = [fileRec('f1', 'notes.txt', null), fileRec('f2', 'notes.txt', null), fileRec('f3', '../evil.txt', null), fileRec('f4', 'gone.txt', null)];
    refused.add('f4');
    const setSelected = vi.fn();
    const result = renderHook(() => useFilesBulkActions({ selected: selected as never, setSelected, projectId: SPACE }), {
      wrapper: wrapper(server, `/${SPACE}/files`),
    }).result;
    await act(() => result.current.handleDownloadAsZip());
    expect(saved).toHaveLength(1);
    expect(saved[0].name).toMatch(/^files-\d{4}-\d{2}-\d{2}\.zip$/);
    expect(await unzipped(saved[0].blob)).toEqual({ 'notes.txt': 'bytes of f1', 'notes (2).txt': 'bytes of f2', '.._evil.txt': 'bytes of f3' });
    expect(toasts.map((t) => t.description)).toEqual(['Preparing 4 files for download...', 'Successfully downloaded 3 files']);
    expect(setSelected).toHaveBeenCalledWith([]);
  });

  it('offers no archive when every file of the selection failed', async () => {
    const { server } = world([], []);
    refused.add('f1');
    const result = renderHook(() => useFilesBulkActions({ selected: [fileRec('f1', 'a.txt', null)] as never, setSelected: vi.fn(), projectId: SPACE }), {
      wrapper: wrapper(server, `/${SPACE}/files`),
    }).result;
    await act(() => result.current.handleDownloadAsZip());
    expect(saved).toEqual([]);
    expect(toasts.at(-1)).toMatchObject({ variant: 'error', title: 'Download Failed' });
  });

  it('zips a folder tree: its own files at the top, a sub-folder\'s under its name and a slash', async () => {
    const { server } = world(
      [fileRec('f1', 'top.txt', 'd1'), fileRec('f2', 'a.txt', 'd2'), fileRec('f3', 'b.txt', 'd2')],
      [folderRec('d1', 'Design', null), folderRec('d2', 'Icons', 'd1')],
    );
    const result = renderHook(() => useFolderDownload({ projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/files`) }).result;
    await act(() => result.current.downloadFolder({ id: 'd1', name: 'Design' }));
    expect(saved.map((s) => s.name)).toEqual(['Design.zip']);
    expect(Object.keys(await unzipped(saved[0].blob))).toEqual(['top.txt', 'Icons/a.txt', 'Icons/b.txt']);
    expect(toasts.map((t) => t.description)).toEqual(['Preparing "Design" for download...', 'Successfully downloaded "Design"']);
  });

  it('an empty folder tree gives no archive', async () => {
    const { server } = world([], [folderRec('d1', 'Empty', null), folderRec('d2', 'Also empty', 'd1')]);
    const result = renderHook(() => useFolderDownload({ projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/files`) }).result;
    await act(() => result.current.downloadFolder({ id: 'd1', name: 'Empty' }));
    expect(saved).toEqual([]);
    expect(toasts.at(-1)?.description).toBe('This folder has no files to download.');
  });
});

describe('folder copy and move', () => {
  const mount = (server: FakeServer, type = 'files') =>
    renderHook(() => useFolderCopyMove({ projectId: SPACE, type }), { wrapper: wrapper(server, `/${SPACE}/${type}`) }).result;

  it('duplicates a folder next to it as "<name> copy", with a record of every file (same stored object) and every sub-folder', async () => {
    const w = world([fileRec('f1', 'top.txt', 'd1'), fileRec('f2', 'deep.txt', 'd2')], [folderRec('d0', 'Root', null), folderRec('d1', 'Design', 'd0'), folderRec('d2', 'Icons', 'd1')]);
    const result = mount(w.server);
    let processing: unknown;
    const unsubscribe = useDashboardStore.subscribe((s) => (processing ??= s.processingFolders.d1));
    await act(() => result.current.duplicateFolder(w.folders[1] as never));
    unsubscribe();
    expect(processing).toBe('duplicating');
    expect(useDashboardStore.getState().processingFolders).toEqual({});
    expect(sent(w.server, 'SetFolder')).toEqual([
      { name: 'Design copy', project: SPACE, folder: 'd0', type: 'files' },
      { name: 'Icons', project: SPACE, folder: 'new1', type: 'files' },
    ]);
    expect(sent(w.server, 'SetFile').map((v) => [v.name, v.location, v.folder])).toEqual([
      ['top.txt', `t/${SPACE}/files/f1`, 'new1'],
      ['deep.txt', `t/${SPACE}/files/f2`, 'new3'],
    ]);
    expect(toasts.at(-1)).toMatchObject({ variant: 'success', title: 'Folder', description: 'Duplicated "Design"' });
  });

  it('moving a folder to where it already is does nothing', async () => {
    const w = world([], [folderRec('d0', 'Root', null), folderRec('d1', 'Design', 'd0')]);
    const result = mount(w.server);
    await act(() => result.current.moveFolderToFolder(w.folders[1] as never, 'd0'));
    await act(() => result.current.moveFolderToFolder(w.folders[0] as never, null));
    await act(() => result.current.moveFolderToProject(w.folders[0] as never, { id: SPACE, name: 'Eng' }));
    expect(w.server.calls.filter((c) => c.operation !== 'GetUsers' && c.operation !== 'GetProjects')).toEqual([]);
  });

  it('moves a folder: a new one at the target takes the files and sub-folders, then the emptied old ones go', async () => {
    const w = world([fileRec('f1', 'top.txt', 'd1'), fileRec('f2', 'deep.txt', 'd2')], [folderRec('d1', 'Design', null), folderRec('d2', 'Icons', 'd1'), folderRec('t1', 'Target', null)]);
    const result = mount(w.server);
    await act(() => result.current.moveFolderToFolder(w.folders[0] as never, 't1'));
    expect(w.files.map((f) => [f.name, f.folder?.id])).toEqual([['top.txt', 'new1'], ['deep.txt', 'new2']]);
    expect(sent(w.server, 'DelFolder')).toEqual([{ folder: 'd2' }, { folder: 'd1' }]);
    expect(toasts.at(-1)?.description).toBe('Moved "Design"');
  });

  it('moves a docs folder to another space with its docs', async () => {
    const w = world([], [folderRec('d1', 'Specs', null, { type: 'docs' })], [docRec('w1', 'Checklist', 'd1'), docRec('w2', 'Plan', 'd1')]);
    const result = mount(w.server, 'docs');
    await act(() => result.current.moveFolderToProject(w.folders[0] as never, { id: OTHER, name: 'Marketing' }));
    expect(sent(w.server, 'SetFolder')).toEqual([{ name: 'Specs', project: OTHER, folder: null, type: 'docs' }]);
    expect(w.docs.map((d) => [d.title, d.folder?.id, d.project.id])).toEqual([['Checklist', 'new1', OTHER], ['Plan', 'new1', OTHER]]);
    expect(sent(w.server, 'DelFolder')).toEqual([{ folder: 'd1' }]);
    expect(toasts.at(-1)?.description).toBe('Moved "Specs" to Marketing');
  });

  it('never deletes the old folder while something is left in it', async () => {
    // A server that answers the move but keeps the doc where it was.
    const w = world([], [folderRec('d1', 'Specs', null, { type: 'docs' }), folderRec('t1', 'Target', null, { type: 'docs' })], [docRec('w1', 'Checklist', 'd1')], { docsStay: true });
    const result = mount(w.server, 'docs');
    await act(() => result.current.moveFolderToFolder(w.folders[0] as never, 't1'));
    expect(sent(w.server, 'UpdateWall')).toHaveLength(1);
    expect(sent(w.server, 'DelFolder')).toEqual([]);
    expect(toasts.at(-1)).toMatchObject({ variant: 'error', description: 'Failed to move folder. Please try again.' });
  });

  it('refuses to move a folder into its own sub-folder', async () => {
    const w = world([], [folderRec('d1', 'Design', null), folderRec('d2', 'Icons', 'd1')]);
    const result = mount(w.server);
    await act(() => result.current.moveFolderToFolder(w.folders[0] as never, 'd2'));
    expect(sent(w.server, 'SetFolder')).toEqual([]);
    expect(toasts.at(-1)?.variant).toBe('error');
  });
});

