import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { useQuery } from '@apollo/client/react';
import { GET_WALLS } from '../../js/graphql/lists';
import type { Wall } from '../../js/types';
import { qvMuGoogleDoc, qvMuGoogleExcel, qvMuGoogleSlide, type DialogParams, type ToastParams } from '../../vestrel';
import { registerDialogService } from '../../vestrel/service/global-service';
import { fakeServer, ME, signIn, signOut, user, wrapper, type FakeServer } from '../users/workspace-fixture';
import useDocCreate, { embeddable } from './use-doc-create';
import useDocData from './use-doc-data';
import useDocDelete from './use-doc-delete';
import useDocDuplicate from './use-doc-duplicate';
import useDocUpdate from './use-doc-update';
import { getGoogleDocIcon } from './use-doc-utils';

type Rec = Record<string, unknown>;
const SPACE = '5eed00000000000000000020';
const doc = (id: string, extra: Rec = {}): Rec => ({
  __typename: 'Wall',
  id,
  title: `Doc ${id}`,
  emoji: '📄',
  cover: null,
  shared: false,
  description: '[]',
  folder: null,
  project: { __typename: 'Project', id: SPACE },
  author: null,
  updatedAt: '2026-01-01T00:00:00.000Z',
  deletedAt: null,
  ...extra,
});
const sent = (server: FakeServer, operation: string) => server.calls.filter((c) => c.operation === operation).map((c) => c.variables);

let dialogs: DialogParams[];
let toasts: ToastParams[];
beforeEach(() => {
  signIn();
  dialogs = [];
  toasts = [];
  registerDialogService({ openDialog: (p) => dialogs.push(p), showToast: (p) => toasts.push(p) });
});
afterEach(() => {
  signOut();
  registerDialogService(null);
});

/** Mounts `hook` beside the space's cached docs list. */
function mount<T>(server: FakeServer, hook: () => T, route = `/${SPACE}/docs`) {
  return renderHook(
    () => {
      const list = useQuery<{ getWalls: Wall[] }>(GET_WALLS, { variables: { project: SPACE } });
      return { docs: list.data?.getWalls ?? [], hook: hook() };
    },
    { wrapper: wrapper(server, route) },
  ).result;
}
const serverWith = (handlers: Record<string, (v: Rec) => unknown>) =>
  fakeServer({ getUsers: () => [user(ME, 'Dana')], getProjects: () => [], ...handlers });

describe('doc hooks', () => {
  it('clearing the emoji sends null and the doc shows no emoji at once', async () => {
    const server = serverWith({ getWalls: () => [doc('d1')], updateWall: (v) => doc('d1', { emoji: v.emoji }) });
    const result = mount(server, useDocUpdate);
    await waitFor(() => expect(result.current.docs).toHaveLength(1));
    const held = server.hold('UpdateWall');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.hook.ediDoc({ variables: { wall: 'd1', emoji: null } });
    });
    await waitFor(() => expect(result.current.docs[0].emoji).toBeNull());
    expect(result.current.docs[0].title).toBe('Doc d1');
    expect(sent(server, 'UpdateWall')).toEqual([{ wall: 'd1', emoji: null }]);
    held.release();
    await act(() => done);
  });

  it('a failed update rolls back and is not rethrown', async () => {
    const server = serverWith({ getWalls: () => [doc('d1')], updateWall: () => new Error('Wrong wall') });
    const result = mount(server, useDocUpdate);
    await waitFor(() => expect(result.current.docs).toHaveLength(1));
    await act(async () => {
      await expect(result.current.hook.ediDoc({ variables: { wall: 'd1', title: 'New' } })).resolves.toBeUndefined();
    });
    expect(result.current.docs[0].title).toBe('Doc d1');
  });

  it('duplicating a doc without a title shows "Untitled copy" at once', async () => {
    const server = serverWith({ getWalls: () => [doc('d1', { title: '' })], duplicateWorkspace: () => doc('d2', { title: 'Untitled copy' }) });
    const result = mount(server, useDocDuplicate);
    await waitFor(() => expect(result.current.docs).toHaveLength(1));
    server.hold('DuplicateWorkspace');
    act(() => {
      void result.current.hook.duplicateDoc(result.current.docs[0]);
    });
    await waitFor(() => expect(result.current.docs.map((d) => d.title)).toContain('Untitled copy'));
    expect(sent(server, 'DuplicateWorkspace')).toEqual([{ id: 'd1' }]);
  });

  it('deleting asks first, then drops the doc and leaves its open page for the list', async () => {
    const server = serverWith({ getWalls: () => [doc('d1'), doc('d2')], delWorkspace: (v) => ({ __typename: 'Wall', id: v.wall }) });
    const result = mount(server, () => useDocDelete(SPACE), `/${SPACE}/docs/d/d1`);
    await waitFor(() => expect(result.current.docs).toHaveLength(2));
    act(() => result.current.hook.deleteDoc(result.current.docs[0] as Wall));
    expect(dialogs).toHaveLength(1);
    expect(sent(server, 'DelWorkspace')).toEqual([]);
    expect(dialogs[0].title).toBe('Doc d1');
    await act(async () => {
      dialogs[0].primaryButton?.onClick?.({ primaryValue: '', secondaryValue: '' });
    });
    await waitFor(() => expect(result.current.docs.map((d) => d.id)).toEqual(['d2']));
    expect(sent(server, 'DelWorkspace')).toEqual([{ wall: 'd1' }]);
    await waitFor(() => expect(server.location.pathname).toBe(`/${SPACE}/docs`));
  });
});

