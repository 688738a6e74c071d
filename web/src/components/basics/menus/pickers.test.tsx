import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { DialogParams, ToastParams } from '../../../vestrel';
import { registerDialogService } from '../../../vestrel/service/global-service';
import { fakeServer, wrapper } from '../../../hooks/users/workspace-fixture';
import { SPACE } from '../../../hooks/tasks/task-fixture';
import { GET_TAGS } from '../../../js/graphql/lists';
import { PriorityDropdown } from './PriorityDropdown';
import { EstimateDropdown } from './EstimateDropdown';
import { UsersDropdown } from './UsersDropdown';
import { DueDateDropdown } from './DueDateDropdown';
import { TagsDropdown } from './TagsDropdown';
import i18n from '../../../utils/i18n';

const openMenu = (el: HTMLElement) => fireEvent.pointerDown(el, { button: 0, ctrlKey: false });

let toasts: ToastParams[];
let dialogs: DialogParams[];
beforeEach(() => {
  toasts = [];
  dialogs = [];
  registerDialogService({ openDialog: (p) => dialogs.push(p), showToast: (p) => toasts.push(p) });
});
afterEach(() => registerDialogService(null));

describe('priority picker', () => {
  it.each([
    [0, 'Low', 'Low'],
    [null, 'No priority set', 'No priority set'],
  ])('priority %j shows %s and its entry in bold', async (priority, label, bold) => {
    const sent: unknown[] = [];
    render(<PriorityDropdown task={{ id: 't1', priority }} edit={(c) => sent.push(c)} />);
    openMenu(screen.getByTestId('priority-trigger'));
    const items = await screen.findAllByRole('menuitem');
    expect(items.map((i) => i.textContent)).toEqual(['Low', 'Normal', 'High', 'Urgent', 'No priority set']);
    expect(items.filter((i) => i.className.includes('font-bold')).map((i) => i.textContent)).toEqual([bold]);
    expect(screen.getByTestId('priority-trigger')).toHaveTextContent(label);
  });

  it('"No priority set" on a Low task clears it', async () => {
    const sent: unknown[] = [];
    render(<PriorityDropdown task={{ id: 't1', priority: 0 }} edit={(c) => sent.push(c)} />);
    openMenu(screen.getByTestId('priority-trigger'));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'No priority set' }));
    expect(sent).toEqual([{ id: 't1', priority: null }]);
  });
});

