import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { event as serverEvent } from '../../../../hooks/events/event-fixture';
import { ALEX, fakeServer, fullUser, ME, signIn, signOut, user, wrapper } from '../../../../hooks/users/workspace-fixture';
import type { DialogParams } from '../../../../vestrel';
import { DialogContext } from '../../../../vestrel/service/dialog-context';
import { registerDialogService } from '../../../../vestrel/service/global-service';
import { dialogActions, dialogMode, eventTiming, formChanged, initialForm, knownForm, type DialogMode } from './event-dialog';
import { Event } from './index';

const dana = { id: ME, firstname: 'Dana' };
const at = (day: number, hour: number, minute = 0) => new Date(2026, 2, day, hour, minute);

describe('opening', () => {
  const now = at(10, 10, 50);
  it('proposes the next quarter hour today, the user as guest, for nothing given', () => {
    expect(initialForm(undefined, dana as never, now)).toMatchObject({ date: now, time: ['11:00', '11:15'], guests: [dana], type: 'Event', recurring: '', meeting: null });
  });

  it('takes a day and a type when given', () => {
    const form = initialForm({ date: at(20, 0).toISOString(), type: 'Meeting' }, dana as never, now);
    expect(form.date).toEqual(at(20, 0));
    expect(form.type).toBe('Meeting');
  });

  it("opens an occurrence on its series' first day and times, with no guests until the event is known", () => {
    const occurrence = {
      id: 'e1', title: 'Daily', recurring: 'Daily', startDate: at(14, 9).toISOString(), endDate: at(14, 9, 30).toISOString(),
      baseStartDate: at(10, 8).toISOString(), baseEndDate: at(10, 8, 45).toISOString(), day: 4, meet: { id: 'room' },
    };
    expect(initialForm(occurrence, dana as never, now)).toMatchObject({ date: at(10, 8), time: ['08:00', '08:45'], guests: [], recurring: 'Daily', meeting: 'room' });
  });

  it('keeps a guest added while the event was on its way, beside the members the event brings', () => {
    const input = { id: 'e1', title: 'Review', startDate: at(14, 9).toISOString(), endDate: at(14, 10).toISOString() };
    const added = { ...initialForm(input, dana as never, now), guests: [user(ALEX, 'Alex'), 'guest@outside.test'] } as ReturnType<typeof initialForm>;
    const known = knownForm(added, input, { id: 'e1', usersAccepted: [dana], usersInvited: [], usersRejected: [] } as never);
    expect(known.guests.map((g) => (typeof g === 'string' ? g : g.id))).toEqual([ME, ALEX, 'guest@outside.test']);
  });

  it.each([
    ['starts today', [at(10, 7), at(10, 8)], { today: true, past: false }],
    ['ended yesterday', [at(9, 7), at(9, 8)], { today: false, past: true }],
    ['is tomorrow', [at(11, 7), at(11, 8)], { today: false, past: false }],
  ])('an event that %s', (_what, [start, end], timing) => {
    expect(eventTiming({ startDate: start.toISOString(), endDate: end.toISOString() }, now)).toEqual(timing);
  });
});

describe('changes', () => {
  const saved = initialForm({ id: 'e1', title: 'Plan', startDate: at(10, 9).toISOString(), endDate: at(10, 10).toISOString() }, undefined);
  const withGuests = { ...saved, guests: [user(ALEX, 'Alex'), 'guest@outside.test'] } as typeof saved;
  it.each([
    ['nothing', {}, false],
    ['another time of the same day', { date: at(10, 18) }, false],
    ['the same guests in another order', { guests: ['guest@outside.test', user(ALEX, 'Alex')] }, false],
    ['the title', { title: 'Plan B' }, true],
    ['the day', { date: at(11, 9) }, true],
    ['the end time', { time: ['09:00', '10:30'] }, true],
    ['the repeat', { recurring: 'Weekly' }, true],
    ['the room', { meeting: 'room' }, true],
    ['a guest less', { guests: [user(ALEX, 'Alex')] }, true],
  ] as const)('%s', (_what, fields, changed) => expect(formChanged({ ...withGuests, ...fields } as typeof saved, withGuests)).toBe(changed));
});

