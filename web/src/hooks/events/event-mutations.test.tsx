import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { SHOW_TOAST_EVENT } from '../../vestrel/service/dialog-context';
import { act, renderHook, waitFor } from '@testing-library/react';

const track = vi.hoisted(() => vi.fn());
vi.mock('../../utils/tracking/tracker', () => ({ track }));

import { useDashboardStore } from '../../components/stores/dashboard-state';
import type { DialogParams } from '../../vestrel';
import { registerDialogService } from '../../vestrel/service/global-service';
import { ALEX, fakeServer, ME, signIn, signOut, user, wrapper } from '../users/workspace-fixture';
import { event as serverEvent } from './event-fixture';
import { leaveLists, replyLists, replyOf } from './event-people';
import { useEventCreate } from './use-event-create';
import { useEventData } from './use-event-data';
import { useEventDelete } from './use-event-delete';
import { submittedLists, useEventForm, type EventForm } from './use-event-form';
import { useEventUpdate } from './use-event-update';

type Rec = Record<string, any>;
const SAM = '5eed0000000000000000000c';
const PRIYA = '5eed0000000000000000000d';
const ids = (...xs: string[]) => xs.map((id) => ({ id }));
const refs = (...xs: string[]) => xs.map((id) => ({ __typename: 'User', id }));

/** An event of Alex's that starts tomorrow. */
const event = (id: string, fields: Rec = {}) =>
  serverEvent(id, Date.now() + 86_400_000, 3_600_000, { author: { __typename: 'User', id: ALEX }, ...fields });
const people = () => [user(ME, 'Dana'), user(ALEX, 'Alex'), user(SAM, 'Sam'), user(PRIYA, 'Priya')];

let dialogs: DialogParams[];
beforeEach(() => {
  signIn();
  dialogs = [];
  registerDialogService({ openDialog: (p) => dialogs.push(p), showToast: () => {} });
  useDashboardStore.getState().setModal('event', {});
});
afterEach(() => {
  signOut();
  registerDialogService(null);
  vi.restoreAllMocks();
});

describe('answers', () => {
  const base = { usersInvited: ids(ME, SAM), usersAccepted: ids(PRIYA), usersRejected: ids(ALEX) };
  // [what, event, accept, lists after]
  it.each([
    ['accepting an invitation', base, true, { invited: [SAM], accepted: [PRIYA, ME], rejected: [ALEX] }],
    ['declining an invitation', base, false, { invited: [SAM], accepted: [PRIYA], rejected: [ALEX, ME] }],
    ['accepting twice keeps the user once', { ...base, usersInvited: ids(SAM), usersAccepted: ids(ME, PRIYA) }, true, { invited: [SAM], accepted: [PRIYA, ME], rejected: [ALEX] }],
    ['changing a decline into a yes', { ...base, usersInvited: [], usersRejected: ids(ME) }, true, { invited: [], accepted: [PRIYA, ME], rejected: [] }],
  ])('%s', (_what, e, accept, lists) => expect(replyLists(e, ME, accept)).toEqual(lists));

  it('leaving takes the user out of every list', () => {
    expect(leaveLists({ usersInvited: ids(SAM), usersAccepted: ids(ME, PRIYA), usersRejected: ids(ME) }, ME)).toEqual({ invited: [SAM], accepted: [PRIYA], rejected: [] });
  });

  it.each([
    [{ author: { id: ME } }, 'author'],
    [{ usersAccepted: ids(ME) }, 'accepted'],
    [{ usersInvited: ids(ME) }, 'invited'],
    [{ usersRejected: ids(ME) }, 'rejected'],
    [{ usersInvited: ids(SAM) }, null],
  ])('%j: the user is %s', (e, reply) => expect(replyOf(e, ME)).toBe(reply));

  // The dialog's lists: answers stay with members who are still guests; other guests are invited.
  it.each([
    ['accept', true, { invited: [SAM], accepted: [PRIYA, ME], rejected: [] }],
    ['decline', false, { invited: [SAM], accepted: [PRIYA], rejected: [ME] }],
  ])('saving the dialog with %s', (_what, accept, lists) => {
    const e = { usersAccepted: ids(PRIYA, ME), usersRejected: ids(ALEX) };
    // Alex was taken off the guests; Sam was added; the user is a guest.
    const guests = [user(ME, 'Dana'), user(PRIYA, 'Priya'), user(SAM, 'Sam'), 'guest@outside.test'] as never[];
    expect(submittedLists(e, guests, ME, accept)).toEqual(lists);
  });
});

