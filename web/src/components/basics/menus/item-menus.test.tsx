import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { DialogParams } from '../../../vestrel';
import { ContextMenu, ThemeProvider } from '../../../vestrel';
import { registerDialogService } from '../../../vestrel/service/global-service';
import { fakeServer, ME, space, user, watchSignedInPage, wrapper } from '../../../hooks/users/workspace-fixture';
import { DocMenu } from './DocMenu';
import { FileMenu } from './FileMenu';
import { ListFolders } from './ListFolders';
import type { MenuItemComponent } from './menu-item';
import { docAddress, duplicateName, editedEmbedAddress, fileCopy, fileLink } from './item-addresses';

type Rec = Record<string, any>;
const SPACE = '5eed00000000000000000020';
const OTHER = '5eed00000000000000000021';
const ORIGIN = 'https://app.example';

describe('item addresses and copies', () => {
  it.each([
    ['report.final.pdf', 'report.final copy.pdf'],
    ['.env', '.env copy'],
    ['notes', 'notes copy'],
    [null, 'file copy'],
    ['', 'file copy'],
  ])('a duplicate of %j is named %j', (name, copy) => {
    expect(duplicateName(name)).toBe(copy);
  });

  it('a duplicate is a second record of the same stored object in the menu\'s place, else the file\'s', () => {
    const file = { id: 'f1', name: 'a.png', type: 'image/png', size: 9, category: 'media', duration: null, location: 't/s/files/u1', project: { id: SPACE }, folder: { id: 'd1' } } as never;
    expect(fileCopy(file)).toEqual({ name: 'a copy.png', code: 'f1', type: 'image/png', size: 9, category: 'media', duration: null, location: 't/s/files/u1', project: SPACE, folder: 'd1' });
    expect(fileCopy(file, OTHER, 'd2')).toMatchObject({ project: OTHER, folder: 'd2' });
  });

  it.each([
    [{ id: 'w1', shared: true, project: { id: SPACE }, folder: { id: 'd1' } }, `${ORIGIN}/share/doc/w1`],
    [{ id: 'w1', shared: false, project: { id: SPACE }, folder: { id: 'd1' } }, `${ORIGIN}/${SPACE}/docs/d1/d/w1`],
    [{ id: 'w1', shared: false, project: { id: SPACE }, folder: null }, `${ORIGIN}/${SPACE}/docs/d/w1`],
  ])('doc %o is copied as %s', (doc, address) => {
    expect(docAddress(ORIGIN, doc as never)).toBe(address);
  });

  it.each([
    [{ id: 'f1', shared: true, project: { id: SPACE }, folder: null }, `${ORIGIN}/share/media/f1`],
    [{ id: 'f1', shared: false, project: { id: SPACE }, folder: { id: 'd1' } }, `${ORIGIN}/${SPACE}/files/d1/?f=f1`],
    [{ id: 'f1', shared: false, project: { id: SPACE }, folder: null }, `${ORIGIN}/${SPACE}/files/?f=f1`],
  ])('file %o is linked as %s', (file, address) => {
    expect(fileLink(ORIGIN, file as never)).toBe(address);
  });

  it.each([
    ['  https://docs.google.com/document/d/x  ', 'https://docs.google.com/document/d/x'],
    ['http://example.com/page', null],
    ['javascript:alert(1)', null],
    ['docs.google.com/x', null],
    ['   ', null],
  ])('an edited embed address %j is saved as %j', (value, saved) => {
    expect(editedEmbedAddress(value)).toBe(saved);
  });
});

describe('folder destinations', () => {
  const Item = ContextMenu.Item as MenuItemComponent;
  const show = (props: Parameters<typeof ListFolders>[0]) =>
    render(
      <ThemeProvider>
        <ContextMenu open>
          <ContextMenu.Trigger>
            <span>t</span>
          </ContextMenu.Trigger>
          <ContextMenu.Content>
            <ListFolders {...props} />
          </ContextMenu.Content>
        </ContextMenu>
      </ThemeProvider>,
    );
  const entries = () => screen.queryAllByRole('menuitem').map((i) => i.textContent);
  const folders = [{ id: 'a', name: 'Design' }, { id: 'b', name: 'Specs' }];

  it('inside a folder: "Move out of folder" first, then the other folders', () => {
    const update = vi.fn();
    show({ folders, folderId: 'a', updateFolder: update, Item });
    expect(entries()).toEqual(['Move out of folder', 'Specs']);
    fireEvent.click(screen.getByRole('menuitem', { name: 'Move out of folder' }));
    expect(update).toHaveBeenCalledWith();
  });

  it('at the top level: every folder', () => {
    show({ folders, updateFolder: vi.fn(), Item });
    expect(entries()).toEqual(['Design', 'Specs']);
  });

  it('a space without folders offers only "No folders found"', () => {
    show({ folders: [], updateFolder: vi.fn(), Item });
    expect(entries()).toEqual(['No folders found']);
  });
});

