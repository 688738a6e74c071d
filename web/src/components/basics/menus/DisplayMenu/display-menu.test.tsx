import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { defaultFilters as defaultsOf, type DisplayType, type FilterType } from '../../../../hooks/use-display';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, space, user, wrapper, type FakeServer } from '../../../../hooks/users/workspace-fixture';
import { DisplayMenu } from '.';
import { matchingTags } from './TagsFilter';
import i18n from '../../../../utils/i18n';

const SPACE = '5eed00000000000000000040';
const LIST = '5eed00000000000000000042';
const TAG = '5eed00000000000000000043';
const GONE = '5eed0000000000000000004f';

const tag = (id: string, name: string, isSprint = false) => ({ __typename: 'Tag', id, name, color: '#d5e1e4', isSprint, deletedAt: null });
const openMenu = (el: HTMLElement) => fireEvent.pointerDown(el, { button: 0, ctrlKey: false });

let server: FakeServer;
beforeEach(() => {
  signIn();
  server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getProjects: () => [space(SPACE, 'Design', [ME, ALEX])],
    getTags: () => [tag(LIST, 'Sprint 3', true), tag(TAG, 'bug'), ...Array.from({ length: 12 }, (_, i) => tag(`tag${i}`, `Label ${i}`))],
  });
});
afterEach(() => signOut());

function Page({ type, start, seen }: { type: DisplayType; start?: Partial<FilterType>; seen: (f: FilterType) => void }) {
  const defaults = defaultsOf(type, true);
  const [filters, setFilters] = useState<FilterType>({ ...defaults, ...start });
  return (
    <DisplayMenu
      type={type}
      filters={filters}
      defaultFilters={defaults}
      handleFilter={(next) => {
        seen(next);
        setFilters(next);
      }}
    />
  );
}

function show(route: string, type: DisplayType = 'task', start?: Partial<FilterType>) {
  const seen = vi.fn();
  const Wrapper = wrapper(server, route);
  render(
    <Wrapper>
      <Page type={type} start={start} seen={seen} />
    </Wrapper>,
  );
  return seen;
}

const panel = () => screen.queryByTestId('display-panel');

