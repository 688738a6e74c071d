import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, screen, waitFor } from '@testing-library/react';

const sounds = vi.hoisted(() => ({ played: [] as string[] }));
vi.mock('../../../../../js/sounds', () => ({ sound: (name: string) => sounds.played.push(name), stop: () => undefined }));

import type { Videocall } from '../../../../../js/types';
import { ALEX, fakeServer, ME, SEED_TEAM, signIn, signOut, team, user } from '../../../../../hooks/users/workspace-fixture';
import { saveExternalInvitationId } from '../../../../../utils/helpers/save-external-invitation';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { renderPage, videocall } from '../hooks/meeting-fixture';
import { InvitationNotifications } from './InvitationNotifications';
import MeetingRoom, { INVITED_SHOWN } from './MeetingRoom';
import { ROOM_RETRIES, ROOM_RETRY_MS } from './use-room-page';

type Rec = Record<string, any>;

const ROOM = 'r1';
const initial = useMeetingStore.getState();

beforeEach(() => {
  signIn();
  sounds.played.length = 0;
  // jsdom has no peer connections; a web engine that can carry calls has.
  vi.stubGlobal('RTCPeerConnection', class {});
  useMeetingStore.setState(initial, true);
  // The join's session is not under test here: it goes live at once.
  useMeetingStore.setState({
    initializeMeeting: vi.fn(async (call: Videocall) => void useMeetingStore.setState({ videocall: call, status: 'live' })),
    initializeDevices: vi.fn(async () => undefined),
  });
});
afterEach(() => {
  signOut();
  localStorage.clear();
  useMeetingStore.setState(initial, true);
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const invitation = (id: string, name: string, state = 'pending', createdAt = new Date().toISOString()) => ({ __typename: 'Invited', id, name, state, createdAt });

/** The room of team `SEED_TEAM`, whose call has `inCall` in it; the signed-in user belongs to `myTeams`. */
function roomServer({ inCall = [] as string[], myTeams = [SEED_TEAM], room = true as boolean | (() => boolean), handlers = {} as Rec } = {}) {
  const updates: Rec[] = [];
  const server = fakeServer({
    getMeetingroom: () => {
      const exists = typeof room === 'function' ? room() : room;
      if (!exists) return null;
      return {
        __typename: 'Meetingroom', id: ROOM, team: { __typename: 'Team', id: SEED_TEAM },
        videocall: inCall.length
          ? { __typename: 'Videocall', id: 'v1', ambientAnswers: true, generateReport: false, shouldRecord: false, recordingStartedAt: null, users: inCall.map((id) => ({ __typename: 'User', id })) }
          : null,
      };
    },
    getTeams: () => myTeams.map((id) => team(id, id, null, [ME])),
    getTeamData: () => ({ __typename: 'Team', id: SEED_TEAM, logo: null, name: 'Tessarune Demo' }),
    getEvent: () => null,
    getUsers: () => [user(ME, 'Dana'), user(ALEX, 'Alex')],
    getUser: () => null,
    getVideocalls: () => [],
    subVideocall: () => null,
    getInvited: () => [],
    joinVideocall: (v: Rec) => videocall('v1', { meetingroom: ROOM, privat: null, users: [...inCall, ...(v.invitation ? [] : [ME])] }),
    updateVideocall: (v: Rec) => (updates.push(v), videocall('v1', { meetingroom: ROOM, privat: null })),
    ...handlers,
  });
  return { server, updates };
}

const joinButton = () => screen.findByRole('button', { name: 'Join meeting' });
const row = (name: string) => screen.getByRole('checkbox', { name: new RegExp(name) });

describe('joining from the lobby', () => {
  it('the first member into an empty call applies the settings chosen and starts the recording', async () => {
    const { server, updates } = roomServer();
    renderPage(<MeetingRoom />, server);
    const join = await joinButton();
    fireEvent.click(row('Record meeting'));
    fireEvent.click(row('Ambient answers'));
    expect(useMeetingStore.getState()).toMatchObject({ joinWithRecording: true, sessionMeetingAssistantEnabled: true });
    fireEvent.click(join);
    await waitFor(() =>
      expect(updates).toEqual([{ videocall: 'v1', shouldRecord: true, generateReport: false, ambientAnswers: true, attendee: 'a-v1', joinToken: 't-v1' }]),
    );
    await waitFor(() => expect(useMeetingStore.getState().hasStartedRecording).toBe(true));
    expect(server.calls.find((c) => c.operation === 'JoinVideocall')!.variables).toEqual({ meetingroom: ROOM, externalUserName: '' });
  });

  it('a member who joins a call in progress changes nothing, even when the settings shown differ', async () => {
    const { server, updates } = roomServer({ inCall: [ALEX] });
    renderPage(<MeetingRoom />, server);
    await waitFor(() => expect(screen.getByText("Settings can't be changed while the meeting is in progress")).toBeInTheDocument());
    // The call's own settings are shown, and cannot be changed here.
    await waitFor(() => expect(useMeetingStore.getState().sessionMeetingAssistantEnabled).toBe(true));
    fireEvent.click(row('Generate report'));
    expect(useMeetingStore.getState().joinWithReport).toBe(false);
    useMeetingStore.setState({ joinWithRecording: true });
    fireEvent.click(await joinButton());
    await waitFor(() => expect(useMeetingStore.getState().status).toBe('live'));
    expect(updates).toEqual([]);
    expect(useMeetingStore.getState().hasStartedRecording).toBe(false);
  });

  it('a signed-in user of another team sees the guest form and read-only settings', async () => {
    const { server } = roomServer({ myTeams: ['other-team'] });
    renderPage(<MeetingRoom />, server);
    expect(await screen.findByText('Only the host can change these settings')).toBeInTheDocument();
    expect(screen.getByLabelText('Your name')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Join meeting' })).toBeNull();
    fireEvent.click(row('Record meeting'));
    expect(useMeetingStore.getState().joinWithRecording).toBe(false);
    // No AI control for guests.
    expect(screen.queryByRole('button', { name: 'AI features' })).toBeNull();
  });

  it('a signed-in user of another team joins with the typed name, never through the waiting room', async () => {
    // An invitation kept from an earlier visit while signed out leads nowhere once signed in.
    saveExternalInvitationId(ROOM, 'i-old');
    const { server } = roomServer({ myTeams: ['other-team'], inCall: [ALEX] });
    renderPage(<MeetingRoom />, server);
    const name = await screen.findByLabelText('Your name');
    expect(screen.queryByText('Access requested')).toBeNull();
    const go = screen.getByRole('button', { name: 'Request access' });
    expect(go).toBeDisabled();
    fireEvent.change(name, { target: { value: ' Noor H ' } });
    fireEvent.click(go);
    await waitFor(() => expect(useMeetingStore.getState().status).toBe('live'));
    expect(server.calls.filter((c) => c.operation === 'JoinVideocall').map((c) => c.variables)).toEqual([{ meetingroom: ROOM, externalUserName: 'Noor H' }]);
    expect(server.calls.some((c) => c.operation === 'SetInvited' || c.operation === 'GetInvited')).toBe(false);
  });

  it('retries a room not found yet, a moment after it was made, before taking a member for a guest', async () => {
    let asked = 0;
    const { server } = roomServer({ room: () => ++asked > 2 });
    renderPage(<MeetingRoom />, server);
    expect(await joinButton()).toBeEnabled();
    expect(screen.queryByLabelText('Your name')).toBeNull();
    expect(asked).toBe(3);
  });

  it('takes the user for a guest once a room is still not found after the retries', async () => {
    const { server } = roomServer({ room: false });
    renderPage(<MeetingRoom />, server);
    // The retries take ROOM_RETRIES × ROOM_RETRY_MS; a loaded machine adds its own delay to each.
    expect(await screen.findByLabelText('Your name', undefined, { timeout: Math.max(30_000, ROOM_RETRY_MS * (ROOM_RETRIES + 4)) })).toBeInTheDocument();
    expect(server.calls.filter((c) => c.operation === 'GetMeetingroom').length).toBe(ROOM_RETRIES + 1);
  }, 60_000);
});

describe('guests', () => {
  beforeEach(() => signOut());

  it('cannot ask with a blank name; asking keeps the invitation and shows the waiting room', async () => {
    const { server } = roomServer({
      handlers: {
        setInvited: (v: Rec) => invitation('i1', String(v.name)),
        getInvited: (v: Rec) => (v.invitation === 'i1' ? [invitation('i1', 'Robin')] : []),
      },
    });
    renderPage(<MeetingRoom />, server);
    const ask = await screen.findByRole('button', { name: 'Request access' });
    expect(ask).toBeDisabled();
    fireEvent.change(screen.getByLabelText('Your name'), { target: { value: '   ' } });
    expect(ask).toBeDisabled();
    fireEvent.change(screen.getByLabelText('Your name'), { target: { value: ' Robin ' } });
    fireEvent.click(ask);
    expect(await screen.findByText('Access requested')).toBeInTheDocument();
    expect(await screen.findByText('Hi Robin')).toBeInTheDocument();
    expect(server.calls.find((c) => c.operation === 'SetInvited')!.variables).toEqual({ meetingroom: ROOM, name: 'Robin' });
    expect(localStorage.getItem(`tessarune_external_invitation_id_${ROOM}`)).toBe('i1');
  });

  it('after a reload, an accepted request joins once, with its invitation and its name', async () => {
    saveExternalInvitationId(ROOM, 'i1');
    const { server } = roomServer({ inCall: [ALEX], handlers: { getInvited: () => [invitation('i1', 'Robin', 'accepted')] } });
    renderPage(<MeetingRoom />, server);
    await waitFor(() => expect(useMeetingStore.getState().status).toBe('live'));
    const joins = server.calls.filter((c) => c.operation === 'JoinVideocall');
    expect(joins.map((c) => c.variables)).toEqual([{ meetingroom: ROOM, externalUserName: 'Robin', invitation: 'i1' }]);
  });

  it('a refused guest who reloads sees the refusal again', async () => {
    saveExternalInvitationId(ROOM, 'i1');
    const { server } = roomServer({ handlers: { getInvited: () => [invitation('i1', 'Robin', 'rejected')] } });
    renderPage(<MeetingRoom />, server);
    expect(await screen.findByText('Access denied')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Sign up for Tessarune' })).toBeInTheDocument();
    expect(server.calls.some((c) => c.operation === 'JoinVideocall')).toBe(false);
  });
});

describe('letting guests in', () => {
  it('a card answered here never comes back in this room, even while the request is still pending', async () => {
    const pending = [invitation('i1', 'Robin'), invitation('i2', 'Sky', 'pending', new Date(Date.now() - 3 * 3_600_000).toISOString())];
    const { server } = roomServer({
      handlers: {
        getInvited: () => pending,
        // The first answer on the server was someone else's: Robin's request stays pending there.
        ediInvited: (v: Rec) => invitation(String(v.id), 'Robin', 'pending'),
        subInvited: () => null,
      },
    });
    renderPage(<InvitationNotifications meetingroomId={ROOM} />, server);
    const cards = () => screen.queryAllByTestId('guest-request');
    await waitFor(() => expect(cards().map((c) => c.textContent)).toEqual([
      expect.stringContaining('Wants to join · just now'), expect.stringContaining('Wants to join · 3h ago'),
    ]));
    fireEvent.click(screen.getAllByRole('button', { name: 'Accept' })[0]);
    await waitFor(() => expect(cards()).toHaveLength(1));
    await waitFor(() => expect(server.push('subInvited', invitation('i1', 'Robin'))).toBe(1));
    expect(cards().map((c) => c.textContent)).toEqual([expect.stringContaining('Sky')]);
    // A new request sounds; the dismissed one does not.
    expect(sounds.played).toEqual([]);
    act(() => void server.push('subInvited', invitation('i3', 'Ash')));
    expect(sounds.played).toEqual(['notification']);
    await waitFor(() => expect(cards()).toHaveLength(2));
  });
});

describe('the information card', () => {
  it(`shows ${INVITED_SHOWN} of 11 accepted invitees and a plus sign with the others`, async () => {
    const accepted = Array.from({ length: 11 }, (_, i) => ({ __typename: 'User', id: `u${i}`, firstname: `P${i}`, lastname: null, profileImg: null, email: null }));
    const { server } = roomServer({
      handlers: {
        getEvent: () => ({
          __typename: 'Event', id: 'e1', title: 'Weekly sync', type: 'Meeting', startDate: '2026-03-02T15:00:00.000Z', endDate: '2026-03-02T16:00:00.000Z',
          usersAccepted: accepted, usersInvited: [], usersRejected: [], author: { __typename: 'User', id: ME }, meet: { __typename: 'Meetingroom', id: ROOM },
        }),
      },
    });
    renderPage(<MeetingRoom />, server);
    const invited = await screen.findByTestId('meeting-invited');
    expect(screen.getByRole('heading', { name: 'Weekly sync' })).toBeInTheDocument();
    expect(invited.querySelectorAll('span.rounded-full')).toHaveLength(INVITED_SHOWN);
    expect(invited).toHaveTextContent(/\+3$/);
  });
});

describe('a web engine that cannot carry calls', () => {
  it('says so and opens the same room in the default browser, never reaching the devices or the join', async () => {
    vi.stubGlobal('RTCPeerConnection', undefined);
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const { server } = roomServer();
    renderPage(<MeetingRoom />, server);
    expect(await screen.findByText(/cannot carry calls/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Open in browser' }));
    expect(open).toHaveBeenCalledWith(window.location.href, '_blank', undefined);
    expect(useMeetingStore.getState().initializeDevices).not.toHaveBeenCalled();
    expect(screen.queryByRole('button', { name: 'Join meeting' })).toBeNull();
    expect(server.calls.some((c) => c.operation === 'JoinVideocall')).toBe(false);
  });

  it('needs none where the servers are the stand-in, whose session has no peer connections: the lobby joins', async () => {
    vi.stubGlobal('RTCPeerConnection', undefined);
    vi.stubEnv('MODE', 'development');
    try {
      const { server } = roomServer();
      renderPage(<MeetingRoom />, server);
      fireEvent.click(await joinButton());
      await waitFor(() => expect(useMeetingStore.getState().status).toBe('live'));
      expect(screen.queryByText(/cannot carry calls/)).toBeNull();
    } finally {
      vi.unstubAllEnvs();
    }
  });
});
