import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { Project } from '../../../../js/types';
import { GET_PROJECTS } from '../../../../js/graphql/spaces';
import { GET_STATES_PROJECT, GET_TASKS } from '../../../../js/graphql/lists';
import { ThemeProvider } from '../../../../vestrel';
import { ALEX, fakeServer, fullUser, ME, space, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { PERSONAL, SPACE, state, task } from '../../../../hooks/tasks/task-fixture';
import { branchName, slug, taskAddress, taskCode } from './copy-formats';
import { moveTargets } from './ListProjects';
import { TaskMenu } from './index';

describe('copy formats', () => {
  const eng = { name: 'Engineering Team' };
  it.each([
    [{ id: 't', idCode: '42', name: 'Send weekly report!' }, eng, 'ENG-42', 'engineering-team/ENG-42-send-weekly-report'],
    [{ id: 't', idCode: null, name: 'Fix it' }, eng, null, 'engineering-team/ENG-000-fix-it'],
    [{ id: 't', idCode: '7', name: '!!!' }, eng, 'ENG-7', 'engineering-team/ENG-7-task'],
    [{ id: 't', idCode: '7', name: 'Café crème' }, { name: 'Ω' }, 'Ω-7', 'Ω-7-caf-cr-me'],
    [{ id: 't', idCode: '3', name: 'Ship' }, { name: 'Engineering', key: 'CORE' }, 'ENG-3', 'engineering/CORE-3-ship'],
    [{ id: 't', idCode: '3', name: 'Ship' }, null, '-3', 'TSK-3-ship'],
  ])('%j in %j: code %j, branch %j', (t, s, code, branch) => {
    expect(taskCode(t, s)).toBe(code);
    expect(branchName(t, s)).toBe(branch);
  });

  it('slugs and addresses', () => {
    expect(slug('--Hello,  World--')).toBe('hello-world');
    expect(taskAddress('https://app.example', { id: 'k1', project: { id: 'p1' } })).toBe('https://app.example/p1/tasks?t=k1');
    expect(taskAddress('https://app.example', { id: 'k1', project: null })).toBe('https://app.example//tasks?t=k1');
  });
});

describe('move targets', () => {
  const p = (id: string, isPersonal = false) => ({ id, name: id, isPersonal }) as Project;
  const spaces = [p('a'), p('me', true), p('b'), p('c')];
  it('from another space: the personal space first, then the rest in order, never the current one', () => {
    expect(moveTargets(spaces, spaces[1], 'b').map((s) => s.id)).toEqual(['me', 'a', 'c']);
  });
  it('from the personal space: the others in their order', () => {
    expect(moveTargets(spaces, spaces[1], 'me').map((s) => s.id)).toEqual(['a', 'b', 'c']);
  });
  it('a personal space missing from the list is added', () => {
    expect(moveTargets([p('a')], p('me', true), 'a').map((s) => s.id)).toEqual(['me']);
  });
});

describe('task menu', () => {
  watchSignedInPage();
  const TODO = state('s1', 'To do', 1);
  const DONE = state('s2', 'Done', 2, 132);
  const parent = task('p1', 'Parent', TODO, { idCode: '1' });
  const me = task('k1', 'Write docs', TODO, { idCode: '42', parentTask: { __typename: 'Task', id: 'p1', name: 'Parent' } });
  const child = task('c1', 'Child', TODO, { idCode: '3', parentTask: { __typename: 'Task', id: 'k1', name: 'Write docs' } });
  const grandchild = task('g1', 'Grandchild', TODO, { idCode: '4', parentTask: { __typename: 'Task', id: 'c1', name: 'Child' } });
  const other = task('o1', 'Other', TODO, { idCode: '5' });
  const all = [parent, me, child, grandchild, other];

  let writes: string[];
  beforeEach(() => {
    writes = [];
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: vi.fn(async (x: string) => void writes.push(x)) } });
  });

  async function open(version: 'basic' | 'task' | 'subtask' = 'basic', shown = me) {
    const server = fakeServer({
      getUser: () => fullUser(ME, 'Dana'),
      getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
      getProjects: () => [space(SPACE, 'Engineering', [ME, ALEX]), space(PERSONAL, "Dana's", [ME], { isPersonal: true })],
      getStatesProject: () => [TODO, DONE],
      getTasksNew: (v) => all.filter((x) => !v.name || x.name.toLowerCase().includes(String(v.name).toLowerCase())),
      getTags: () => [],
      ediTask: (v) => ({ ...all.find((x) => x.id === v.id), ...v }),
    });
    await server.client.query({ query: GET_PROJECTS });
    await server.client.query({ query: GET_STATES_PROJECT, variables: { project: SPACE } });
    // The subtree as the board has it cached.
    await server.client.query({ query: GET_TASKS, variables: { project: SPACE } });
    const Wrapper = wrapper(server, `/${SPACE}/tasks`);
    render(
      <Wrapper>
        <ThemeProvider>
          <TaskMenu task={shown as never} version={version} tag="text-dashboard-k1" trigger={<span>{shown.name}</span>} />
        </ThemeProvider>
      </Wrapper>,
    );
    fireEvent.contextMenu(screen.getByText(shown.name));
    await screen.findByTestId('task-menu');
    return server;
  }
  const entries = () => screen.getAllByRole('menuitem').map((i) => i.textContent);

  it('a board task lists "Move to" and no Open or Edit; a subtask lists Open and Edit and no "Move to"', async () => {
    await open('basic');
    await waitFor(() => expect(entries()[0]).toBe('Mark as complete'));
    expect(entries()).toEqual([
      'Mark as complete', 'Rename', 'Due Date', 'Duplicate', 'Move to', 'Add To List', 'Assign to', 'Mark as sub-issue of...',
      'Mark as parent of...', 'Copy ID', 'Copy branch name', 'Copy URL', 'Save as template', 'Delete',
    ]);
  });

  it('in the subtask form: Open and Edit, no "Move to"', async () => {
    await open('subtask');
    const list = entries();
    expect(list).toEqual(expect.arrayContaining(['Open', 'Edit']));
    expect(list).not.toContain('Move to');
  });

  it.each([
    ['Copy ID', 'ENG-42', 'Link copied'],
    ['Copy branch name', 'engineering/ENG-42-write-docs', 'Link copied'],
    ['Copy URL', `${window.location.origin}/${SPACE}/tasks?t=k1`, 'Link copied'],
  ])('"%s" copies %j and says "%s"', async (entry, text, title) => {
    await open();
    await waitFor(() => expect(entries()).toContain(entry));
    fireEvent.click(screen.getByRole('menuitem', { name: entry }));
    await waitFor(() => expect(writes).toEqual([text]));
    expect(await screen.findByText(title)).toBeInTheDocument();
  });

  it('"Mark as complete" moves the task to the finishing state and offers to undo', async () => {
    const server = await open();
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Mark as complete' }));
    expect(await screen.findByText('Task completed')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Undo'));
    await waitFor(() =>
      expect(server.calls.filter((c) => c.operation === 'EdiTask').map((c) => c.variables)).toEqual([
        { id: 'k1', stateProject: 's2' },
        { id: 'k1', stateProject: 's1' },
      ]),
    );
  });

  it('"Copy ID" of a task without a code copies nothing', async () => {
    await open('basic', { ...me, idCode: null } as typeof me);
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Copy ID' }));
    await new Promise((r) => setTimeout(r, 20));
    expect(writes).toEqual([]);
  });

  it.each([
    ['Mark as parent of...', ['Other']],
    ['Mark as sub-issue of...', ['Other']],
  ])('"%s" never offers the task, its parent or anything below it', async (entry, offered) => {
    const server = await open();
    fireEvent.click(await screen.findByRole('menuitem', { name: entry }));
    await waitFor(() => expect(screen.getAllByRole('menuitem').filter((i) => /#\d/.test(i.textContent ?? '')).map((i) => i.textContent)).toEqual(offered.map((n) => `${n}#5`)));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Other#5' }));
    await waitFor(() => expect(server.calls.filter((c) => c.operation === 'EdiTask').map((c) => c.variables)).toEqual([
      entry === 'Mark as parent of...' ? { id: 'o1', parentTask: 'k1' } : { id: 'k1', parentTask: 'o1' },
    ]));
  });
});