describe('DisplayMenu', () => {
  it('choosing Board hands over the board view and closes the menu; the chips stay as they were', async () => {
    const seen = show(`/${SPACE}/tasks`, 'task', { grid: false, completed: 'all' });
    expect(screen.queryByTestId('display-chip-completed')).toBeNull();
    openMenu(screen.getByTestId('display-button'));
    fireEvent.click(within(panel()!).getByText('Board'));
    expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ grid: true, completed: 'all', filter: 'all' }));
    await waitFor(() => expect(panel()).toBeNull());
    expect(screen.queryByTestId(/display-chip/)).toBeNull();
  });

  it('on the all-spaces tasks page offers neither the view, the grouping nor the completed window', () => {
    show('/overview/tasks');
    openMenu(screen.getByTestId('display-button'));
    const p = panel()!;
    expect(within(p).queryByTestId('display-view')).toBeNull();
    expect(within(p).queryByTestId('display-group')).toBeNull();
    expect(within(p).queryByTestId('display-completed')).toBeNull();
    expect(within(p).getByTestId('display-filter')).toBeInTheDocument();
    expect(within(p).getByTestId('display-order')).toBeInTheDocument();
  });

  it('lists the orders of each page kind and groups, orders and resets', () => {
    const seen = show(`/${SPACE}/files`, 'file');
    openMenu(screen.getByTestId('display-button'));
    fireEvent.click(within(panel()!).getByText('Order by'));
    expect(screen.getAllByRole('menuitem').map((i) => i.textContent)).toEqual(
      expect.arrayContaining(['Default', 'Name', 'Type', 'Uploaded', 'Author', 'Shared']),
    );
    fireEvent.click(screen.getByText('Uploaded'));
    expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ order: 'uploaded', asc: true }));
    // The chip flips the direction and removes the order.
    const chip = screen.getByTestId('display-chip-order');
    expect(chip).toHaveTextContent('By uploaded');
    fireEvent.click(within(chip).getByTestId('display-direction'));
    expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ order: 'uploaded', asc: false }));
    openMenu(screen.getByTestId('display-button'));
    fireEvent.click(within(panel()!).getByText('Reset'));
    expect(seen).toHaveBeenLastCalledWith(defaultsOf('file', true));
  });

  it('the order chip reads as a phrase of the current language, with its own casing', async () => {
    await i18n.changeLanguage('de');
    try {
      show(`/${SPACE}/tasks`, 'task', { order: 'duedate' });
      expect(screen.getByTestId('display-chip-order')).toHaveTextContent('Nach Fälligkeitsdatum');
    } finally {
      await i18n.changeLanguage('en');
    }
  });

  it('sets a grouping and a completed window, each shown as the row value and the latter as a chip', async () => {
    const seen = show(`/${SPACE}/tasks`, 'task', { completed: 'all' });
    openMenu(screen.getByTestId('display-button'));
    fireEvent.click(within(panel()!).getByText('Group by'));
    fireEvent.click(screen.getByText('Due Date'));
    expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ group: 'duedate' }));
    openMenu(screen.getByTestId('display-button'));
    fireEvent.click(within(panel()!).getByText('Completed Tasks'));
    fireEvent.click(screen.getByText('Last Month'));
    expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ completed: 'month', group: 'duedate' }));
    const chip = screen.getByTestId('display-chip-completed');
    expect(chip).toHaveTextContent('Completed last month');
    fireEvent.click(within(chip).getByLabelText('Remove'));
    expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ completed: 'all' }));
  });

  it('filters by a tag from the chooser; the chip names the tag, or its id once the tag is gone', async () => {
    const seen = show(`/${SPACE}/tasks`);
    openMenu(screen.getByTestId('display-button'));
    fireEvent.click(within(panel()!).getByText('Filter By'));
    fireEvent.click(await screen.findByText('Tag'));
    const chooser = await screen.findByTestId('tags-filter');
    // Fourteen tags, ten shown.
    expect(within(chooser).getAllByTestId('tags-filter-chip')).toHaveLength(10);
    fireEvent.change(within(chooser).getByPlaceholderText('Search...'), { target: { value: 'BU' } });
    fireEvent.click(within(chooser).getByText('bug'));
    expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ filter: TAG }));
    await waitFor(() => expect(screen.getByTestId('display-chip-filter')).toHaveTextContent('bug'));
    expect(screen.getByTestId('display-changed')).toBeInTheDocument();
  });

  it.each([
    [LIST, 'Sprint 3'],
    [ALEX, 'Alex'],
    [SPACE, 'Design'],
    ['high', 'High'],
    [GONE, GONE.charAt(0).toUpperCase() + GONE.slice(1)],
  ])('a filter %s reads as %s on its chip', async (filter, name) => {
    show(`/${SPACE}/tasks`, 'task', { filter });
    await waitFor(() => expect(screen.getByTestId('display-chip-filter')).toHaveTextContent(name));
  });

  it('filters by a priority', () => {
    const seen = show(`/${SPACE}/tasks`);
    openMenu(screen.getByTestId('display-button'));
    fireEvent.click(within(panel()!).getByText('Filter By'));
    fireEvent.click(screen.getByText('Priority', { selector: '[role="menuitem"]' }));
    fireEvent.click(screen.getByText('Urgent'));
    expect(seen).toHaveBeenLastCalledWith(expect.objectContaining({ filter: 'urgent' }));
  });

  it('elsewhere is a button to the page of its kind in the current space', async () => {
    show(`/${SPACE}/chats`, 'doc');
    fireEvent.click(screen.getByRole('button', { name: 'View Docs' }));
    await waitFor(() => expect(server.location.pathname).toBe(`/${SPACE}/docs`));
  });

  it('the tag chooser keeps at most ten matches, matched in any case', () => {
    const tags = Array.from({ length: 12 }, (_, i) => ({ id: `${i}`, name: `Bug ${i}` })) as never[];
    expect(matchingTags(tags, 'bUg')).toHaveLength(10);
    expect(matchingTags(tags, ' 11 ').map((t: { id: string }) => t.id)).toEqual(['11']);
  });
});
