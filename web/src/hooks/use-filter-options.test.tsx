import { renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { DisplayType } from './use-display';
import { useFilterOptions } from './use-filter-options';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, space, user, wrapper } from './users/workspace-fixture';

const SPACE = '5eed00000000000000000040';
const OTHER = '5eed00000000000000000041';
const LIST = '5eed00000000000000000042';
const TAG = '5eed00000000000000000043';
const NAMELESS = '5eed00000000000000000044';

beforeEach(() => signIn());
afterEach(() => signOut());

async function setup(type: DisplayType, route = `/${SPACE}/tasks`) {
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex'), user(NAMELESS, '')],
    getProjects: () => [space(SPACE, 'Design', [ME, ALEX, NAMELESS]), space(OTHER, 'Marketing', [ME])],
    getTags: () => [
      { __typename: 'Tag', id: LIST, name: 'Sprint 3', color: '#d5e1e4', isSprint: true, deletedAt: null },
      { __typename: 'Tag', id: TAG, name: 'bug', color: '#d5e1e4', isSprint: false, deletedAt: null },
    ],
  });
  const hook = renderHook(() => useFilterOptions(type), { wrapper: wrapper(server, route) });
  await waitFor(() => expect(hook.result.current.filterByUser.find((u) => u.id === ALEX)?.firstname).toBe('Alex'));
  if (type === 'task') await waitFor(() => expect(hook.result.current.filterByList).toHaveLength(1));
  return { ...hook.result.current, server };
}

describe('useFilterOptions', () => {
  it('offers the kinds, priorities, members, lists and spaces per filter key', async () => {
    const task = await setup('task');
    expect(task.getFilterOptions('priority').map((p) => (p as { name: string }).name)).toEqual(['Low', 'Normal', 'High', 'Urgent']);
    expect(task.getFilterOptions('list').map((l) => (l as { id: string }).id)).toEqual([LIST]);
    expect(task.getFilterOptions('user').map((u) => (u as { id: string }).id)).toEqual([ME, ALEX, NAMELESS]);
    expect(task.server.calls.filter((c) => c.operation === 'GetTags').map((c) => c.variables)).toEqual([{ project: SPACE }]);

    const file = await setup('file', `/${SPACE}/files`);
    expect(file.getFilterOptions('type')).toEqual(['media', 'photo', 'video', 'story', 'document', 'pdf', 'text', 'folder']);
    expect(file.getFilterOptions('user')).toHaveLength(3);
    expect(file.server.calls.some((c) => c.operation === 'GetTags')).toBe(false);

    const doc = await setup('doc', `/${SPACE}/docs`);
    expect(doc.getFilterOptions('space').map((s) => (s as { id: string }).id).sort()).toEqual([SPACE, OTHER].sort());
    expect((await setup('folder', `/${SPACE}/docs`)).getFilterOptions('space')).toEqual([]);
  });

  it.each([
    ['task', 'all', 'All Tasks'],
    ['file', 'all', 'All Files'],
    ['doc', 'all', 'All Docs'],
    ['task', ME, 'My Tasks'],
    ['file', ME, 'My Files'],
    ['task', ALEX, 'Tasks from Alex'],
    ['file', ALEX, 'Files from Alex'],
    ['task', LIST, 'List Sprint 3'],
    ['task', TAG, 'Tag bug'],
    ['task', 'urgent', 'Priority Urgent'],
    ['task', 'media', 'Media'],
    ['doc', OTHER, 'Marketing'],
    ['file', OTHER, OTHER.charAt(0).toUpperCase() + OTHER.slice(1)],
    ['file', 'media', 'All Media'],
    ['file', 'document', 'All Documents'],
    ['file', 'photo', 'Photo'],
    ['file', NAMELESS, NAMELESS],
    ['file', 42, ''],
  ] as const)('%s: the selected %s reads "%s"', async (type, value, text) => {
    const { getSelectedFilter } = await setup(type, `/${SPACE}/${type === 'task' ? 'tasks' : type === 'file' ? 'files' : 'docs'}`);
    expect(getSelectedFilter(value)).toBe(text);
  });

  it('names the menu options', async () => {
    const task = await setup('task');
    const [me, alex] = task.filterByUser;
    expect([task.getFilterText('all'), task.getFilterText(me), task.getFilterText(alex)]).toEqual(['All Tasks', 'My Tasks', 'Tasks from Alex']);
    expect(task.filterByList.map(task.getFilterText)).toEqual(['Sprint 3']);
    expect(task.filterByPriority.map(task.getFilterText)).toEqual(['Low', 'Normal', 'High', 'Urgent']);
    expect(task.getFilterText('media')).toBe('Media');

    const file = await setup('file', `/${SPACE}/files`);
    expect(file.filterByType.map(file.getFilterText)).toEqual(['All Media', 'Photo', 'Video', 'Story', 'All Documents', 'Pdf', 'Text', 'Folder']);
    expect(file.getFilterText(file.filterByUser[0])).toBe('My Files');

    const doc = await setup('doc', `/${SPACE}/docs`);
    expect(doc.filterBySpace.map(doc.getFilterText).sort()).toEqual(['Design', 'Marketing']);
  });
});
