import { describe, expect, it } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { ThemeProvider } from '../../../../vestrel';
import { ALEX, fakeServer, fullUser, ME, SEED_TEAM, space, team, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { useDashboardStore } from '../../../stores/dashboard-state';
import InviteUser from '.';

describe('invitation dialog', () => {
  watchSignedInPage();
  const SPACE = '5eed00000000000000000020';

  function mount(file?: string) {
    const added: number[] = [];
    const server = fakeServer({
      getUser: () => fullUser(ME, 'Dana'),
      getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
      getTeam: () => team(SEED_TEAM, 'Demo', 'app', [ME, ALEX]),
      getProjects: () => [space(SPACE, 'Engineering', [ME, ALEX])],
      checkEmail: (v) => (v.email === 'alex@example.test' ? JSON.stringify({ firstname: 'Alex', profileImg: null }) : 'No Registered'),
      // How many invitations had been sent when this one is answered.
      addUserTeam: () => {
        added.push(server.calls.filter((c) => c.operation === 'AddUserTeam').length);
        return team(SEED_TEAM, 'Demo', 'app', [ME, ALEX]);
      },
      ediProject: (v) => space(SPACE, 'Engineering', v.users as string[]),
    });
    const Wrapper = wrapper(server);
    useDashboardStore.getState().setModal('inviteUser', file);
    render(
      <Wrapper>
        <ThemeProvider>
          <InviteUser file={file} />
        </ThemeProvider>
      </Wrapper>,
    );
    return { server, added };
  }

  const add = async (email: string) => {
    fireEvent.change(screen.getByTestId('invite-email'), { target: { value: email } });
    fireEvent.click(screen.getByTestId('invite-add'));
    await waitFor(() => expect(screen.getByTestId('invite-email')).toHaveValue(''));
  };

  it('without a space, each new address is invited into the team, one after the other', async () => {
    const { server, added } = mount();
    await add('one@example.test');
    await add('two@example.test');
    // The third is still in the field when sending: it goes too.
    fireEvent.change(screen.getByTestId('invite-email'), { target: { value: 'three@example.test' } });
    fireEvent.click(screen.getByTestId('invite-send'));
    await waitFor(() => expect(added).toHaveLength(3));
    expect(added).toEqual([1, 2, 3]);
    expect(server.calls.filter((c) => c.operation === 'AddUserTeam').map((c) => c.variables.email)).toEqual([
      'one@example.test',
      'two@example.test',
      'three@example.test',
    ]);
    expect(server.calls.some((c) => c.operation === 'EdiProject')).toBe(false);
    await waitFor(() => expect(useDashboardStore.getState().modal).toBeUndefined());
  });

  it('an address twice is refused; an address with an account shows its first name', async () => {
    mount();
    await add('alex@example.test');
    expect(screen.getAllByTestId('invite-chip').map((c) => c.textContent)).toContain('AAlex');
    fireEvent.change(screen.getByTestId('invite-email'), { target: { value: 'alex@example.test' } });
    fireEvent.click(screen.getByTestId('invite-add'));
    await waitFor(() => expect(screen.getByTestId('invite-error')).toHaveTextContent('Email already added as new contact'));
  });

  it('with a space, a member left out leaves it and new addresses join it in one update', async () => {
    const { server } = mount(SPACE);
    await waitFor(() => expect(screen.getAllByTestId('invite-chip')).toHaveLength(2));
    fireEvent.click(screen.getAllByRole('button', { name: 'remove' })[1]);
    await add('new@example.test');
    fireEvent.click(screen.getByTestId('invite-send'));
    await waitFor(() => expect(server.calls.find((c) => c.operation === 'EdiProject')?.variables).toEqual({ id: SPACE, users: [ME], newusers: [{ email: 'new@example.test' }] }));
    expect(server.calls.some((c) => c.operation === 'AddUserTeam')).toBe(false);
  });
});