describe('doc and file menus', () => {
  watchSignedInPage();
  let dialogs: DialogParams[];
  beforeEach(() => {
    dialogs = [];
  });
  afterEach(() => registerDialogService(null));

  const doc = (extra: Rec = {}): Rec => ({
    __typename: 'Wall', id: 'w1', title: 'Plan', emoji: null, cover: null, shared: false, description: 'https://docs.google.com/document/d/x',
    folder: null, project: { __typename: 'Project', id: SPACE }, author: null, updatedAt: '2026-01-01T00:00:00.000Z', deletedAt: null, ...extra,
  });
  function serverFor(walls: Rec[]) {
    return fakeServer({
      getUsers: () => [user(ME, 'Dana')],
      getProjects: () => [space(SPACE, 'Engineering', [ME]), space(OTHER, 'Design', [ME])],
      getFolders: () => [],
      updateWall: (v) => ({ ...walls.find((w) => w.id === v.wall), ...v, id: v.wall }),
    });
  }
  const sent = (server: ReturnType<typeof fakeServer>, op: string) => server.calls.filter((c) => c.operation === op).map((c) => c.variables);

  it('"Edit URL" saves only an https address, trimmed', async () => {
    const d = doc();
    const server = serverFor([d]);
    const Wrapper = wrapper(server, `/${SPACE}/docs`);
    render(
      <Wrapper>
        <ThemeProvider>
          <DocMenu doc={d as never} projectId={SPACE}>
            <span>Plan</span>
          </DocMenu>
        </ThemeProvider>
      </Wrapper>,
    );
    // The theme's own dialog host registered itself on mount: this test takes the dialogs instead.
    registerDialogService({ openDialog: (p) => dialogs.push(p), showToast: () => undefined });
    fireEvent.contextMenu(screen.getByText('Plan'));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Edit URL' }));
    expect(dialogs[0]).toMatchObject({ title: 'Edit URL', initialValue: d.description });
    dialogs[0].primaryButton.onClick?.({ primaryValue: 'http://evil.example/page', secondaryValue: '' });
    dialogs[0].primaryButton.onClick?.({ primaryValue: ' https://docs.google.com/document/d/y ', secondaryValue: '' });
    await waitFor(() => expect(sent(server, 'UpdateWall')).toEqual([{ wall: 'w1', description: 'https://docs.google.com/document/d/y' }]));
  });

  it('a doc menu offers the embedded address entries only for an embedded doc', async () => {
    const d = doc({ description: '[]' });
    const Wrapper = wrapper(serverFor([d]), `/${SPACE}/docs`);
    render(
      <Wrapper>
        <ThemeProvider>
          <DocMenu doc={d as never} projectId={SPACE} tag="text-dashboard-w1">
            <span>Plan</span>
          </DocMenu>
        </ThemeProvider>
      </Wrapper>,
    );
    fireEvent.contextMenu(screen.getByText('Plan'));
    await screen.findByTestId('doc-menu');
    expect(screen.getAllByRole('menuitem').map((i) => i.textContent)).toEqual([
      'Rename Doc', 'Duplicate', 'Copy Tessarune Url', 'Share', 'Export', 'Move to Folder', 'Move to Space', 'Remove Doc',
    ]);
  });

  it('the gallery form of the file menu leaves out Open and the moves', async () => {
    const file = { __typename: 'File', id: 'f1', name: 'a.png', type: 'image/png', project: { id: SPACE }, folder: null } as never;
    const Wrapper = wrapper(serverFor([]), `/${SPACE}/files`);
    render(
      <Wrapper>
        <ThemeProvider>
          <FileMenu file={file} variant="gallery" tag="text-gallery-f1">
            <span>a.png</span>
          </FileMenu>
        </ThemeProvider>
      </Wrapper>,
    );
    fireEvent.contextMenu(screen.getByText('a.png'));
    await screen.findByTestId('file-menu');
    expect(screen.getAllByRole('menuitem').map((i) => i.textContent)).toEqual(['Rename', 'Download', 'Share', 'Duplicate', 'Copy Link', 'Delete']);
  });
});
