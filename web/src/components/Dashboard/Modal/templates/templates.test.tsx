import { describe, expect, it } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { GET_TASKS } from '../../../../js/graphql/lists';
import { ThemeProvider } from '../../../../vestrel';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { fakeServer, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { SPACE, state, task } from '../../../../hooks/tasks/task-fixture';
import { useSaveAsTemplate } from '../../../../hooks/use-save-as-template';
import { TemplateModals } from './index';

describe('template builders', () => {
  watchSignedInPage();
  const TODO = state('s1', 'To do', 1);
  const LIST = { __typename: 'Tag', id: 'l1' };
  const board = [
    task('a', 'Draft', TODO, { sprint: LIST, priority: 3, users: [{ __typename: 'User', id: 'u1' }] }),
    task('b', 'Review', TODO, { sprint: LIST }),
    task('c', 'Publish', TODO, { sprint: LIST }),
    task('d', 'Elsewhere', TODO),
  ];
  const tpl = (v: Record<string, any>) => ({ __typename: 'Template', id: 'tp', name: v.name, type: v.type, createdAt: null, updatedAt: null, deletedAt: null, tasks: [], docs: [], lists: [], spaces: [] });

  function mount(handlers: Record<string, (v: Record<string, any>) => unknown>) {
    const server = fakeServer({ getTasksNew: () => board, getTemplates: () => [], ...handlers });
    const Wrapper = wrapper(server, `/${SPACE}/tasks`);
    let save: ReturnType<typeof useSaveAsTemplate>['saveAsTemplate'] = () => undefined;
    function Probe() {
      save = useSaveAsTemplate().saveAsTemplate;
      return null;
    }
    render(
      <Wrapper>
        <ThemeProvider>
          <Probe />
          <TemplateModals />
        </ThemeProvider>
      </Wrapper>,
    );
    return { server, save: (...a: Parameters<typeof save>) => act(() => save(...a)) };
  }

  it('a list saved as a template starts with its tasks pending; only the confirmed ones are stored', async () => {
    let made = 0;
    const { server, save } = mount({
      setTask: (v) => task(`copy${++made}`, String(v.name), TODO, { isTemplate: true }),
      setTemplate: (v) => tpl(v),
    });
    await server.client.query({ query: GET_TASKS, variables: { project: SPACE } });
    save({ type: 'list', listId: 'l1', project: SPACE, name: 'Launch' });
    // The builder took the dashboard's dialog kind over.
    expect(useDashboardStore.getState().modal).toBeUndefined();
    await waitFor(() => expect(screen.getAllByTestId('template-task')).toHaveLength(3));
    expect(screen.getByTestId('list-template-name')).toHaveValue('Launch');
    expect(screen.getByText(/Some tasks are still awaiting review/)).toBeInTheDocument();
    fireEvent.click(screen.getAllByRole('button', { name: 'Confirm' })[0]);
    await waitFor(() => expect(screen.getAllByTestId('template-task').filter((r) => !r.dataset.pending)).toHaveLength(1));
    const copy = server.calls.find((c) => c.operation === 'SetTask')!.variables;
    expect(copy).toMatchObject({ isTemplate: true, name: 'Draft', stateProject: 's1', project: SPACE, sprint: 'l1', priority: 3, users: ['u1'] });
    expect(copy.id).not.toBe('a');
    fireEvent.click(screen.getByRole('button', { name: 'Create' }));
    await waitFor(() => expect(server.calls.find((c) => c.operation === 'SetTemplate')?.variables).toEqual({ name: 'Launch', type: 'list', tasks: ['copy1'] }));
    await waitFor(() => expect(screen.queryByTestId('list-template-name')).toBeNull());
  });

  it('editing a pending task hides the builder for the task dialog and brings it back when that closes', async () => {
    const { server, save } = mount({});
    await server.client.query({ query: GET_TASKS, variables: { project: SPACE } });
    save({ type: 'list', listId: 'l1', project: SPACE, name: 'Launch' });
    await waitFor(() => expect(screen.getAllByTestId('template-task')).toHaveLength(3));
    fireEvent.click(screen.getAllByRole('button', { name: 'Edit' })[1]);
    await waitFor(() => expect(screen.queryByTestId('list-template-name')).toBeNull());
    const request = useDashboardStore.getState().modal!;
    expect(request.type).toBe('task');
    const file = request.file as { isTemplate: boolean; aiTask: Record<string, unknown>; onCreated: (id: string, name?: string) => void };
    expect(file.isTemplate).toBe(true);
    expect(file.aiTask).toMatchObject({ name: 'Review' });
    expect(file.aiTask).not.toHaveProperty('id');
    expect(file.aiTask).not.toHaveProperty('idCode');
    act(() => {
      file.onCreated('tmpl-b', ' Review it ');
      useDashboardStore.getState().setModal();
    });
    await waitFor(() => expect(screen.getAllByTestId('template-task').map((r) => [r.textContent?.startsWith('Review it'), !!r.dataset.pending])).toContainEqual([true, false]));
  });

  it('a space saved as a template lists its states; the template keeps the named ones', async () => {
    const states = [state('s1', 'To do', 1, 100), state('s2', 'Doing', 2, 113)];
    let stored = [state('n1', 'To do', 1), state('n2', 'In progress', 2), state('n3', 'Done', 3)];
    const { server, save } = mount({
      getStatesProject: (v) => (v.project === SPACE ? states : stored),
      setProject: (v) => ({ __typename: 'Project', id: 'tpl-space', name: v.name, isPersonal: false, logo: null, color: null, position: 9, updated: null, unread: 0, lastMessage: null, createdAt: null, deletedAt: null, users: [] }),
      updateState: (v) => {
        stored = stored.map((s) => (s.id === v.state ? { ...s, ...(v.value ? { value: v.value } : {}), ...(v.icon ? { icon: v.icon } : {}) } : s));
        return stored.find((s) => s.id === v.state);
      },
      deleteState: (v) => {
        const gone = stored.find((s) => s.id === v.state);
        stored = stored.filter((s) => s.id !== v.state);
        return gone;
      },
      setTemplate: (v) => tpl(v),
    });
    save({ type: 'space', spaceId: SPACE, name: 'Engineering' });
    await waitFor(() => expect(screen.getAllByTestId('template-state')).toHaveLength(2));
    fireEvent.click(screen.getByText('Add state'));
    fireEvent.click(screen.getByRole('button', { name: 'Create' }));
    await waitFor(() => expect(server.calls.find((c) => c.operation === 'SetTemplate')?.variables).toEqual({ name: 'Engineering', type: 'space', spaces: ['tpl-space'] }));
    expect(stored.map((s) => [s.value, s.icon])).toEqual([['To do', 100], ['Doing', 113]]);
  });
});