describe('creating docs', () => {
  const created = (v: Rec) => doc('new1', { title: v.title, description: v.description ?? null });

  it.each([
    ['an address without https shows the toast and creates nothing', 'Budget', 'http://docs.google.com/spreadsheets/d/1', null],
    ['no address does nothing', 'Budget', '  ', null],
    ['an empty title becomes "Untitled " and the kind', '', 'https://docs.google.com/spreadsheets/d/1', 'Untitled sheet'],
    ['a title is kept', 'Budget', 'https://docs.google.com/spreadsheets/d/1', 'Budget'],
  ])('embedding a sheet: %s', async (name, title, address, expected) => {
    const server = serverWith({ getWalls: () => [], setWorkspace: created });
    const result = mount(server, useDocCreate);
    act(() => result.current.hook.handleEmbeded('sheet'));
    expect(dialogs[0].title).toBe('Embed');
    await act(async () => dialogs[0].primaryButton.onClick?.({ primaryValue: title, secondaryValue: address }));
    if (expected === null) {
      expect(sent(server, 'SetWorkspace')).toEqual([]);
      expect(toasts.map((t) => [t.title, t.description])).toEqual(name.includes('https') ? [['Url must starts with ', 'https://']] : []);
      return;
    }
    await waitFor(() => expect(sent(server, 'SetWorkspace')).toEqual([{ title: expected, description: address.trim(), project: SPACE }]));
    await waitFor(() => expect(server.location.pathname).toBe(`/${SPACE}/docs/d/new1`));
  });

  it('a blank doc shows in the list at once and the page opens only once the server has it', async () => {
    const server = serverWith({ getWalls: () => [], setWorkspace: (v) => doc(v.id as string, { title: '' }) });
    const result = mount(server, useDocCreate);
    await waitFor(() => expect(sent(server, 'GetWalls')).toHaveLength(1));
    const held = server.hold('SetWorkspace');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.hook.setWorkspace({ variables: { id: 'c1', project: SPACE } });
    });
    await waitFor(() => expect(result.current.docs.map((d) => d.id)).toEqual(['c1']));
    expect(server.location.pathname).toBe(`/${SPACE}/docs`);
    held.release();
    await act(() => done);
    expect(server.location.pathname).toBe(`/${SPACE}/docs/d/c1`);
  });
});

describe('embeddable', () => {
  it.each([
    ['sheet', 'https://docs.google.com/spreadsheets/d/1', true],
    ['sheet', 'https://docs.google.com.evil.test/spreadsheets/d/1', false],
    ['doc', 'https://evil.test/document?docs.google.com', false],
    ['slide', 'https://docs.google.com/presentation/d/1', true],
    ['url', 'https://example.com/page', true],
  ] as const)('%s %s', (kind, address, ok) => {
    expect(embeddable(kind, address)).toBe(ok);
  });

  it('a sheet on another host is not created', async () => {
    const server = serverWith({ getWalls: () => [], setWorkspace: (v) => doc('n', v) });
    const result = mount(server, useDocCreate);
    act(() => result.current.hook.handleEmbeded('sheet'));
    await act(async () => dialogs[0].primaryButton.onClick?.({ primaryValue: 'x', secondaryValue: 'https://evil.test/spreadsheets/d/1' }));
    expect(sent(server, 'SetWorkspace')).toEqual([]);
    expect(toasts).toHaveLength(1);
  });
});

