import { useState } from 'react';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { gql } from '@apollo/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { qvSearch } from '../../vestrel';
import { fakeServer, fullUser, ME, signIn, signOut, wrapper, type FakeServer } from '../../hooks/users/workspace-fixture';
import { Header, type HeaderProps } from './Header';

const SPACE = '5eed00000000000000000050';
const PARENT = '5eed00000000000000000051';
const FOLDER = '5eed00000000000000000052';
const LIST = '5eed00000000000000000053';
const TAG = '5eed00000000000000000054';
const DOC = '5eed00000000000000000055';

const FOLDER_RECORD = gql`
  fragment TestFolder on Folder {
    id
    name
    upfolder {
      id
    }
  }
`;

function server(): FakeServer {
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getTags: () => [
      { __typename: 'Tag', id: LIST, name: 'Sprint 3', color: '#d5e1e4', isSprint: true, deletedAt: null },
      { __typename: 'Tag', id: TAG, name: 'bug', color: '#d5e1e4', isSprint: false, deletedAt: null },
    ],
  });
}

function writeFolder(s: FakeServer, id: string, name: string, upfolder: string | null) {
  s.client.cache.writeFragment({
    fragment: FOLDER_RECORD,
    data: { __typename: 'Folder', id, name, upfolder: upfolder ? { __typename: 'Folder', id: upfolder } : null },
  });
}

type Props = Partial<HeaderProps> & { onText?: (text: string) => void };

function Searching(props: Props) {
  const { onText, ...rest } = props;
  const [text, setText] = useState('');
  return (
    <Header
      icon={qvSearch}
      title="Files"
      search={text}
      onSearch={(next) => {
        setText(next);
        onText?.(next);
      }}
      {...rest}
    />
  );
}

function show(s: FakeServer, route: string, props: Props = {}) {
  const Wrapper = wrapper(s, route);
  return render(<Searching {...props} />, { wrapper: Wrapper });
}

beforeEach(() => signIn());
afterEach(() => signOut());

describe('Header', () => {
  it('shows the open folder and its parent as soon as the folder is known, and each crumb opens its folder', async () => {
    const s = server();
    show(s, `/${SPACE}/files/${FOLDER}`);
    expect(screen.queryByText('Reports')).toBeNull();

    act(() => writeFolder(s, FOLDER, 'Reports', PARENT));
    fireEvent.click(await screen.findByRole('button', { name: '...' }));
    expect(s.location.pathname).toBe(`/${SPACE}/files/${PARENT}`);

    // The parent has no parent of its own: only its name.
    act(() => writeFolder(s, PARENT, 'Archive', null));
    fireEvent.click(await screen.findByRole('button', { name: 'Archive' }));
    expect(s.location.pathname).toBe(`/${SPACE}/files/${PARENT}`);
    expect(screen.queryByRole('button', { name: '...' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Files' }));
    expect(s.location.pathname).toBe(`/${SPACE}/files`);
  });

  it('the title is inert at the section top, yet not drawn as a disabled button', () => {
    const s = server();
    show(s, `/${SPACE}/files?view=grid`);
    const title = screen.getByRole('button', { name: 'Files' });
    expect(title).toBeEnabled();
    expect(title.className).not.toMatch(/opacity-60|cursor-not-allowed/);
    expect(title.className).toMatch(/cursor-default/);
    // A navigation to the section's top would drop the query.
    fireEvent.click(title);
    expect(s.location).toEqual({ pathname: `/${SPACE}/files`, search: '?view=grid' });
  });

  it.each([
    ['a list of the space', `/${SPACE}/tasks/${LIST}`, {}, 'Sprint 3'],
    ['unassigned', `/${SPACE}/tasks/unassigned`, {}, 'Unassigned'],
    ['a tag, not a list', `/${SPACE}/tasks/${TAG}`, {}, null],
    ['a basic header', `/${SPACE}/tasks/${LIST}`, { basic: true }, null],
    ['unassigned outside tasks', `/${SPACE}/files/unassigned`, {}, null],
  ])('tasks crumb for %s', async (_label, route, props, crumb) => {
    const s = server();
    show(s, route, props);
    if (crumb) expect(await screen.findByText(crumb)).toBeInTheDocument();
    else {
      await act(async () => new Promise((r) => setTimeout(r, 20)));
      expect(screen.queryByText('Sprint 3')).toBeNull();
      expect(screen.queryByText('bug')).toBeNull();
      expect(screen.queryByText('Unassigned')).toBeNull();
    }
  });

  it('the search opens focused, reports every change, clears and refocuses, and closes on blur when empty', async () => {
    const onText = vi.fn();
    show(server(), `/${SPACE}/files`, { onText });
    fireEvent.click(screen.getByRole('button', { name: 'Search' }));
    const input = screen.getByPlaceholderText('Search...');
    expect(input).toHaveFocus();

    fireEvent.change(input, { target: { value: 'rep' } });
    fireEvent.change(input, { target: { value: 'report' } });
    expect(onText.mock.calls.map(([t]) => t)).toEqual(['rep', 'report']);

    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(onText).toHaveBeenLastCalledWith('');
    expect(input).toHaveValue('');
    expect(input).toHaveFocus();

    fireEvent.change(input, { target: { value: 'x' } });
    fireEvent.blur(input);
    expect(screen.getByPlaceholderText('Search...')).toBeInTheDocument();
    fireEvent.change(input, { target: { value: '' } });
    fireEvent.blur(input);
    expect(screen.queryByPlaceholderText('Search...')).toBeNull();
    expect(screen.getByRole('button', { name: 'Search' })).toBeInTheDocument();
  });

  it.each([
    [`/${SPACE}/files`, true],
    [`/${SPACE}/tasks`, true],
    [`/${SPACE}/docs/${FOLDER}`, true],
    [`/${SPACE}/docs/${FOLDER}/${DOC}`, false],
    [`/${SPACE}/meetings`, false],
  ])('search on %s: %s', (route, shown) => {
    show(server(), route);
    expect(!!screen.queryByRole('button', { name: 'Search' })).toBe(shown);
  });

  it.each([
    ['with a category', `/${SPACE}/files`, {}, true],
    ['without a category', `/${SPACE}`, {}, false],
    ['basic, without a category', `/${SPACE}`, { basic: true }, true],
  ])('the menu %s', (_label, route, props, shown) => {
    show(server(), route, { ...props, menu: <span>menu</span>, children: <span>extra</span> });
    expect(!!screen.queryByText('menu')).toBe(shown);
    expect(screen.getByText('extra')).toBeInTheDocument();
  });

  it('passes further props to its root element', () => {
    show(server(), `/${SPACE}/files`, { id: 'files-header', className: 'extra-class' } as Partial<HeaderProps>);
    const root = screen.getByTestId('page-header');
    expect(root).toHaveAttribute('id', 'files-header');
    expect(root).toHaveClass('h-12', 'border-b', 'px-4', 'gap-2', 'extra-class');
  });
});
