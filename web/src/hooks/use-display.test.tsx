import { act, renderHook } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useNavigate } from 'react-router';
import type { ReactNode } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { DEFAULT_COMPLETED, readCompletedWindow, useDisplay, type DisplayType } from './use-display';

const SPACE = '0123456789abcdef01234567';
const OTHER = 'fedcba9876543210fedcba98';

function setup(type: DisplayType, path: string) {
  let go: (to: string) => void = () => {};
  const wrapper = ({ children }: { children: ReactNode }) => (
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/:project/:category?/:id?" element={<Nav>{children}</Nav>} />
      </Routes>
    </MemoryRouter>
  );
  function Nav({ children }: { children: ReactNode }) {
    go = useNavigate();
    return <>{children}</>;
  }
  const hook = renderHook(() => useDisplay(type), { wrapper });
  return { ...hook, go: (to: string) => act(() => go(to)) };
}

beforeEach(() => localStorage.clear());

describe('useDisplay', () => {
  it.each([
    ['task', `/${SPACE}/tasks`, { grid: true, group: 'section' }],
    ['task', '/overview/tasks', { grid: false, group: 'duedate' }],
    ['file', `/${SPACE}/files`, { grid: false, group: 'section' }],
    ['doc', `/${SPACE}/docs`, { grid: true, group: 'section' }],
    ['folder', `/${SPACE}/docs`, { grid: false, group: 'section' }],
  ] as const)('defaults for %s on %s', (type, path, expected) => {
    const { result } = setup(type, path);
    expect(result.current.filters).toMatchObject({ ...expected, filter: 'all', order: 'default', asc: true, completed: 'week', search: '' });
  });

  it('stores per space and list type, without the search text, and reads it back after the space changes', () => {
    const { result, go } = setup('task', `/${SPACE}/tasks`);
    act(() => result.current.handleFilter({ ...result.current.filters, search: 'abc', filter: 'high', grid: false, completed: 'month' }));
    expect(result.current.filters).toMatchObject({ search: 'abc', filter: 'high', grid: false });
    expect(JSON.parse(localStorage.getItem(`filters_${SPACE}_tasks`)!)).not.toHaveProperty('search');

    go(`/${OTHER}/tasks`);
    expect(result.current.filters).toMatchObject({ filter: 'all', grid: true, completed: 'week' });
    go(`/${SPACE}/tasks`);
    expect(result.current.filters).toMatchObject({ filter: 'high', grid: false, completed: 'month', search: '' });
    expect(readCompletedWindow(SPACE, 'task')).toBe('month');
    expect(readCompletedWindow(OTHER, 'task')).toBe(DEFAULT_COMPLETED);
  });

  it('docs and folders share one record; only files and tasks in a space honour a stored grid', () => {
    localStorage.setItem(`filters_${SPACE}_docs`, JSON.stringify({ grid: false, order: 'name' }));
    localStorage.setItem(`filters_${SPACE}_files`, JSON.stringify({ grid: true }));
    expect(setup('doc', `/${SPACE}/docs`).result.current.filters).toMatchObject({ grid: true, order: 'name' });
    expect(setup('folder', `/${SPACE}/docs`).result.current.filters).toMatchObject({ order: 'name' });
    expect(setup('file', `/${SPACE}/files`).result.current.filters.grid).toBe(true);
  });

  it('group follows where the list is: due date on all spaces, section without a category', () => {
    localStorage.setItem(`filters_${SPACE}_tasks`, JSON.stringify({ group: 'assignee' }));
    localStorage.setItem('filters_overview_tasks', JSON.stringify({ group: 'assignee' }));
    expect(setup('task', `/${SPACE}/tasks`).result.current.filters.group).toBe('assignee');
    expect(setup('task', `/${SPACE}`).result.current.filters.group).toBe('section');
    expect(setup('task', '/overview/tasks').result.current.filters.group).toBe('duedate');
  });

  it.each(['{not json', '[1,2]', '"text"'])('unreadable stored value %s gives the defaults', (raw) => {
    localStorage.setItem(`filters_${SPACE}_tasks`, raw);
    expect(setup('task', `/${SPACE}/tasks`).result.current.filters).toMatchObject({ grid: true, filter: 'all' });
    expect(readCompletedWindow(SPACE, 'task')).toBe('week');
  });
});
