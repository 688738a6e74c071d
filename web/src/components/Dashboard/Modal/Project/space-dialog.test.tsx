import { describe, expect, it } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { ThemeProvider } from '../../../../vestrel';
import { ALEX, fakeServer, fullUser, ME, SEED_TEAM, space, team, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { state } from '../../../../hooks/tasks/task-fixture';
import Project from '.';

const openMenu = (el: HTMLElement) => fireEvent.pointerDown(el, { button: 0, ctrlKey: false });
const SOURCE = '5eed000000000000000000bb';
const MADE = '5eed000000000000000000aa';

describe('space dialog', () => {
  watchSignedInPage();

  function mount(file?: unknown) {
    const server = fakeServer({
      getUser: () => fullUser(ME, 'Dana'),
      getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
      getTeam: () => team(SEED_TEAM, 'Demo', 'app', [ME, ALEX]),
      getProjects: () => [space('5eed00000000000000000020', 'Engineering', [ME, ALEX])],
      getTemplates: () => [
        {
          __typename: 'Template', id: 'tp', name: 'Client kit', type: 'space', createdAt: null, updatedAt: null, deletedAt: null,
          tasks: [], docs: [], lists: [], spaces: [{ __typename: 'Project', id: SOURCE, name: 'Client kit', color: null, logo: null }],
        },
      ],
      getStatesProject: (v) => (v.project === SOURCE ? [state('k1', 'Intake', 1, 1), state('k2', 'Live', 2, 7)] : []),
      setProject: (v) => space(MADE, String(v.name), v.users as string[]),
      createState: (v) => state(`n${v.position}`, String(v.value), Number(v.position)),
      updateState: (v) => state(String(v.state), String(v.value ?? ''), 1),
      ediProject: (v) => space('5eed00000000000000000020', String(v.name), v.users as string[]),
    });
    const Wrapper = wrapper(server);
    render(
      <Wrapper>
        <ThemeProvider>
          <Project file={file} />
        </ThemeProvider>
      </Wrapper>,
    );
    return server;
  }

  const chooseTemplate = async () => {
    openMenu(screen.getByTestId('template-picker'));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Client kit' }));
  };

  it('a blank name is refused and nothing is sent', async () => {
    const server = mount();
    fireEvent.change(screen.getByTestId('space-name'), { target: { value: '   ' } });
    fireEvent.click(screen.getByTestId('space-submit'));
    expect(screen.getByTestId('space-name-error')).toHaveTextContent('Enter a space name');
    expect(server.calls.some((c) => c.operation === 'SetProject')).toBe(false);
  });

  it('a space template fills an empty name, and the new space gets its states', async () => {
    const server = mount();
    await chooseTemplate();
    await waitFor(() => expect(screen.getByTestId('space-name')).toHaveValue('Client kit'));
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'GetStatesProject' && c.variables.project === SOURCE)).toBe(true));
    fireEvent.click(screen.getByTestId('space-submit'));
    await waitFor(() => expect(server.calls.filter((c) => c.operation === 'CreateState').map((c) => c.variables)).toEqual([
      { project: MADE, value: 'Intake', position: 1 },
      { project: MADE, value: 'Live', position: 2 },
    ]));
    expect(server.calls.find((c) => c.operation === 'SetProject')?.variables).toMatchObject({ name: 'Client kit', users: [ME] });
  });

  it('a typed name stays when a template is chosen', async () => {
    mount();
    fireEvent.change(screen.getByTestId('space-name'), { target: { value: 'Acme onboarding' } });
    await chooseTemplate();
    await waitFor(() => expect(screen.getByTestId('space-name')).toHaveValue('Acme onboarding'));
  });

  it('an existing space saves without a removed member and with its logo cleared', async () => {
    const existing = space('5eed00000000000000000020', 'Engineering', [ME, ALEX], { logo: 'data:image/png;base64,AAAA' });
    const server = mount(existing);
    expect(screen.getByRole('heading', { name: 'Space settings' })).toBeInTheDocument();
    fireEvent.click(screen.getByTestId('space-logo-clear'));
    fireEvent.click(screen.getAllByRole('button', { name: 'remove' })[1]);
    fireEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    await waitFor(() =>
      expect(server.calls.find((c) => c.operation === 'EdiProject')?.variables).toEqual({ id: existing.id, name: 'Engineering', users: [ME], logo: '' }),
    );
  });
});
