import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { fakeServer, fullUser, ME, watchSignedInPage, wrapper, type FakeServer } from '../../../../../hooks/users/workspace-fixture';
import { ThemeProvider } from '../../../../../vestrel';
import Preferences from '.';
import { passwordProblem } from './PasswordChangeDialog';

watchSignedInPage();

function server(extra: Record<string, unknown> = {}): FakeServer {
  let me = fullUser(ME, 'Dana', extra);
  return fakeServer({
    getUser: () => me,
    ediUser: (v) => {
      if (v.password && v.currentPassword !== 'old-pass') return new Error('Wrong password');
      const { password: _p, currentPassword: _c, ...rest } = v;
      me = { ...me, ...rest };
      return me;
    },
    setSetting: (v) => ({ __typename: 'Setting', id: 's1', name: v.name, active: v.active }),
  });
}

const edits = (s: FakeServer) => s.calls.filter((c) => c.operation === 'EdiUser').map((c) => c.variables);
const draw = (s: FakeServer) => {
  const Wrapper = wrapper(s, '/overview/profile');
  return render(
    <Wrapper>
      <ThemeProvider>
        <Preferences />
      </ThemeProvider>
    </Wrapper>,
  );
};
const wait = (ms: number) => act(() => new Promise((r) => setTimeout(r, ms)));

describe('preferences page', () => {
  it('typing quickly saves once, 600 ms after the last key, with one "Changes saved"', async () => {
    const s = server();
    draw(s);
    const first = (await screen.findByTestId('preferences-firstname')) as HTMLInputElement;
    await waitFor(() => expect(first.value).toBe('Dana'));
    for (const value of ['Danax', 'Danaxy', 'Danaxyz']) fireEvent.change(first, { target: { value } });
    await wait(300);
    expect(edits(s)).toEqual([]);
    await waitFor(() => expect(edits(s)).toHaveLength(1));
    expect(edits(s)[0]).toMatchObject({ id: ME, firstname: 'Danaxyz', lastname: 'Test', email: 'dana@example.test', theme: 'default' });
    await wait(700);
    expect(edits(s)).toHaveLength(1);
    expect(screen.getAllByText('Changes saved')).toHaveLength(1);
  });

  it('the e-mail cannot be edited and the token never shows its characters', async () => {
    document.cookie = 'ws-access-token=secret-token-123; path=/';
    draw(server());
    const email = (await screen.findByTestId('preferences-email')) as HTMLInputElement;
    expect(email.readOnly).toBe(true);
    const token = screen.getByTestId('preferences-token') as HTMLInputElement;
    expect(token.value).toBe('•'.repeat('secret-token-123'.length));
    document.cookie = 'ws-access-token=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/';
  });

  it('choosing a sidebar theme saves it at once', async () => {
    const s = server();
    draw(s);
    await waitFor(() => expect((screen.getByTestId('preferences-firstname') as HTMLInputElement).value).toBe('Dana'));
    fireEvent.click(screen.getAllByTestId('preferences-theme').find((b) => b.dataset.themeId === 'emerald')!);
    await waitFor(() => expect(edits(s)).toEqual([expect.objectContaining({ theme: 'emerald' })]));
    expect(screen.getAllByTestId('preferences-theme').find((b) => b.getAttribute('aria-pressed') === 'true')!.dataset.themeId).toBe('emerald');
  });

  it.each([
    ['', 'a', 'a', 'current'],
    ['old', '', '', 'required'],
    ['old', 'abc', 'abd', 'mismatch'],
    ['old', 'abc', 'abc', null],
  ])('password form (%s, %s, %s): %s', (current, next, confirm, problem) => {
    expect(passwordProblem(current, next, confirm)).toBe(problem);
  });

  it('mismatched passwords send nothing; a refused change keeps the dialog with the error; the right one closes it', async () => {
    const s = server();
    draw(s);
    await waitFor(() => expect((screen.getByTestId('preferences-firstname') as HTMLInputElement).value).toBe('Dana'));
    fireEvent.click(screen.getByTestId('preferences-change-password'));
    const fill = (current: string, next: string, confirm: string) => {
      fireEvent.change(screen.getByTestId('password-current'), { target: { value: current } });
      fireEvent.change(screen.getByTestId('password-new'), { target: { value: next } });
      fireEvent.change(screen.getByTestId('password-confirm'), { target: { value: confirm } });
      fireEvent.click(screen.getByTestId('password-submit'));
    };
    fill('old-pass', 'new-pass', 'new-past');
    expect((await screen.findByTestId('password-error')).textContent).toBe('Passwords do not match');
    expect(edits(s)).toEqual([]);
    fill('bad', 'new-pass', 'new-pass');
    await waitFor(() => expect(screen.getByTestId('password-error').textContent).toMatch(/current password/));
    fill('old-pass', 'new-pass', 'new-pass');
    await waitFor(() => expect(screen.queryByTestId('password-form')).toBeNull());
    expect(edits(s).map((v) => [v.currentPassword, v.password])).toEqual([['bad', 'new-pass'], ['old-pass', 'new-pass']]);
  });

  it('dark mode switches the page theme before the answer and remembers it when the answer comes', async () => {
    const s = server();
    const held = s.hold('SetSetting');
    document.documentElement.setAttribute('data-theme', 'light');
    draw(s);
    const toggle = await screen.findByTestId('preferences-darkmode');
    await waitFor(() => expect(toggle.getAttribute('aria-checked')).toBe('false'));
    fireEvent.click(toggle);
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    expect(s.calls.find((c) => c.operation === 'SetSetting')?.variables).toEqual({ name: 'darkmode', active: true });
    held.release();
    await waitFor(() => expect(localStorage.getItem('darkmode')).toBe('true'));
    await waitFor(() => expect(toggle.getAttribute('aria-checked')).toBe('true'));
  });
});
