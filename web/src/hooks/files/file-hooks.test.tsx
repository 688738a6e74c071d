import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { Kind, type OperationDefinitionNode } from 'graphql';
import { GET_FILES, GET_FOLDERS } from '../../js/graphql/lists';
import { GET_TEAM } from '../../js/graphql/workspace';
import type { DialogParams } from '../../vestrel';
import { registerDialogService } from '../../vestrel/service/global-service';
import { fakeServer, ME, SEED_TEAM, signIn, signOut, team, user, wrapper, type FakeServer } from '../users/workspace-fixture';
import { useFolderCreate } from '../folders/use-folder-create';
import { useFolderDataFolders } from '../folders/use-folder-data-folders';
import { useFolderDelete } from '../folders/use-folder-delete';
import { useFileDataFiles } from './use-file-data-files';
import { useFileDelete } from './use-file-delete';
import { useFilesBulkActions } from './use-files-bulk-actions';
import { SHOW_TOAST_EVENT, type ToastParams } from '../../vestrel/service/dialog-context';

type Rec = Record<string, any>;
const SPACE = '5eed00000000000000000020';
const file = (n: number, extra: Rec = {}): Rec => ({
  __typename: 'File',
  id: `f${n}`,
  name: `file-${n}.txt`,
  type: 'text/plain',
  shared: false,
  size: 100,
  url: null,
  base64: null,
  duration: null,
  location: `t/${SPACE}/files/u${n}`,
  category: 'document',
  folder: null,
  author: { __typename: 'User', id: ME },
  project: { __typename: 'Project', id: SPACE },
  privat: null,
  task: null,
  meetingroom: null,
  report: null,
  transcription: null,
  createdAt: `2026-01-01T00:00:${String(59 - (n % 60)).padStart(2, '0')}.000Z`,
  deletedAt: null,
  ...extra,
});
const folder = (id: string, name: string, extra: Rec = {}): Rec => ({
  __typename: 'Folder',
  id,
  type: 'files',
  name,
  upfolder: null,
  project: { __typename: 'Project', id: SPACE },
  deletedAt: null,
  ...extra,
});
const range = (from: number, to: number) => Array.from({ length: to - from }, (_, i) => from + i);
const sent = (server: FakeServer, operation: string) => server.calls.filter((c) => c.operation === operation).map((c) => c.variables);

let dialogs: DialogParams[];
beforeEach(() => {
  signIn();
  dialogs = [];
  registerDialogService({ openDialog: (p) => dialogs.push(p), showToast: () => undefined });
});
afterEach(() => {
  signOut();
  registerDialogService(null);
});

function serverWith(handlers: Record<string, (v: Rec) => unknown>) {
  return fakeServer({ getUsers: () => [user(ME, 'Dana')], getProjects: () => [], ...handlers });
}