describe('actions', () => {
  const base = { id: 'e1', author: { id: ALEX }, usersInvited: [], usersAccepted: [], usersRejected: [] };
  // [event, mode, secondary, destructive, primary]
  it.each([
    [undefined, 'new', null, false, 'events.create-event'],
    [{ ...base, author: { id: ME } }, 'author', 'events.delete-event', true, 'events.save-changes'],
    [{ ...base, usersAccepted: [{ id: ME }] }, 'member', 'events.leave-event', false, 'events.save-changes'],
    [{ ...base, usersInvited: [{ id: ME }] }, 'invited', 'events.decline', false, 'events.accept'],
    [{ ...base, usersRejected: [{ id: ME }] }, 'declined', 'general.delete', true, 'events.rejoin'],
  ] as const)('%j is %s', (event, mode, secondary, destructive, primary) => {
    expect(dialogMode(event as never, ME)).toBe(mode);
    expect(dialogActions(mode as DialogMode, 'Event')).toEqual({ secondary, destructive, primary });
  });
  it('a new meeting is created as a meeting', () => expect(dialogActions('new', 'Meeting').primary).toBe('events.create-meeting'));
});

describe('the dialog', () => {
  let dialogs: DialogParams[];
  beforeEach(() => {
    signIn();
    dialogs = [];
    registerDialogService({ openDialog: (p) => dialogs.push(p), showToast: () => {} });
  });
  afterEach(() => {
    signOut();
    registerDialogService(null);
    vi.restoreAllMocks();
  });

  function open(stored: Record<string, unknown>) {
    const server = fakeServer({
      getEvent: () => stored,
      getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
      getUser: () => fullUser(ME, 'Dana'),
      getProjects: () => [],
      ediEvent: (v) => ({ ...stored, title: v.title }),
    });
    const service = { openDialog: (p: DialogParams) => dialogs.push(p), showToast: () => {} };
    render(
      <DialogContext.Provider value={service}>
        <Event file={{ id: 'e1' }} />
      </DialogContext.Provider>,
      { wrapper: wrapper(server) },
    );
    return server;
  }
  const tomorrow = Date.now() + 86_400_000;

  it('lets an invited member answer, the details locked', async () => {
    open(serverEvent('e1', tomorrow, 3_600_000, { title: 'Review', author: { __typename: 'User', id: ALEX }, usersInvited: [{ __typename: 'User', id: ME }] }));
    await waitFor(() => expect(screen.getByTestId('event-submit')).toHaveTextContent('Accept'));
    expect(screen.getByTestId('event-secondary')).toHaveTextContent('Decline');
    expect(screen.getByTestId('event-title')).toBeDisabled();
    expect(screen.getByTestId('event-title')).toHaveValue('Review');
    expect(screen.getByTestId('event-submit')).toBeEnabled();
  });

  it("keeps the author's Save changes off until something changes, and asks before losing changes", async () => {
    const server = open(serverEvent('e1', tomorrow, 3_600_000, { title: 'Review', meet: { __typename: 'Meetingroom', id: 'room1' }, type: 'Meeting' }));
    await waitFor(() => expect(screen.getByTestId('event-submit')).toHaveTextContent('Save changes'));
    // An existing meeting shows its link and makes no room.
    expect(screen.getByTestId('event-meeting-address')).toHaveTextContent('/meetingroom/room1');
    expect(server.calls.some((c) => c.operation === 'InitiateMeetingroom')).toBe(false);
    expect(screen.getByTestId('event-submit')).toBeDisabled();
    fireEvent.change(screen.getByTestId('event-title'), { target: { value: 'Review 2' } });
    expect(screen.getByTestId('event-submit')).toBeEnabled();
    fireEvent.click(screen.getByTestId('event-cancel'));
    expect(dialogs.map((d) => d.body)).toEqual(['You have unsaved changes. Would you like to save them before closing?']);
  });
});