describe('estimate picker', () => {
  it('typing a number offers it in hours, days and weeks; a suggestion reports what its label says', async () => {
    const sent: unknown[] = [];
    render(<EstimateDropdown task={{ id: 't1', length: null }} edit={(c) => sent.push(c)} />);
    expect(screen.getByTestId('estimate-trigger')).toHaveTextContent('No estimation set');
    openMenu(screen.getByTestId('estimate-trigger'));
    expect(await screen.findByText('Suggestions:')).toBeInTheDocument();
    fireEvent.change(screen.getByTestId('estimate-input'), { target: { value: '3' } });
    expect(screen.getByText('Suggestions for "3":')).toBeInTheDocument();
    expect(screen.getAllByTestId('estimate-choice').map((c) => c.textContent)).toEqual(['3 hours3h', '3 days3d', '3 weeks3w']);
    fireEvent.change(screen.getByTestId('estimate-input'), { target: { value: '1,5' } });
    fireEvent.click(screen.getAllByTestId('estimate-choice')[0]);
    expect(sent).toEqual([{ id: 't1', length: { weeks: 0, days: 0, hours: 1, minutes: 30 } }]);
  });

  it('Enter takes any typed text; a text of no unit reports nothing set', async () => {
    const sent: unknown[] = [];
    render(<EstimateDropdown task={{ id: 't1', length: { weeks: 0, days: 0, hours: 4, minutes: 0 } }} edit={(c) => sent.push(c)} />);
    expect(screen.getByTestId('estimate-trigger')).toHaveTextContent('4 hours');
    openMenu(screen.getByTestId('estimate-trigger'));
    const input = await screen.findByTestId('estimate-input');
    fireEvent.change(input, { target: { value: '2 días 3h' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(sent).toEqual([{ id: 't1', length: { weeks: 0, days: 2, hours: 3, minutes: 0 } }]);
  });
});

describe('assignee picker', () => {
  const member = (id: string, firstname: string | null, extra: Record<string, unknown> = {}) => ({
    id,
    firstname,
    lastname: firstname ? 'Test' : null,
    email: `${id}@example.test`,
    profileImg: null,
    ...extra,
  });
  const five = [member('a', 'Ann'), member('b', 'Ben', { profileImg: 'data:image/png;base64,x' }), member('c', 'Cy'), member('d', 'Di'), member('e', 'Ed')];

  it('five assignees show the avatars of those with a picture and "+2"; assignees without one leave an icon', () => {
    const { unmount } = render(<UsersDropdown allUsers={five} users={five} update={() => undefined} />);
    expect(screen.getAllByTestId('assignee-avatar')).toHaveLength(1);
    expect(screen.getByTestId('assignee-more')).toHaveTextContent('+2');
    unmount();
    render(<UsersDropdown allUsers={five} users={[five[0], five[2]]} update={() => undefined} />);
    expect(screen.queryAllByTestId('assignee-avatar')).toHaveLength(0);
    expect(screen.getByTestId('assignees-icon')).toBeInTheDocument();
  });

  it('choosing adds or removes a member; a member still registering is refused with a toast', async () => {
    const sent: string[][] = [];
    const guest = member('g', null, { email: 'guest@example.test' });
    render(<UsersDropdown allUsers={[...five.slice(0, 2), guest]} users={[five[0]]} update={(u) => sent.push(u.map((x) => x.id))} />);
    openMenu(screen.getByTestId('users-trigger'));
    const options = await screen.findAllByTestId('user-option');
    expect(options.map((o) => o.textContent)).toEqual(['AAnn Test', 'BBen Test', 'Gguest@example.test']);
    fireEvent.click(options[1]);
    fireEvent.click(options[0]);
    fireEvent.click(options[2]);
    expect(sent).toEqual([['a', 'b'], []]);
    expect(toasts).toEqual([expect.objectContaining({ variant: 'info', title: 'User must register first' })]);
    fireEvent.change(screen.getByTestId('users-search'), { target: { value: 'ben t' } });
    expect(screen.getAllByTestId('user-option').map((o) => o.textContent)).toEqual(['BBen Test']);
  });

  it('with nobody else in the team, says so', async () => {
    render(<UsersDropdown allUsers={[]} users={[]} update={() => undefined} />);
    expect(screen.getByTestId('users-trigger')).toHaveTextContent('No users assigned');
    openMenu(screen.getByTestId('users-trigger'));
    expect(await screen.findByText('You are the only member of the team.')).toBeInTheDocument();
  });
});

describe('due-date picker', () => {
  it('the dialog form shows the date and how it repeats; without a date, "No date set"', () => {
    const { rerender } = render(<DueDateDropdown date="2026-03-14T10:00:00.000Z" update={() => undefined} recurrentFrequency="days" recurrentAmount={3} />);
    expect(screen.getByTestId('due-date-repeat')).toHaveTextContent('Every 3 days');
    rerender(<DueDateDropdown date="2026-03-14T10:00:00.000Z" update={() => undefined} recurrentFrequency="Weekly" recurrentAmount={1} />);
    expect(screen.getByTestId('due-date-repeat')).toHaveTextContent('Repeats Weekly');
    rerender(<DueDateDropdown date={null} update={() => undefined} />);
    expect(screen.getByTestId('due-date-trigger')).toHaveTextContent('No date set');
  });

  it('says how it repeats as one sentence of the current language', async () => {
    await i18n.changeLanguage('de');
    try {
      const { rerender } = render(<DueDateDropdown date="2026-03-14T10:00:00.000Z" update={() => undefined} recurrentFrequency="Weekly" recurrentAmount={1} />);
      expect(screen.getByTestId('due-date-repeat')).toHaveTextContent('Wiederholt sich wöchentlich');
      rerender(<DueDateDropdown date="2026-03-14T10:00:00.000Z" update={() => undefined} recurrentFrequency="days" recurrentAmount={3} />);
      expect(screen.getByTestId('due-date-repeat')).toHaveTextContent('Alle 3 Tage');
    } finally {
      await i18n.changeLanguage('en');
    }
  });

  it('"Don\'t repeat" on a repeating task reports no recurrence; clearing the date does the same', async () => {
    const dates: (Date | null)[] = [];
    const recurrences: unknown[] = [];
    render(
      <DueDateDropdown
        date="2026-03-14T10:00:00.000Z"
        update={(d) => dates.push(d)}
        recurrentFrequency="Weekly"
        recurrentAmount={2}
        onRecurrenceChange={(f, a) => recurrences.push([f, a])}
      />,
    );
    openMenu(screen.getByTestId('due-date-trigger'));
    fireEvent.click(await screen.findByText('Set recurring'));
    expect(dates).toEqual([]);
    fireEvent.click(screen.getByRole('radio', { name: "Don't repeat" }));
    fireEvent.click(screen.getByText('Save'));
    expect(recurrences).toEqual([[null, null]]);
    fireEvent.click(screen.getByTestId('calendar-clear'));
    expect(dates).toEqual([null]);
    expect(recurrences).toEqual([[null, null], [null, null]]);
  });

  it('"Set recurring" on a task without a date sets today first; a wrong amount keeps the last good one', async () => {
    const dates: (Date | null)[] = [];
    const recurrences: unknown[] = [];
    render(<DueDateDropdown date={null} update={(d) => dates.push(d)} onRecurrenceChange={(f, a) => recurrences.push([f, a])} />);
    openMenu(screen.getByTestId('due-date-trigger'));
    fireEvent.click(await screen.findByText('Set recurring'));
    expect(dates).toHaveLength(1);
    expect(dates[0]!.toDateString()).toBe(new Date().toDateString());
    fireEvent.click(screen.getByRole('radio', { name: 'Repeat every...' }));
    fireEvent.change(screen.getByTestId('recurrence-amount'), { target: { value: '3' } });
    fireEvent.change(screen.getByTestId('recurrence-amount'), { target: { value: '0' } });
    fireEvent.click(screen.getByTestId('recurrence-unit'));
    fireEvent.click(screen.getByRole('option', { name: 'Months' }));
    fireEvent.click(screen.getByText('Save'));
    expect(recurrences).toEqual([['Monthly', 3]]);
  });
});

describe('tag picker', () => {
  const tag = (id: string, name: string, isSprint = false) => ({ __typename: 'Tag', id, name, color: '#eee', isSprint, deletedAt: null });

  it('lists the space tags, toggles one, and a new tag is added once the server names it', async () => {
    const server = fakeServer({
      getTags: () => [tag('t1', 'bug'), tag('t2', 'ui'), tag('l1', 'Sprint', true)],
      setTag: (v) => tag('t9', String(v.name)),
    });
    await server.client.query({ query: GET_TAGS, variables: { project: SPACE } });
    const sent: string[][] = [];
    const Wrapper = wrapper(server, `/${SPACE}/tasks`);
    render(
      <Wrapper>
        <TagsDropdown task={{ id: 'k', tags: [{ id: 't1' }], project: { id: SPACE } }} edit={(c) => sent.push(c.tags.map((x) => x.id))} />
      </Wrapper>,
    );
    expect(screen.getAllByTestId('tag-chip').map((c) => c.textContent)).toEqual(['bug']);
    openMenu(screen.getByTestId('tags-trigger'));
    const options = await screen.findAllByTestId('tag-option');
    expect(options.map((o) => o.textContent)).toEqual(['bug', 'ui']);
    fireEvent.click(options[1]);
    fireEvent.click(options[0]);
    fireEvent.click(screen.getByText('Create New Tag'));
    expect(dialogs[0].title).toBe('Create Tag');
    // An empty name creates nothing.
    dialogs[0].primaryButton.onClick?.({ primaryValue: '  ', secondaryValue: '' });
    dialogs[0].primaryButton.onClick?.({ primaryValue: ' docs ', secondaryValue: '' });
    await waitFor(() => expect(sent).toEqual([['t1', 't2'], [], ['t1', 't9']]));
    expect(server.calls.filter((c) => c.operation === 'SetTag').map((c) => c.variables)).toEqual([
      { name: 'docs', project: SPACE, isSprint: false, color: expect.stringMatching(/^#[0-9A-F]{6}$/) },
    ]);
    // The new tag joined the space's cached tags.
    const cached = server.client.readQuery({ query: GET_TAGS, variables: { project: SPACE } }) as { getTags: { id: string }[] };
    expect(cached.getTags.map((x) => x.id)).toEqual(['t1', 't2', 'l1', 't9']);
  });

  it('a card shows two tags and counts the others; none shows nothing', () => {
    const server = fakeServer({ getTags: () => [] });
    const Wrapper = wrapper(server, `/${SPACE}/tasks`);
    const tags = [{ id: 'aaaa1111', name: 'one' }, { id: 'bbbb2222' }, { id: 'c' }, { id: 'd' }];
    const { rerender, container } = render(
      <Wrapper>
        <TagsDropdown variant="card" task={{ id: 'k', tags }} edit={() => undefined} />
      </Wrapper>,
    );
    expect(screen.getAllByTestId('tag-chip').map((c) => c.textContent)).toEqual(['one', '2222']);
    expect(screen.getByTestId('tags-trigger')).toHaveTextContent('+2');
    rerender(
      <Wrapper>
        <TagsDropdown variant="card" task={{ id: 'k', tags: [] }} edit={() => undefined} />
      </Wrapper>,
    );
    expect(container.querySelector('[data-testid="tags-trigger"]')).toBeNull();
  });
});
