import { describe, expect, it } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { GET_PRIVATS } from '../../../../js/graphql/lists';
import { ThemeProvider } from '../../../../vestrel';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { ALEX, fakeServer, fullUser, ME, SEED_TEAM, team, watchSignedInPage, wrapper, type Handler } from '../../../../hooks/users/workspace-fixture';
import Privat from './index';

const SAM = '5eed0000000000000000000c';
const openMenu = (el: HTMLElement) => fireEvent.pointerDown(el, { button: 0, ctrlKey: false });
const privat = (id: string, name: string) => ({ __typename: 'Privat', id, name, logo: null, lastMessage: null, updated: null, unread: 0, users: [{ __typename: 'User', id: ME }] });

describe('new private conversation dialog', () => {
  watchSignedInPage();

  async function show(handlers: Record<string, Handler> = {}) {
    const server = fakeServer({
      getUser: () => fullUser(ME, 'Dana'),
      getUsers: () => [fullUser(ME, 'Dana'), fullUser(ALEX, 'Alex'), fullUser(SAM, 'Sam')],
      getTeam: () => team(SEED_TEAM, 'Acme', null, [ME, ALEX, SAM]),
      getPrivats: () => [privat('p0', 'Old')],
      setPrivat: () => privat('p1', 'Alex Test'),
      ...handlers,
    });
    await server.client.query({ query: GET_PRIVATS });
    useDashboardStore.getState().setModal('privat');
    const Wrapper = wrapper(server);
    render(
      <Wrapper>
        <ThemeProvider>
          <Privat />
        </ThemeProvider>
      </Wrapper>,
    );
    return server;
  }
  const sends = (server: Awaited<ReturnType<typeof show>>) => server.calls.filter((c) => c.operation === 'SetPrivat').map((c) => c.variables);
  const send = () => screen.getByTestId('privat-send');
  const toEmail = () => fireEvent.click(screen.getByTestId('privat-mode-email'));
  const typeEmail = (value: string) => fireEvent.change(screen.getByTestId('privat-email'), { target: { value } });

  it('sends to the member picked last, closes, and lists the conversation; the picker leaves out oneself', async () => {
    const server = await show();
    expect(send()).toBeDisabled();
    expect(send()).toHaveTextContent('Send Message');
    openMenu(screen.getByTestId('privat-choose'));
    const options = await screen.findAllByTestId('user-option');
    expect(options.map((o) => o.textContent)).toEqual(['AAlex Test', 'SSam Test']);
    fireEvent.click(options[0]);
    // The menu stays open: a second pick replaces the first.
    fireEvent.click(screen.getAllByTestId('user-option')[1]);
    expect(screen.getByTestId('privat-member')).toHaveTextContent('Sam Test');
    expect(screen.getByTestId('privat-member')).not.toHaveTextContent('Alex');

    fireEvent.change(screen.getByTestId('privat-text'), { target: { value: 'Lunch?' } });
    fireEvent.click(send());
    await waitFor(() => expect(useDashboardStore.getState().modal).toBeUndefined());
    expect(sends(server)).toEqual([{ id: SAM, text: 'Lunch?' }]);
    const listed = server.client.readQuery<{ getPrivats: { id: string }[] }>({ query: GET_PRIVATS });
    expect(listed?.getPrivats.map((p) => p.id)).toEqual(['p1', 'p0']);
  });

  it('removing the chosen member disables sending again', async () => {
    await show();
    openMenu(screen.getByTestId('privat-choose'));
    fireEvent.click((await screen.findAllByTestId('user-option'))[0]);
    fireEvent.click(screen.getByTestId('privat-member-remove'));
    expect(screen.getByTestId('privat-choose')).toBeInTheDocument();
    expect(send()).toBeDisabled();
  });

  it.each([
    ['', true],
    ['   ', true],
    ['x', false],
  ])('an e-mail text %j leaves sending disabled: %s', async (value, disabled) => {
    await show();
    toEmail();
    expect(send()).toHaveTextContent('Send Invitation');
    typeEmail(value);
    if (disabled) expect(send()).toBeDisabled();
    else expect(send()).toBeEnabled();
  });

  it('an invalid address shows "Email invalid" and sends nothing; editing or changing mode clears it', async () => {
    const server = await show();
    toEmail();
    typeEmail('not an address');
    fireEvent.click(send());
    expect(await screen.findByTestId('privat-email-error')).toHaveTextContent('Email invalid');
    expect(sends(server)).toEqual([]);
    typeEmail('not an address!');
    expect(screen.queryByTestId('privat-email-error')).toBeNull();

    fireEvent.click(send());
    await screen.findByTestId('privat-email-error');
    fireEvent.click(screen.getByTestId('privat-mode-member'));
    toEmail();
    expect(screen.queryByTestId('privat-email-error')).toBeNull();
    expect(useDashboardStore.getState().modal?.type).toBe('privat');
  });

  it('sends a trimmed address with the message (which may be empty)', async () => {
    const server = await show();
    toEmail();
    typeEmail('  friend@example.com ');
    fireEvent.click(send());
    await waitFor(() => expect(useDashboardStore.getState().modal).toBeUndefined());
    expect(sends(server)).toEqual([{ email: 'friend@example.com', text: '' }]);
  });

  // The toast itself is the data layer's (the browser tests see it).
  it("after the server's refusal the dialog stays open with its input", async () => {
    const server = await show({ setPrivat: () => new Error('Your role in this team does not allow this') });
    toEmail();
    typeEmail('friend@example.com');
    fireEvent.change(screen.getByTestId('privat-text'), { target: { value: 'Hi' } });
    fireEvent.click(send());
    await waitFor(() => expect(sends(server)).toHaveLength(1));
    await waitFor(() => expect(send()).toBeEnabled());
    expect(useDashboardStore.getState().modal?.type).toBe('privat');
    expect(screen.getByTestId('privat-email')).toHaveValue('friend@example.com');
    expect(screen.getByTestId('privat-text')).toHaveValue('Hi');
    expect(send()).toBeEnabled();
  });
});
