import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { ApolloProvider } from '@apollo/client/react';
import type { StateProject } from '../../../js/types';
import { GET_STATES_PROJECT } from '../../../js/graphql/lists';
import type { ToastParams } from '../../../vestrel';
import { registerDialogService } from '../../../vestrel/service/global-service';
import { fakeServer, wrapper, type FakeServer } from '../../../hooks/users/workspace-fixture';
import { SPACE, state } from '../../../hooks/tasks/task-fixture';
import { IconsList, isDoneIcon, stateIcon, stateIconCode, stateLook } from './StateIconMenu';
import { nextState, StateDropdown } from './StateDropdown';
import { StateMenu } from './StateMenu';
import { useCollapsedColumnsStore } from '../../stores/collapsed-columns-state';

const GREY = '#9aafb4';
const GREEN = '#05d677';
const RED = '#ff3d67';
const BLUE = '#47a1ed';
const YELLOW = '#fcb504';

describe('state icon codes', () => {
  it.each([
    [7, 'filled', GREEN],
    [144, 'cancel', RED],
    [142, 'cancel', GREEN],
    [150, 'empty', GREY],
    [105, 'empty', GREY],
    [2, 'half', BLUE],
    [11, 'check', YELLOW],
    [13, 'empty', GREY],
    [null, 'empty', GREY],
  ])('code %j looks like a %s mark in %s', (code, shape, colour) => {
    expect(stateLook(code)).toEqual({ shape, colour });
  });

  it('a chosen colour and shape make the code; a shape alone takes its own colour', () => {
    expect(stateIconCode(3, 4)).toBe(134);
    expect(stateIconCode(1)).toBe(113);
    expect(isDoneIcon(132)).toBe(true);
    expect(isDoneIcon(12)).toBe(true);
    expect(isDoneIcon(122)).toBe(false);
  });

  it('draws the check as a disc with a white tick and the cancel as an outline with a cross', () => {
    const { container, rerender } = render(stateIcon(132, 20));
    expect(container.querySelector('circle')).toHaveAttribute('fill', GREEN);
    expect(container.querySelector('circle')).toHaveAttribute('r', '8.5');
    expect(container.querySelector('polyline')).toHaveAttribute('stroke', '#ffffff');
    rerender(stateIcon(144, 20));
    expect(container.querySelector('circle')).toHaveAttribute('fill', 'none');
    expect(container.querySelectorAll('line')).toHaveLength(2);
    rerender(stateIcon(113, 20));
    expect(container.querySelector('path')).toHaveAttribute('d', 'M 10 1.5 A 8.5 8.5 0 0 1 10 18.5 Z');
  });
});

describe('icon picker', () => {
  let server: FakeServer;
  beforeEach(() => {
    server = fakeServer({ updateState: (v) => ({ __typename: 'StateProject', id: v.state, value: 'To do', position: 1, icon: v.icon }) });
  });

  it.each([
    ['red, then the check shape', 'Red', 134],
    ['the half shape without a colour', null, 113],
  ])('%s sends %s', async (_case, colour, code) => {
    const Wrapper = wrapper(server, `/${SPACE}/tasks`);
    render(
      <Wrapper>
        <IconsList state={{ id: 's1', icon: 100 }} />
      </Wrapper>,
    );
    if (colour) fireEvent.click(screen.getByTitle(colour));
    // Choosing a colour alone sends nothing.
    expect(server.calls).toEqual([]);
    fireEvent.click(screen.getByTitle(code === 134 ? 'Done' : 'In progress'));
    await waitFor(() => expect(server.calls.map((c) => c.variables)).toEqual([{ state: 's1', icon: code }]));
  });
});

describe('state picker', () => {
  const states = [state('s1', 'To do', 1), state('s2', 'Doing', 2), state('s3', 'Done', 3, 132)] as StateProject[];
  let toasts: ToastParams[];
  beforeEach(() => {
    toasts = [];
    registerDialogService({ openDialog: () => undefined, showToast: (p) => toasts.push(p) });
  });
  afterEach(() => registerDialogService(null));

  it('"next state" goes to the following state, wraps from the last, and starts at the first', () => {
    expect(nextState(states, 'To do')?.id).toBe('s2');
    expect(nextState(states, 'Done')?.id).toBe('s1');
    expect(nextState(states, null)?.id).toBe('s1');
  });

  it('in the task dialog, "next state" and "complete" report the chosen state', async () => {
    const server = fakeServer({ getStatesProject: () => states });
    await server.client.query({ query: GET_STATES_PROJECT, variables: { project: SPACE } });
    const chosen: string[] = [];
    render(
      <ApolloProvider client={server.client}>
        <StateDropdown
          variant="taskview"
          task={{ id: 't1', stateProject: { id: 's3', value: 'done', icon: 132 }, project: { id: SPACE } }}
          edit={({ id, stateProject }) => chosen.push(`${id}:${stateProject.id}`)}
        />
      </ApolloProvider>,
    );
    expect(screen.getByText('Done')).toBeInTheDocument();
    fireEvent.click(screen.getByLabelText('Complete'));
    await waitFor(() => expect(chosen).toEqual(['t1:s3']));
  });

  it('a task without a space asks for one first', () => {
    const server = fakeServer({});
    render(
      <ApolloProvider client={server.client}>
        <StateDropdown task={{ id: 't1', stateProject: null, project: null }} edit={() => undefined} />
      </ApolloProvider>,
    );
    fireEvent.pointerDown(screen.getByLabelText('Unassigned'), { button: 0, ctrlKey: false });
    expect(toasts).toEqual([expect.objectContaining({ variant: 'info', title: 'Assign a project ', description: 'before assigning a state.' })]);
  });
});

describe('column menu', () => {
  const column = { id: 's1', value: 'To do', icon: 100 };
  const open = (name: string) => fireEvent.contextMenu(screen.getByText(name));

  it('in Board view under the state grouping: hide, rename, icon and delete; hiding keeps the column per space', async () => {
    const server = fakeServer({});
    const Wrapper = wrapper(server, `/${SPACE}/tasks`);
    render(
      <Wrapper>
        <StateMenu kind="context" state={column} filters={{ grid: true, group: 'section' }} trigger={<span id="text-dashboard-s1">To do</span>} />
      </Wrapper>,
    );
    open('To do');
    const items = await screen.findAllByRole('menuitem');
    expect(items.map((i) => i.textContent)).toEqual(['Hide Column', 'Edit Name', 'Edit Icon', 'Delete']);
    fireEvent.click(screen.getByText('Hide Column'));
    expect(useCollapsedColumnsStore.getState().isCollapsed(SPACE, 's1')).toBe(true);
    open('To do');
    fireEvent.click(await screen.findByText('Show Column'));
    expect(useCollapsedColumnsStore.getState().isCollapsed(SPACE, 's1')).toBe(false);
  });

  it('under the due-date grouping only hides or shows', async () => {
    const Wrapper = wrapper(fakeServer({}), '/overview/tasks');
    render(
      <Wrapper>
        <StateMenu kind="context" state={column} filters={{ grid: true, group: 'duedate' }} trigger={<span>Today</span>} />
      </Wrapper>,
    );
    open('Today');
    expect((await screen.findAllByRole('menuitem')).map((i) => i.textContent)).toEqual(['Hide Column']);
    fireEvent.click(screen.getByText('Hide Column'));
    expect(useCollapsedColumnsStore.getState().isCollapsed('personal', 's1')).toBe(true);
  });
});
