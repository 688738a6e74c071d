import { beforeEach, describe, expect, it } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { GET_STATES_PROJECT, GET_TAGS } from '../../../../js/graphql/lists';
import { ThemeProvider } from '../../../../vestrel';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { fakeServer, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { SPACE, state, task } from '../../../../hooks/tasks/task-fixture';
import { NewList } from './index';
import { plannedState } from './planned-state';

describe('the state of a planned task', () => {
  const s = (value: string, icon = 100) => ({ value, icon });
  it.each([
    [[s('To do'), s('In Review'), s('Backlog')], ' in review ', 'In Review'],
    [[s('To do'), s('Backlog')], 'In Review', 'Backlog'],
    [[s('To do'), s('Later', 1)], 'In Review', 'Later'],
    [[s('To do'), s('Doing')], 'In Review', 'To do'],
    [[s('To do'), s(' BACKLOG ')], null, ' BACKLOG '],
    [[], 'x', undefined],
  ])('%j for %j is %j', (states, wanted, expected) => {
    expect(plannedState(states, wanted)?.value).toBe(expected);
  });
});

describe('new-list dialog', () => {
  watchSignedInPage();
  const TODO = state('s1', 'To do', 1);
  const BACKLOG = state('s2', 'Backlog', 2, 1);
  const DOING = state('s3', 'Doing', 3, 113);
  const template = {
    __typename: 'Template',
    id: 'tp1',
    name: 'Release checklist',
    type: 'list',
    createdAt: null,
    updatedAt: null,
    deletedAt: null,
    docs: [],
    lists: [],
    spaces: [],
    tasks: [
      { ...task('x1', 'Write notes', { id: 'z1', value: 'In Review', icon: 111 }, { priority: 2, isTemplate: true }), preview: null, subtasks: [] },
      { ...task('x2', 'Tag the build', { id: 'z2', value: 'Backlog', icon: 1 }, { isTemplate: true }), preview: null, subtasks: [] },
    ],
  };
  let received: string[];
  beforeEach(() => {
    received = [];
  });

  async function show(handlers: Record<string, (v: Record<string, any>) => unknown> = {}) {
    const server = fakeServer({
      getStatesProject: () => [TODO, BACKLOG, DOING],
      getTemplates: () => [template],
      getTags: () => [],
      setTag: (v) => ({ __typename: 'Tag', id: 'list-1', name: v.name, color: v.color, isSprint: v.isSprint, deletedAt: null }),
      setTask: (v) => task(String(v.id), String(v.name), [TODO, BACKLOG, DOING].find((s) => s.id === v.stateProject) ?? TODO),
      ...handlers,
    });
    await server.client.query({ query: GET_STATES_PROJECT, variables: { project: SPACE } });
    await server.client.query({ query: GET_TAGS, variables: { project: SPACE } });
    const file = { projectId: SPACE, callback: (id: string) => received.push(id) };
    useDashboardStore.getState().setModal('newList', file);
    const Wrapper = wrapper(server, `/${SPACE}/tasks`);
    render(
      <Wrapper>
        <ThemeProvider>
          <NewList file={file} />
        </ThemeProvider>
      </Wrapper>,
    );
    return server;
  }

  it('from a template: its tasks go into the states of the same name, else Backlog; blank ones are not made', async () => {
    const server = await show();
    expect(screen.getByRole('button', { name: 'Create' })).toBeDisabled();
    fireEvent.pointerDown(screen.getByTestId('template-picker'), { button: 0, ctrlKey: false });
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Release checklist' }));
    expect(screen.getByTestId('new-list-name')).toHaveValue('Release checklist');
    expect(screen.getAllByTestId('planned-task')).toHaveLength(2);
    fireEvent.click(screen.getByText('Add task'));
    fireEvent.click(screen.getByRole('button', { name: 'Create' }));
    await waitFor(() => expect(received).toEqual(['list-1']));
    expect(server.calls.find((c) => c.operation === 'SetTag')?.variables).toEqual({ name: 'Release checklist', project: SPACE, isSprint: true, color: '#d5e1e4' });
    const made = server.calls.filter((c) => c.operation === 'SetTask').map((c) => c.variables);
    expect(made).toHaveLength(2);
    expect(made.map((v) => [v.name, v.stateProject, v.sprint, v.priority])).toEqual([
      ['Write notes', 's2', 'list-1', 2],
      ['Tag the build', 's2', 'list-1', null],
    ]);
    expect(made[0].positionSection).toBe(made[0].positionDuedate);
    expect(useDashboardStore.getState().modal).toBeUndefined();
    // The new list joined the space's lists.
    const tags = server.client.readQuery({ query: GET_TAGS, variables: { project: SPACE } }) as { getTags: { id: string }[] };
    expect(tags.getTags.map((x) => x.id)).toEqual(['list-1']);
  });

  it('a refused list creates no task and leaves the dialog open with what was typed', async () => {
    const server = await show({ setTag: () => new Error('List limit reached') });
    fireEvent.change(screen.getByTestId('new-list-name'), { target: { value: 'Sprint 9' } });
    fireEvent.click(screen.getByText('Add task'));
    fireEvent.change(screen.getByLabelText('Type a name', { selector: '[data-testid="planned-task"] input' }), { target: { value: 'One' } });
    fireEvent.keyDown(screen.getByTestId('new-list-name'), { key: 'Enter' });
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'SetTag')).toBe(true));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create' })).toBeEnabled());
    expect(server.calls.filter((c) => c.operation === 'SetTask')).toEqual([]);
    expect(received).toEqual([]);
    expect(useDashboardStore.getState().modal?.type).toBe('newList');
    expect(screen.getByTestId('new-list-name')).toHaveValue('Sprint 9');
  });
});