describe('event mutations', () => {
  it('a new event shows in the cached lists at once and is replaced by the server copy', async () => {
    const server = fakeServer({ getEvents: () => [], getUsers: people, setEvent: (v) => event(String(v.id), { title: v.title, author: refs(ME)[0] }) });
    const { result } = renderHook(() => ({ data: useEventData(), create: useEventCreate() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.data.loading).toBe(false));
    const hold = server.hold('SetEvent');
    const start = new Date(Date.now() + 3_600_000).toISOString();
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.create.setEvent({
        id: 'new1', title: 'Planning', description: '', startDate: start, endDate: start, type: 'Event', recurring: '', invited: [ME, SAM],
      });
    });
    await waitFor(() => expect(result.current.data.events.map((e) => e.title)).toEqual(['Planning']));
    expect(result.current.data.events[0].author?.id).toBe(ME);
    hold.release();
    await act(() => done);
    expect(result.current.data.events.map((e) => e.id)).toEqual(['new1']);
    expect(track).toHaveBeenCalledWith('event_created', expect.objectContaining({ id: 'new1', title: 'Planning' }));
  });

  it('an answer shows at once and is rolled back when the server refuses it', async () => {
    const invited = event('e1', { usersInvited: refs(ME, SAM) });
    const server = fakeServer({ getEvents: () => [invited], getUsers: people, ediEvent: () => new Error('Wrong event') });
    const { result } = renderHook(() => ({ data: useEventData(), update: useEventUpdate() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.data.events).toHaveLength(1));
    const hold = server.hold('ediEvent');
    let done!: Promise<unknown>;
    act(() => {
      done = result.current.update.ediEvent({ id: 'e1', ...replyLists(invited, ME, true) });
    });
    await waitFor(() => expect(result.current.data.events[0].usersAccepted?.map((u) => u.firstname)).toEqual(['Dana']));
    hold.release();
    await act(async () => {
      await expect(done).rejects.toThrow('Wrong event');
    });
    expect(result.current.data.events[0].usersAccepted).toEqual([]);
    expect(result.current.data.events[0].usersInvited?.map((u) => u.id)).toEqual([ME, SAM]);
  });
});

describe('the dialog form', () => {
  const form = (fields: Partial<EventForm> = {}): EventForm => ({
    title: ' Planning ',
    date: new Date(2026, 2, 10),
    time: ['22:00', '01:00'],
    guests: [user(ME, 'Dana'), user(SAM, 'Sam'), 'guest@outside.test'] as never[],
    type: 'Meeting',
    recurring: 'Weekly',
    description: 'Notes',
    meeting: 'room1',
    ...fields,
  });
  /** What the form above is saved as, besides its people and its room. */
  const formDetails = {
    title: 'Planning',
    description: 'Notes',
    startDate: new Date(2026, 2, 10, 22).toISOString(),
    endDate: new Date(2026, 2, 11, 1).toISOString(),
    type: 'Meeting',
    recurring: 'Weekly',
  };

  it('creates a new event with a client id, its member guests invited and an overnight end', async () => {
    const server = fakeServer({ getUsers: people, setEvent: (v) => event(String(v.id), { title: v.title }) });
    const { result } = renderHook(() => useEventForm({}), { wrapper: wrapper(server) });
    let saved: boolean | undefined;
    await act(async () => {
      saved = await result.current.handleSubmit(true, form());
    });
    expect(saved).toBe(true);
    const [call] = server.calls.filter((c) => c.operation === 'SetEvent');
    expect(call.variables).toEqual({
      id: expect.stringMatching(/^[a-z0-9]{25}$/),
      ...formDetails,
      guests: ['guest@outside.test'],
      meeting: 'room1',
      invited: [ME, SAM],
    });
  });

  it("saves an existing event with the user's answer, and tells when the server refused", async () => {
    let refuse = false;
    const stored = event('e1', { usersInvited: refs(ME), usersAccepted: refs(SAM) });
    const server = fakeServer({
      getEvent: () => stored,
      getUsers: people,
      ediEvent: (v) => (refuse ? new Error('Only its author or a member who accepted can change an event') : { ...stored, title: v.title }),
    });
    const { result } = renderHook(() => useEventForm({ eventId: 'e1' }), { wrapper: wrapper(server) });
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'GetEvent')).toBe(true));
    await new Promise((r) => setTimeout(r, 10));
    await act(async () => {
      expect(await result.current.handleSubmit(true, form({ meeting: null }))).toBe(true);
    });
    const [call] = server.calls.filter((c) => c.operation === 'ediEvent');
    expect(call.variables).toMatchObject({ id: 'e1', invited: [], accepted: [SAM, ME], rejected: [], meeting: null, guests: ['guest@outside.test'] });

    refuse = true;
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await act(async () => {
      expect(await result.current.handleSubmit(false, form())).toBe(false);
    });
  });

  // [what, how the event's query goes]
  it.each([
    ['before its query answers', 'held'],
    ['after its query failed once', 'failed once'],
  ] as const)('a save made %s waits for the event and keeps the answer and the guests', async (_what, query) => {
    let asked = 0;
    const stored = event('e1', { usersInvited: refs(ME, SAM), usersAccepted: refs(PRIYA) });
    const server = fakeServer({
      getEvent: () => (query === 'failed once' && asked++ === 0 ? new Error('The server is busy') : stored),
      getUsers: people,
      ediEvent: (v) => event('e1', { title: v.title }),
      setEvent: (v) => event(String(v.id), { title: v.title }),
    });
    const held = query === 'held' ? server.hold('GetEvent') : undefined;
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { result } = renderHook(() => useEventForm({ eventId: 'e1' }), { wrapper: wrapper(server) });
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'GetEvent')).toBe(true));
    // The form knows only the guest the user added (and an outside address) while the event is on its way.
    let saving!: Promise<boolean>;
    act(() => {
      saving = result.current.handleSubmit(false, form({ meeting: null, guests: [user(ALEX, 'Alex'), 'guest@outside.test'] as never[] }));
    });
    held?.release();
    await act(async () => {
      expect(await saving).toBe(true);
    });
    expect(server.calls.filter((c) => c.operation === 'SetEvent')).toEqual([]);
    const [call] = server.calls.filter((c) => c.operation === 'ediEvent');
    // Declined, the others keep their places, and Alex is invited.
    expect(call.variables).toEqual({ id: 'e1', ...formDetails, meeting: null, guests: ['guest@outside.test'], invited: [SAM, ALEX], accepted: [PRIYA], rejected: [ME] });
  });

  it('a save whose event cannot be loaded sends nothing, says so and is not reported as saved', async () => {
    const toasts: unknown[] = [];
    const onToast = (e: Event) => toasts.push((e as CustomEvent).detail);
    window.addEventListener(SHOW_TOAST_EVENT, onToast);
    onTestFinished(() => window.removeEventListener(SHOW_TOAST_EVENT, onToast));
    const server = fakeServer({ getEvent: () => new Error('The server is busy'), getUsers: people, ediEvent: (v) => event('e1', { title: v.title }) });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { result } = renderHook(() => useEventForm({ eventId: 'e1' }), { wrapper: wrapper(server) });
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'GetEvent')).toBe(true));
    await act(async () => {
      expect(await result.current.handleSubmit(true, form({ meeting: null }))).toBe(false);
    });
    expect(server.calls.filter((c) => c.operation === 'ediEvent')).toEqual([]);
    expect(JSON.stringify(toasts)).toContain('The event could not be loaded, so nothing was saved.');
  });

  it('a save whose event cannot be loaded, with no people in the form, goes to that event with its details only', async () => {
    const server = fakeServer({ getEvent: () => new Error('The server is busy'), getUsers: people, ediEvent: (v) => event('e1', { title: v.title }) });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { result } = renderHook(() => useEventForm({ eventId: 'e1' }), { wrapper: wrapper(server) });
    await waitFor(() => expect(server.calls.some((c) => c.operation === 'GetEvent')).toBe(true));
    await act(async () => {
      expect(await result.current.handleSubmit(true, form({ meeting: null, guests: [] }))).toBe(true);
    });
    expect(server.calls.filter((c) => c.operation === 'SetEvent')).toEqual([]);
    const [call] = server.calls.filter((c) => c.operation === 'ediEvent');
    expect(call.variables).toEqual({ id: 'e1', ...formDetails, meeting: null });
  });
});