describe('getGoogleDocIcon', () => {
  it.each([
    ['https://docs.google.com/document/d/1', qvMuGoogleDoc],
    ['https://docs.google.com/spreadsheets/d/1', qvMuGoogleExcel],
    ['https://docs.google.com/presentation/d/1', qvMuGoogleSlide],
    ['https://example.com/document', undefined],
    ['[]', undefined],
    [null, undefined],
  ])('%s', (description, icon) => {
    expect(getGoogleDocIcon({ description })).toBe(icon);
  });
});

describe('useDocData', () => {
  const range = (from: number, to: number) => Array.from({ length: to - from }, (_, i) => doc(`w${from + i}`));
  const mountData = (server: FakeServer, options: Parameters<typeof useDocData>[0], route = `/${SPACE}/docs`) =>
    renderHook(() => useDocData(options), { wrapper: wrapper(server, route) }).result;

  it('the list carries each doc\'s author, for the author column', async () => {
    const author = { __typename: 'User', id: 'u1', firstname: 'Sam', lastname: 'Lee', profileImg: null };
    const server = serverWith({ getWalls: () => [doc('w1', { author }), doc('w2')] });
    const result = mountData(server, { projectId: SPACE, live: true });
    await waitFor(() => expect(result.current.docs).toHaveLength(2));
    expect(result.current.docs.map((d) => d.author?.firstname ?? null)).toEqual(['Sam', null]);
  });

  it("a space's list never asks for a second page", async () => {
    const server = serverWith({ getWalls: () => range(0, 20) });
    const result = mountData(server, { projectId: SPACE, live: true });
    await waitFor(() => expect(result.current.docs).toHaveLength(20));
    expect(result.current.hasMore).toBe(false);
    expect(await act(() => result.current.loadMoreDocs())).toBe(false);
    expect(sent(server, 'GetWalls')).toEqual([{ project: SPACE }]);
  });

  it('the all-spaces list asks for 20 at a time until a page comes back empty', async () => {
    const pages = [range(20, 40), range(40, 45), []];
    const server = serverWith({ getWalls: (v) => (v.offset === undefined ? range(0, 20) : (pages.shift() ?? [])) });
    const result = mountData(server, { live: true }, '/overview/docs');
    await waitFor(() => expect(result.current.docs).toHaveLength(20));
    expect(result.current.hasMore).toBe(true);
    expect(await act(() => result.current.loadMoreDocs())).toBe(true);
    await waitFor(() => expect(result.current.docs).toHaveLength(40));
    expect(await act(() => result.current.loadMoreDocs())).toBe(true);
    await waitFor(() => expect(result.current.docs).toHaveLength(45));
    expect(await act(() => result.current.loadMoreDocs())).toBe(false);
    expect(result.current.hasMore).toBe(false);
    expect(sent(server, 'GetWalls').slice(1)).toEqual([
      { offset: 20, limit: 20 },
      { offset: 40, limit: 20 },
      { offset: 45, limit: 20 },
    ]);
  });

  it.each([
    ['a doc not in the loaded pages still opens', () => doc('deep'), false],
    ['a doc with deletedAt counts as missing', () => doc('deep', { deletedAt: '2026-01-02T00:00:00.000Z' }), true],
    ['a doc the server says is gone counts as missing', () => new Error('Cannot return null for non-nullable field Query.getWall.'), true],
  ])('%s', async (_name, answer, missing) => {
    const server = serverWith({ getWalls: () => range(0, 3), getWall: answer, getWorkspace: () => null });
    const result = mountData(server, { projectId: SPACE, docId: 'deep', forceDoc: true });
    await waitFor(() => expect(result.current.docMissing || !!result.current.doc).toBe(true));
    expect(result.current.docMissing).toBe(missing);
    if (!missing) expect(result.current.doc?.id).toBe('deep');
  });
});
