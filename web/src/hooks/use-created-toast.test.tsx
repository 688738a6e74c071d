import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SHOW_TOAST_EVENT, type ToastParams } from '../vestrel/service/dialog-context';
import { useSpaceData } from './spaces/use-space-data';
import { useCreatedToast, type CreatedKind } from './use-created-toast';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, space, user, wrapper } from './users/workspace-fixture';

const HERE = '5eed00000000000000000030';
const THERE = '5eed00000000000000000031';

let toasts: ToastParams[] = [];
const onToast = (e: Event) => toasts.push((e as CustomEvent<ToastParams>).detail);

beforeEach(() => {
  signIn();
  toasts = [];
  window.addEventListener(SHOW_TOAST_EVENT, onToast);
});
afterEach(() => {
  signOut();
  window.removeEventListener(SHOW_TOAST_EVENT, onToast);
});

async function setup() {
  const server = fakeServer({
    getUser: () => fullUser(ME, 'Dana'),
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getProjects: () => [space(HERE, 'Here', [ME]), space(THERE, 'Marketing', [ME, ALEX])],
  });
  const { result } = renderHook(() => ({ show: useCreatedToast(), data: useSpaceData() }), { wrapper: wrapper(server, `/${HERE}/tasks`) });
  await waitFor(() => expect(result.current.data.spaces).toHaveLength(2));
  return (args: Parameters<ReturnType<typeof useCreatedToast>>[0]) => {
    act(() => result.current.show(args));
    return toasts.at(-1)!;
  };
}

describe('useCreatedToast', () => {
  it.each([
    ['task', 'Task Created'],
    ['doc', 'New Doc Created'],
    ['file', 'New File Uploaded'],
    ['meeting', 'Meeting Scheduled'],
    ['event', 'Event Created'],
  ] as const)('a %s reads "%s" with an Open action', async (kind: CreatedKind, title) => {
    const show = await setup();
    const open = vi.fn();
    const toast = show({ kind, name: 'Plan', open });
    expect(toast).toMatchObject({ variant: 'success', title, description: 'Plan', action: { text: 'Open' } });
    toast.action!.onClick();
    expect(open).toHaveBeenCalledOnce();
  });

  it.each([
    ['made in another space: name and that space', { name: '  Launch  ', projectId: THERE }, 'Launch · Marketing'],
    ['made in the route space: the name only', { name: 'Launch', projectId: HERE }, 'Launch'],
    ['another space without a name: the space only', { name: ' ', projectId: THERE }, 'Marketing'],
    ['an unknown space: the name only', { name: 'Launch', projectId: '5eed000000000000000000ff' }, 'Launch'],
    ['neither: no description', {}, undefined],
  ])('%s', async (_label, args, description) => {
    const show = await setup();
    expect(show({ kind: 'task', open: () => {}, ...args }).description).toBe(description);
  });
});