describe('deleting', () => {
  it.each([
    ['the author deletes the event for everyone', ME, 'DelEvent', { id: 'e1' }],
    ['anyone else leaves it', ALEX, 'ediEvent', { id: 'e1', invited: [SAM], accepted: [], rejected: [] }],
  ])('%s', async (_what, author, operation, variables) => {
    const stored = event('e1', { author: refs(author)[0], usersInvited: refs(SAM), usersAccepted: refs(ME) });
    const server = fakeServer({ getEvents: () => [stored], getUsers: people, delEvent: () => ({ __typename: 'Event', id: 'e1' }), ediEvent: () => ({ ...stored, usersAccepted: [] }) });
    const { result } = renderHook(() => ({ data: useEventData(), del: useEventDelete() }), { wrapper: wrapper(server) });
    await waitFor(() => expect(result.current.data.events).toHaveLength(1));
    act(() => result.current.del.handleDelete(result.current.data.events[0]));
    expect(dialogs).toHaveLength(1);
    expect(dialogs[0].body).toBe('Are you sure you want to delete this event? It will be moved to Recently Deleted and permanently deleted after 30 days.');
    expect(server.calls.some((c) => c.operation === operation)).toBe(false);
    act(() => dialogs[0].primaryButton.onClick?.({ primaryValue: '', secondaryValue: '' }));
    await waitFor(() => expect(server.calls.filter((c) => c.operation === operation).map((c) => c.variables)).toEqual([variables]));
    await waitFor(() => expect(useDashboardStore.getState().modal).toBeUndefined());
    if (operation === 'DelEvent') expect(track).toHaveBeenCalledWith('event_deleted', { eventId: 'e1' });
    if (operation === 'DelEvent') await waitFor(() => expect(result.current.data.events).toEqual([]));
  });
});
