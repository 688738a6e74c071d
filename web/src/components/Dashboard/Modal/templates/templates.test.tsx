import { describe, expect, it } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { GET_TASKS } from '../../../../js/graphql/lists';
import { GET_TEMPLATES } from '../../../../js/graphql/tags';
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
  it('an opened list template is edited in place: a new task comes back with the builder, renamed tasks show their new names', async () => {
    let kept = [task('t1', 'Draft', TODO, { isTemplate: true }), task('t2', 'Review', TODO, { isTemplate: true })];
    const { server } = mount({
      getTemplates: () => [{ ...tpl({ name: 'Launch', type: 'list' }), tasks: kept.map((x) => ({ ...x, preview: null, subtasks: [] })) }],
      ediTemplate: (v) => ({ ...tpl({ name: v.name, type: 'list' }), tasks: [] }),
    });
    act(() => useDashboardStore.getState().setModal('listTemplate', { templateId: 'tp', name: 'Launch', tasks: [{ id: 't1', name: 'Draft' }, { id: 't2', name: 'Review' }] }));
    await waitFor(() => expect(screen.getAllByTestId('template-task')).toHaveLength(2));
    expect(screen.getByRole('heading', { name: 'Edit · List template' })).toBeInTheDocument();
    // The templates tab had read the templates.
    await server.client.query({ query: GET_TEMPLATES });

    fireEvent.click(screen.getByText('Add task'));
    await waitFor(() => expect(screen.queryByTestId('list-template-name')).toBeNull());
    const file = useDashboardStore.getState().modal!.file as { onCreated: (id: string, name?: string) => void };
    // Meanwhile the template's first task was renamed in the task dialog.
    kept = [{ ...kept[0], name: 'Draft the plan' }, kept[1]];
    await server.client.query({ query: GET_TEMPLATES, fetchPolicy: 'network-only' });
    act(() => {
      file.onCreated('t3', ' Publish ');
      useDashboardStore.getState().setModal();
    });
    await waitFor(() => expect(screen.getAllByTestId('template-task').map((r) => r.textContent)).toEqual(['Draft the plan', 'Review', 'Publish']));

    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(server.calls.find((c) => c.operation === 'EdiTemplate')?.variables).toEqual({ id: 'tp', name: 'Launch', tasks: ['t1', 't2', 't3'] }));
    expect(server.calls.some((c) => c.operation === 'SetTemplate')).toBe(false);
  });

  it.each([
    ['its space has states: they replace the defaults', [state('s1', 'Todo', 1, 1), state('s2', 'Shipped', 2, 7)], ['Todo', 'Shipped'], ['Shipped']],
    ['its space has none: the defaults stay', [], ['Backlog', 'In Progress', 'Reviewing', 'Done'], ['In Progress', 'Reviewing', 'Done']],
  ])('an opened space template starts with the default states; %s', async (_what, states, shown, sent) => {
    let read = 0;
    const { server } = mount({
      getStatesProject: () => (++read === 1 ? states : [...states]),
      createState: (v) => state(`n${v.position}`, String(v.value), Number(v.position)),
      updateState: (v) => ({ ...state(String(v.state), String(v.value ?? ''), Number(v.position ?? 1)), icon: v.icon ?? 1 }),
      ediTemplate: (v) => tpl({ name: v.name, type: 'space' }),
    });
    act(() => useDashboardStore.getState().setModal('spaceTemplate', { templateId: 'tp', name: 'Client kit', spaceId: 'sp1', withDefaults: true }));
    const values = () => screen.getAllByPlaceholderText('State name').map((x) => (x as HTMLInputElement).value);
    await waitFor(() => expect(read).toBeGreaterThan(0));
    await waitFor(() => expect(values()).toEqual(shown));
    expect(screen.getByRole('heading', { name: 'Edit · Space template' })).toBeInTheDocument();

    fireEvent.change(screen.getAllByPlaceholderText('State name')[0], { target: { value: '   ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(server.calls.find((c) => c.operation === 'EdiTemplate')?.variables).toEqual({ id: 'tp', name: 'Client kit', spaces: ['sp1'] }));
    // The blank state is left out; the rest go to the linked space in order.
    const named = server.calls.filter((c) => ['CreateState', 'UpdateState'].includes(c.operation) && c.variables.value).map((c) => c.variables.value);
    expect(named).toEqual(sent);
  });
});