describe('file list paging', () => {
  /** A server whose full load answers `first` and whose pages answer `pages` in turn. */
  function paged(first: Rec[], pages: Rec[][]) {
    return serverWith({ getFiles: (v) => (v.offset === undefined ? first : (pages.shift() ?? [])) });
  }
  const mount = (server: FakeServer) =>
    renderHook(() => useFileDataFiles({ projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/files`) }).result;

  it('a first load of 19 ends the paging', async () => {
    const server = paged(range(0, 19).map((n) => file(n)), []);
    const result = mount(server);
    await waitFor(() => expect(result.current.files).toHaveLength(19));
    expect(result.current.hasMore).toBe(false);
    expect(await act(() => result.current.loadMoreFiles())).toBe(false);
    expect(sent(server, 'GetFiles')).toHaveLength(1);
  });

  it('a load of 20 asks for the next page at offset 20, appends it, and a short page ends the paging', async () => {
    const server = paged(range(0, 20).map((n) => file(n)), [range(20, 25).map((n) => file(n))]);
    const result = mount(server);
    await waitFor(() => expect(result.current.files).toHaveLength(20));
    expect(result.current.hasMore).toBe(true);
    expect(await act(() => result.current.loadMoreFiles())).toBe(true);
    expect(sent(server, 'GetFiles').at(-1)).toEqual({ project: SPACE, offset: 20, limit: 20 });
    await waitFor(() => expect(result.current.files).toHaveLength(25));
    expect(result.current.hasMore).toBe(false);
  });

  it('a page that repeats listed files appends only the new ones', async () => {
    const server = paged(range(0, 20).map((n) => file(n)), [[...range(15, 20), ...range(20, 23)].map((n) => file(n))]);
    const result = mount(server);
    await waitFor(() => expect(result.current.files).toHaveLength(20));
    await act(() => result.current.loadMoreFiles());
    await waitFor(() => expect(result.current.files).toHaveLength(23));
    expect(new Set(result.current.files.map((f) => f.id)).size).toBe(23);
  });

  it('a full page of files already listed does not stall the paging: the next request still goes out', async () => {
    const dupes = range(0, 20).map((n) => file(n));
    const server = paged(dupes, [dupes, range(20, 22).map((n) => file(n))]);
    const result = mount(server);
    await waitFor(() => expect(result.current.files).toHaveLength(20));
    expect(await act(() => result.current.loadMoreFiles())).toBe(true);
    expect(result.current.loading).toBe(false);
    expect(result.current.hasMore).toBe(true);
    await act(() => result.current.loadMoreFiles());
    expect(sent(server, 'GetFiles')).toHaveLength(3);
    await waitFor(() => expect(result.current.files).toHaveLength(22));
  });

  it('filters by the search text and resolves authors through the member list', async () => {
    const server = paged([file(1, { name: 'Roadmap.pdf' }), file(2, { name: 'notes.txt' })], []);
    const result = renderHook(() => useFileDataFiles({ projectId: SPACE, filters: { search: 'ROAD' } }), {
      wrapper: wrapper(server, `/${SPACE}/files`),
    }).result;
    await waitFor(() => expect(result.current.files.map((f) => f.name)).toEqual(['Roadmap.pdf']));
    await waitFor(() => expect(result.current.files[0].author?.firstname).toBe('Dana'));
  });
});

describe('folder list paging', () => {
  const declared = (doc: typeof GET_FOLDERS) =>
    (doc.definitions.find((d) => d.kind === Kind.OPERATION_DEFINITION) as OperationDefinitionNode).variableDefinitions!.map((v) => v.variable.name.value);

  it('pages only with the offset and limit that its document declares', () => {
    expect(declared(GET_FOLDERS)).toEqual(expect.arrayContaining(['offset', 'limit']));
    expect(declared(GET_FILES)).toEqual(expect.arrayContaining(['offset', 'limit']));
  });

  it('asks for the next page at the list length and releases its flag when a page of duplicates settles', async () => {
    const twenty = range(0, 20).map((n) => folder(`d${n}`, `Folder ${n}`));
    const pages = [twenty, [folder('d20', 'Folder 20')]];
    const server = serverWith({ getFolders: (v) => (v.offset === undefined ? twenty : (pages.shift() ?? [])) });
    const result = renderHook(() => useFolderDataFolders({ projectId: SPACE, type: 'files' }), { wrapper: wrapper(server, `/${SPACE}/files`) }).result;
    await waitFor(() => expect(result.current.folders).toHaveLength(20));
    expect(result.current.hasMore).toBe(true);
    await act(() => result.current.loadMoreFolders());
    expect(result.current.loadingMore).toBe(false);
    expect(result.current.folders).toHaveLength(20);
    await act(() => result.current.loadMoreFolders());
    await waitFor(() => expect(result.current.folders).toHaveLength(21));
    expect(sent(server, 'GetFolders').slice(1)).toEqual([
      { type: 'files', project: SPACE, offset: 20, limit: 20 },
      { type: 'files', project: SPACE, offset: 20, limit: 20 },
    ]);
    expect(result.current.hasMore).toBe(false);
  });
});

describe('deleting', () => {
  function deleting(files: Rec[]) {
    const server = serverWith({
      getFiles: () => files,
      getTeam: () => team(SEED_TEAM, 'Demo', 'app', [ME], { storage: 1000 }),
      delFile: (v) => ({ __typename: 'File', id: v.file }),
      delFolder: (v) => ({ __typename: 'Folder', id: v.folder }),
      getFolders: () => [folder('d1', 'Design'), folder('d2', 'Specs')],
    });
    return server;
  }

  it.each([
    ['two files', [file(1), file(2)], '2 Files', /delete these files/],
    ['one file', [file(1)], 'file-1.txt', /delete this file\?/],
    ['one folder', [folder('d1', 'Design')], 'Design', /delete this folder\?/],
  ])('asks before deleting %s', async (_what, items, title, body) => {
    const server = deleting([]);
    const result = renderHook(() => useFileDelete({ projectId: SPACE }), { wrapper: wrapper(server, `/${SPACE}/files`) }).result;
    act(() => result.current.handleDelete(items as never));
    expect(dialogs).toHaveLength(1);
    expect(dialogs[0].title).toBe(title);
    expect(String(dialogs[0].body)).toMatch(body);
    expect([dialogs[0].primaryButton.text, dialogs[0].secondaryButton?.text]).toEqual(['Delete', 'Cancel']);
  });

  it('confirmed, deletes every file, takes them out of the list and lowers the team storage by their size', async () => {
    const files = [file(1, { size: 300 }), file(2, { size: 200 }), file(3)];
    const server = deleting(files);
    await server.client.query({ query: GET_TEAM });
    const result = renderHook(() => ({ ...useFileDelete({ projectId: SPACE }), ...useFileDataFiles({ projectId: SPACE }) }), {
      wrapper: wrapper(server, `/${SPACE}/files`),
    }).result;
    await waitFor(() => expect(result.current.files).toHaveLength(3));
    act(() => result.current.handleDelete([files[0], files[1]] as never));
    await act(async () => dialogs[0].primaryButton.onClick?.({ primaryValue: '', secondaryValue: '' }));
    await waitFor(() => expect(result.current.files.map((f) => f.id)).toEqual(['f3']));
    expect(sent(server, 'DelFileMutation')).toEqual([{ file: 'f1' }, { file: 'f2' }]);
    const cached = server.client.readQuery<{ getTeam: { storage: number } }>({ query: GET_TEAM });
    expect(cached?.getTeam.storage).toBe(500);
  });

  it('deleting the folder open in the address goes back to the space files', async () => {
    const server = deleting([]);
    const result = renderHook(() => useFolderDelete({ projectId: SPACE, type: 'files' }), { wrapper: wrapper(server, `/${SPACE}/files/d1`) }).result;
    await act(async () => {
      await result.current.delFolder({ id: 'd1' });
    });
    expect(server.location.pathname).toBe(`/${SPACE}/files`);
  });
});

describe('creating folders', () => {
  it('puts the new folder first in the cached list of its kind, space and parent', async () => {
    const server = serverWith({
      getFolders: () => [folder('d1', 'Design')],
      setFolder: (v) => folder('d9', String(v.name), { type: v.type }),
    });
    const result = renderHook(() => ({ ...useFolderDataFolders({ projectId: SPACE, type: 'files' }), ...useFolderCreate({ projectId: SPACE }) }), {
      wrapper: wrapper(server, `/${SPACE}/files`),
    }).result;
    await waitFor(() => expect(result.current.folders).toHaveLength(1));
    await act(async () => {
      await result.current.createFolder('Archive');
    });
    expect(result.current.folders.map((f) => f.name)).toEqual(['Archive', 'Design']);
    expect(sent(server, 'SetFolder')).toEqual([{ name: 'Archive', project: SPACE, type: 'files' }]);
  });
});

describe('moving a selection', () => {
  let toasts: ToastParams[];
  const listen = (e: Event) => toasts.push((e as CustomEvent<ToastParams>).detail);
  beforeEach(() => {
    toasts = [];
    window.addEventListener(SHOW_TOAST_EVENT, listen);
  });
  afterEach(() => window.removeEventListener(SHOW_TOAST_EVENT, listen));

  it('reports only after the server answered: the moved ones as moved, the refused ones as failed and still selected', async () => {
    const files = [file(1), file(2), file(3)];
    const server = serverWith({
      getFiles: () => files,
      getFolders: () => [folder('d1', 'Design')],
      ediFile: (v) => (v.file === 'f2' ? new Error('Wrong file') : { ...files.find((f) => f.id === v.file), folder: { __typename: 'Folder', id: v.folder } }),
    });
    const gate = server.hold('EdiFile');
    let selection: unknown[] = files;
    const result = renderHook(
      () => useFilesBulkActions({ selected: files as never, setSelected: (items) => (selection = items), projectId: SPACE }),
      { wrapper: wrapper(server, `/${SPACE}/files`) },
    ).result;
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.handleMoveToFolder('d1');
    });
    await waitFor(() => expect(sent(server, 'EdiFile')).toHaveLength(3));
    expect(toasts).toEqual([]);
    gate.release();
    await act(async () => {
      await done;
    });
    expect(toasts.map((t) => [t.variant, t.title, t.description])).toEqual([
      ['success', 'Files Moved', 'Moved 2 files to folder'],
      ['error', 'Failed to move 1 file', 'file-2.txt'],
    ]);
    expect((selection as Rec[]).map((f) => f.id)).toEqual(['f2']);
  });
});
