import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeServer, fullUser, ME, watchSignedInPage, wrapper, type FakeServer } from '../../../../../hooks/users/workspace-fixture';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import i18n from '../../../../../utils/i18n';
import Notifications from '.';
import { NOTIFICATION_CATEGORIES, categoryState, kindKey, usableColumn } from './kinds';

const page = watchSignedInPage();

class FakeNotification {
  static permission: NotificationPermission = 'granted';
  static requestPermission = vi.fn(async () => FakeNotification.permission);
  constructor(public title: string) {}
}

beforeEach(() => {
  FakeNotification.permission = 'granted';
  vi.stubGlobal('Notification', FakeNotification);
});
afterEach(() => vi.unstubAllGlobals());

function server(settings: { name: string; active: boolean }[] = [], extra: Record<string, unknown> = {}): FakeServer {
  let n = 0;
  return fakeServer({
    getUser: () => fullUser(ME, 'Dana', { settings: settings.map((s, i) => ({ __typename: 'Setting', id: `s${i}`, ...s })), ...extra }),
    // Like the server: an id it never gave out is refused.
    setSetting: (v) => (String(v.id ?? '').startsWith('temp-')
      ? new Error('Wrong setting')
      : { __typename: 'Setting', id: (v.id as string) ?? `new${n++}`, name: v.name, active: v.active }),
  });
}

const box = (id: string) => screen.getByTestId(id).querySelector('input') as HTMLInputElement;
const sets = (s: FakeServer) => s.calls.filter((c) => c.operation === 'SetSetting').map((c) => c.variables);

describe('notification kinds', () => {
  it('47 kinds in 9 categories, each with a name and a description in English', () => {
    const kinds = NOTIFICATION_CATEGORIES.flatMap((c) => c.kinds);
    expect([NOTIFICATION_CATEGORIES.length, kinds.length, new Set(kinds).size]).toEqual([9, 47, 47]);
    const t = i18n.getFixedT('en');
    for (const k of kinds) for (const key of [kindKey(k), `${kindKey(k)}_desc`]) expect(i18n.exists(key, { lng: 'en' }), key).toBe(true);
    expect(t(kindKey('reminder-chat-unread'))).toBe('Unread Chat Messages');
  });

  it.each([
    [[true, true, true], { checked: true, indeterminate: false }],
    [[true, false, true, false, true], { checked: false, indeterminate: true }],
    [[false, false], { checked: false, indeterminate: false }],
  ])('category box of %j', (states, want) => expect(categoryState(states)).toEqual(want));

  it('e-mail carries reminders only', () => {
    const on = { desktop: true, email: true, mobile: false };
    expect(['tasks', 'reminders'].map((c) => usableColumn('email', c, on))).toEqual([false, true]);
    expect(usableColumn('mobile', 'reminders', on)).toBe(false);
  });
});

describe('notifications tab', () => {
  it('a second quick toggle of a never-saved switch waits for the first answer\'s id and keeps its state', async () => {
    const s = server();
    render(<Notifications />, { wrapper: wrapper(s, '/overview/profile/notifications') });
    const email = () => screen.getByTestId('channel-switch-email');
    await waitFor(() => expect(email().getAttribute('aria-checked')).toBe('true'));
    const held = s.hold('SetSetting');
    fireEvent.click(email());
    await waitFor(() => expect(email().getAttribute('aria-checked')).toBe('false'));
    fireEvent.click(email());
    await waitFor(() => expect(sets(s)).toHaveLength(1));
    expect(sets(s)[0]).toEqual({ name: 'email', active: false });
    held.release();
    await waitFor(() => expect(sets(s)).toHaveLength(2));
    expect(sets(s)[1]).toEqual({ id: 'new0', name: 'email', active: true });
    await waitFor(() => expect(email().getAttribute('aria-checked')).toBe('true'));
    expect(page.toasts.filter((t) => t.title === 'Error' || /Wrong setting/.test(String(t.description)))).toEqual([]);
  });

  it('with nothing stored every usable kind is ticked; e-mail boxes outside Reminders are off and disabled', async () => {
    render(<Notifications />, { wrapper: wrapper(server(), '/overview/profile/notifications') });
    await waitFor(() => expect(box('category-tasks-desktop').checked).toBe(true));
    expect(box('category-tasks-email')).toMatchObject({ checked: false, disabled: true });
    expect(box('category-reminders-email')).toMatchObject({ checked: true, disabled: false });
    // No phone registered: the mobile column cannot be used, and the card offers the phone dialog.
    expect(box('category-tasks-mobile').disabled).toBe(true);
    const mobile = screen.getAllByTestId('channel-card').find((c) => c.dataset.channel === 'mobile')!;
    expect(mobile.textContent).toContain('Download mobile app');
    fireEvent.click(screen.getByTestId('channel-enable-mobile'));
    expect(useDashboardStore.getState().modal?.type).toBe('phone');
  });

  it('a category box on desktop sends one change per kind and one toast', async () => {
    const s = server([{ name: 'desktop_task-create', active: false }]);
    render(<Notifications />, { wrapper: wrapper(s, '/overview/profile/notifications') });
    await waitFor(() => expect(box('category-tasks-desktop').indeterminate).toBe(true));
    fireEvent.click(box('category-tasks-desktop'));
    await waitFor(() => expect(sets(s)).toHaveLength(14));
    expect(sets(s)[0]).toEqual({ id: 's0', name: 'desktop_task-create', active: true });
    expect(sets(s).every((v) => v.active === true && String(v.name).startsWith('desktop_task-'))).toBe(true);
    expect(page.toasts.map((t) => [t.title, t.description])).toEqual([['Settings Updated', 'Desktop notifications for Tasks have been enabled']]);
    await waitFor(() => expect(box('category-tasks-desktop')).toMatchObject({ checked: true, indeterminate: false }));
  });

  it('3 of the 5 file kinds on mobile half-tick the category; one kind changes alone', async () => {
    const off = ['file-edit-project', 'file-edit-edit'].map((k) => ({ name: `mobile_${k}`, active: false }));
    const s = server(off, { deviceId: 'phone-1' });
    render(<Notifications />, { wrapper: wrapper(s, '/overview/profile/notifications') });
    await waitFor(() => expect(box('category-files-mobile').indeterminate).toBe(true));
    fireEvent.click(screen.getByText('Files & Attachments'));
    fireEvent.click(box('kind-file-edit-edit-mobile'));
    await waitFor(() => expect(sets(s)).toEqual([{ id: 's1', name: 'mobile_file-edit-edit', active: true }]));
    await waitFor(() => expect(box('kind-file-edit-edit-mobile').checked).toBe(true));
  });

  it('desktop not yet allowed: "Enable" asks the browser and turns the channel on when granted', async () => {
    FakeNotification.permission = 'default';
    FakeNotification.requestPermission.mockImplementationOnce(async () => 'granted');
    const s = server();
    render(<Notifications />, { wrapper: wrapper(s, '/overview/profile/notifications') });
    expect(await screen.findByText('Click Enable to allow notifications')).toBeTruthy();
    fireEvent.click(screen.getByTestId('channel-enable-desktop'));
    await waitFor(() => expect(sets(s)).toEqual([{ name: 'desktop', active: true }]));
    expect(page.toasts.map((t) => t.title)).toContain('Notifications Enabled');
  });
});
