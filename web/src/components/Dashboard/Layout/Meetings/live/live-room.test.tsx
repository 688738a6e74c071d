import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, screen, waitFor } from '@testing-library/react';

const sounds = vi.hoisted(() => ({ played: [] as string[] }));
vi.mock('../../../../../js/sounds', () => ({ sound: (name: string) => sounds.played.push(name), stop: () => undefined }));
// The conversation itself (messages and composer) is the chat's own; here only which one the panel shows.
// The AI bar is its own; here only what the room hands it.
vi.mock('../../AiBar/AiBar', () => ({
  default: ({ meetingLabel, onOpenConversation }: { meetingLabel?: string; onOpenConversation?: (id?: string) => void }) => (
    <div data-testid="ai-bar" data-label={meetingLabel}>
      <button type="button" onClick={() => onOpenConversation?.('c1')}>ai conversation</button>
      <button type="button" onClick={() => onOpenConversation?.()}>ai panel</button>
    </div>
  ),
}));
vi.mock('../../../Modal/Gallery', () => ({ default: () => <div data-testid="gallery" /> }));
vi.mock('../../../Chat/Chat', () => ({ default: ({ chatId }: { chatId: string }) => <div data-testid="live-chat" data-chat={chatId} /> }));

import { useMessageSubscription } from '../../../../../hooks/subscriptions';
import { ALEX, fakeServer, ME, signIn, signOut, user } from '../../../../../hooks/users/workspace-fixture';
import type { VideoTile } from '../../../../../utils/meeting-sdk';
import { SHOW_TOAST_EVENT } from '../../../../../vestrel/service/dialog-context';
import { useMeetingStore, type RosterEntry } from '../../../../stores/meeting-state';
import { CLOSE_FALLBACK_MS } from '../controls/CallControls';
import * as Controls from '../controls';
import { renderPage, videocall } from '../hooks/meeting-fixture';
import { formatCallDuration } from './format-duration';
import { gridLayout } from './grid-layout';
import { renderHook } from '@testing-library/react';
import LiveRoom from './LiveRoom';
import { useLivePanelState } from './live-panel';
import { useAiBarStore } from '../../../../stores/ai-bar-state';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import { MeetingLayout } from './MeetingLayout';
import { participantName, type NameSource } from './ParticipantTile';
import type { TFunction } from 'i18next';
import { RecordingIndicator } from './RecordingIndicator';
import { TranscriptionOverlay } from './TranscriptionOverlay';

type Rec = Record<string, any>;

const initial = useMeetingStore.getState();
const toasts: Rec[] = [];
const onToast = (e: Event) => toasts.push((e as CustomEvent).detail);

beforeEach(() => {
  signIn();
  useMeetingStore.setState(initial, true);
  toasts.length = 0;
  sounds.played.length = 0;
  window.addEventListener(SHOW_TOAST_EVENT, onToast);
});
afterEach(() => {
  signOut();
  window.removeEventListener(SHOW_TOAST_EVENT, onToast);
  useMeetingStore.setState(initial, true);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function server(handlers: Rec = {}) {
  return fakeServer({
    getUser: () => null,
    getUsers: () => [
      user(ME, 'Dana'), user(ALEX, 'Alex', { lastname: 'Rivera' }), user('u-mail', '', { lastname: '', email: 'ops@example.test' }),
      user(NAMELESS, ' ', { lastname: '', email: '' }),
    ],
    getVideocalls: () => [],
    subVideocall: () => null,
    subMessage: () => null,
    getPrivats: () => [],
    getProjects: () => [],
    getTasksNew: () => [],
    getAiConversations: () => [],
    getMeetingrooms: () => [],
    ...handlers,
  });
}

/** A live call with these attendees (attendee id → external user id); `a-v1` is this client. */
function live(attendees: Record<string, string>, tiles: VideoTile[] = [], extra: Rec = {}) {
  const roster: Record<string, RosterEntry> = Object.fromEntries(Object.entries(attendees).map(([id, externalUserId]) => [id, { id, externalUserId }]));
  useMeetingStore.setState({ status: 'live', videocall: videocall('v1', { meetingroom: 'r1', privat: null }), roster, tiles, ...extra });
}

const screenTile = (tileId: number, attendee: string): VideoTile => ({ tileId, boundAttendeeId: attendee, localTile: false, isContent: true, active: true });

const NAMELESS = '5eed000000000000000000ff';
const STRANGER = '5eed0000000000000000abcd';

describe('a participant\'s name', () => {
  const t = ((key: string, o?: { number?: number }) => (key === 'meeting_live.you' ? 'You' : `Participant ${o?.number}`)) as unknown as TFunction;
  const member = (firstname: string, lastname: string, email: string) => ({ firstname, lastname, email });
  it.each<[string, NameSource, string]>([
    ['the local tile, whoever it is', { local: true, externalUserId: ME, member: member('Dana', 'Test', 'd@x.test'), number: 1 }, 'You'],
    ['a member by first and last name', { local: false, externalUserId: ALEX, member: member('Alex', 'Rivera', 'a@x.test'), number: 2 }, 'Alex Rivera'],
    ['a member with a last name only', { local: false, externalUserId: ALEX, member: member('', 'Rivera', 'a@x.test'), number: 2 }, 'Rivera'],
    ['a member with blank names, by address', { local: false, externalUserId: ALEX, member: member('  ', '', 'ops@x.test'), number: 2 }, 'ops@x.test'],
    ['a member with neither name nor address', { local: false, externalUserId: NAMELESS, member: member('', ' ', ''), number: 3 }, 'Participant 3'],
    ['a guest, by the external id', { local: false, externalUserId: 'Guest Robin', member: null, number: 4 }, 'Guest Robin'],
    ['a user the directory does not know (signed out)', { local: false, externalUserId: STRANGER, member: null, number: 5 }, 'Participant 5'],
    ['no external id', { local: false, externalUserId: '', member: null, number: 6 }, 'Participant 6'],
    ['a blank external id', { local: false, externalUserId: '  ', number: 7 }, 'Participant 7'],
  ])('%s', (_, source, name) => {
    expect(participantName(source, t)).toBe(name);
  });
});

describe('the participant grid', () => {
  it.each([
    [0, 1, 1], [1, 1, 1], [2, 2, 1], [3, 3, 1], [4, 2, 2], [5, 3, 2], [6, 3, 2], [7, 3, 3], [9, 3, 3], [10, 4, 3], [12, 4, 3], [13, 4, 4], [17, 4, 4],
  ])('%i tiles make a %i × %i grid', (tiles, cols, rows) => {
    expect(gridLayout(tiles)).toEqual({ cols, rows, maxParticipants: cols * rows });
  });

  it.each([
    [5, 1],
    [17, 0],
  ])('%i participants fill their grid, then dashed cells (%i)', (count, empty) => {
    live(Object.fromEntries(Array.from({ length: count }, (_, i) => [`a-${i}`, `u-${i}`])));
    renderPage(<MeetingLayout />, server());
    expect(screen.getAllByTestId('participant-tile')).toHaveLength(count);
    expect(screen.queryAllByTestId('empty-cell')).toHaveLength(empty);
  });

  it('names each participant: you, a member, a member known by address, a guest, else its place in the call from 1', async () => {
    live({ 'a-v1': ME, 'b-alex': ALEX, 'c-mail': 'u-mail', 'd-guest': 'Guest Robin', 'e-none': '', 'f-nameless': NAMELESS, 'g-stranger': STRANGER });
    renderPage(<MeetingLayout />, server());
    await waitFor(() =>
      expect(screen.getAllByTestId('participant-name').map((n) => n.textContent)).toEqual([
        'You', 'Alex Rivera', 'ops@example.test', 'Guest Robin', 'Participant 5', 'Participant 6', 'Participant 7',
      ]),
    );
    // Without a camera, the name's first letter.
    expect(screen.getAllByTestId('participant-tile')[3]).toHaveTextContent(/^GGuest Robin/);
  });

  it('shows a camera from its first frame; until then, and once its frames stop, the initial and the name', async () => {
    live({ 'a-v1': ME, 'b-alex': ALEX }, [{ tileId: 3, boundAttendeeId: 'b-alex', localTile: false, isContent: false, active: true }]);
    renderPage(<MeetingLayout />, server());
    const alex = () => screen.getAllByTestId('participant-tile')[1];
    await waitFor(() => expect(alex()).toHaveTextContent(/^AAlex RiveraAlex Rivera$/));
    expect(alex()).toHaveAttribute('data-video', 'false');
    const video = alex().querySelector('video')!;
    expect(video).toHaveClass('invisible');
    // An event without a picture yet changes nothing.
    fireEvent.loadedData(video);
    expect(alex()).toHaveAttribute('data-video', 'false');
    Object.defineProperty(video, 'videoWidth', { configurable: true, value: 640 });
    fireEvent.loadedData(video);
    expect(alex()).toHaveAttribute('data-video', 'true');
    expect(video).not.toHaveClass('invisible');
    expect(alex()).toHaveTextContent(/^Alex Rivera$/);
    fireEvent.emptied(video);
    expect(alex()).toHaveAttribute('data-video', 'false');
    expect(alex()).toHaveTextContent(/^AAlex Rivera/);
  });

  it('moves the participants into a film strip while a screen is shared, and back when it ends', () => {
    live({ 'a-v1': ME, 'b-alex': ALEX }, [screenTile(7, 'b-alex')]);
    renderPage(<MeetingLayout />, server());
    expect(screen.getByTestId('shared-screen')).toBeInTheDocument();
    expect(screen.getByTestId('film-strip')).toHaveTextContent('In this call · 2 people');
    expect(screen.queryByTestId('participant-grid')).toBeNull();
    act(() => useMeetingStore.setState({ tiles: [] }));
    expect(screen.queryByTestId('film-strip')).toBeNull();
    expect(screen.getByTestId('participant-grid')).toHaveAttribute('data-cols', '2');
  });

  it('counts an attendee as speaking only above 0.02', () => {
    live({ 'a-v1': ME, 'b-alex': ALEX }, [], { audioLevels: { 'b-alex': 0.02 } });
    renderPage(<MeetingLayout />, server());
    const alex = () => screen.getAllByTestId('participant-tile')[1];
    expect(alex()).toHaveAttribute('data-speaking', 'false');
    act(() => useMeetingStore.setState({ audioLevels: { 'b-alex': 0.021 } }));
    expect(alex()).toHaveAttribute('data-speaking', 'true');
  });
});

describe('the recording badge and the captions', () => {
  it.each([
    [(1 * 3600 + 2 * 60 + 5) * 1000, '1:02:05'],
    [65_000, '1:05'],
    [-5_000, '0:00'],
  ])('shows %i ms as %s', (ms, text) => {
    expect(formatCallDuration(ms)).toBe(text);
  });

  it('counts the time since the recording began while the call is recorded', () => {
    const started = new Date(Date.now() - 65_000).toISOString();
    live({ 'a-v1': ME }, [], { isRecording: true, videocall: videocall('v1', { shouldRecord: true, recordingStartedAt: started }) });
    renderPage(<RecordingIndicator />, server());
    expect(screen.getByTestId('recording-time')).toHaveTextContent(/^1:0[56]$/);
    act(() => useMeetingStore.setState({ isRecording: false }));
    expect(screen.queryByTestId('recording-indicator')).toBeNull();
  });

  it('listens while nothing was said, then shows the three latest finals and the partial under them', () => {
    live({ 'a-v1': ME }, [], { showCaptions: true });
    renderPage(<TranscriptionOverlay />, server());
    expect(screen.getByTestId('captions')).toHaveTextContent('Listening for captions...');
    const now = Date.now();
    const final = (id: string, text: string, ago: number) => ({ resultId: id, text, timestamp: now - ago, isFinal: true });
    act(() =>
      useMeetingStore.setState({
        transcriptionSegments: [
          final('old', 'too old', 9000), final('1', 'one', 3000), final('2', 'two', 2000), final('3', 'three', 1000), final('4', 'four', 500),
          { resultId: '5', text: 'and fi', timestamp: now, isFinal: false },
        ],
      }),
    );
    expect([...screen.getByTestId('captions').querySelectorAll('p')].map((p) => p.textContent)).toEqual(['two', 'three', 'four', 'and fi']);
  });
});

describe('hanging up', () => {
  const hangUp = async (attendees: Record<string, string>, recording: boolean, path = '/meetingroom/r1') => {
    const updates: Rec[] = [];
    const s = server({ updateVideocall: (v: Rec) => (updates.push(v), videocall('v1')) });
    live(attendees, [], { isRecording: recording });
    const close = vi.spyOn(window, 'close').mockImplementation(() => undefined);
    const page = renderPage(<Controls.Hangup />, s, path);
    fireEvent.click(screen.getByRole('button', { name: 'Leave call' }));
    await waitFor(() => expect(useMeetingStore.getState().status).toBe('preview'));
    return { updates, close, page };
  };

  it.each([
    ['the last one out stops the recording', { 'a-v1': ME }, true, { shouldRecord: false }],
    ['anybody else leaves it running', { 'a-v1': ME, 'b-alex': ALEX }, true, {}],
    ['nothing to stop without a recording', { 'a-v1': ME }, false, {}],
  ])('%s', async (_case, attendees, recording, stop) => {
    const { updates } = await hangUp(attendees, recording);
    expect(updates).toEqual([{ videocall: 'v1', leave: true, ...stop, attendee: 'a-v1', joinToken: 't-v1' }]);
    expect(useMeetingStore.getState().videocall).toBeNull();
  });

  it('closes the meeting window, and a tab that cannot close goes to the sign-in page', async () => {
    const { close, page } = await hangUp({ 'a-v1': ME }, false);
    expect(close).toHaveBeenCalled();
    await waitFor(() => expect(page.where()).toBe('/signin'), { timeout: CLOSE_FALLBACK_MS * 20 });
  });
});

describe('the meeting window and new messages', () => {
  const message = {
    __typename: 'Message', id: 'm1', body: 'Hello there', type: 'text', createdAt: '2026-01-01T00:00:00.000Z',
    author: { __typename: 'User', id: ALEX, firstname: 'Alex', lastname: 'Rivera' },
    privat: { __typename: 'Privat', id: 'p1' }, project: null, task: null, meetingroom: null, file: null, entities: [], reactions: [], parent: null, replies: [],
  };
  function Dashboard() {
    useMessageSubscription();
    return null;
  }

  it.each([
    ['beside the main window in the same page, sounds and toasts once', true, 1],
    ['on its own, stays quiet', false, 0],
  ])('%s', async (_case, withDashboard, alerts) => {
    const s = server();
    live({ 'a-v1': ME });
    renderPage(
      <>
        {withDashboard && <Dashboard />}
        <LiveRoom />
      </>,
      s,
    );
    await waitFor(() => expect(s.calls.some((c) => c.operation === 'SubMessage')).toBe(true));
    act(() => void s.push('subMessage', message));
    expect(sounds.played.filter((n) => n === 'message')).toHaveLength(alerts);
    expect(toasts.filter((t) => String(t.title).startsWith('Alex Rivera'))).toHaveLength(alerts);
    // The live room still keeps the message.
    expect((s.client.cache.extract() as Rec)['Message:m1']).toBeTruthy();
  });
});

describe('the side panel', () => {
  const room = (unread: number) => ({
    __typename: 'Meetingroom', id: 'r1', name: 'Weekly sync', author: { __typename: 'User', id: ME }, lastMessage: null, updated: null, unread,
    createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z', project: null,
  });

  it("opens and closes the call's chat; while closed the button carries the room's unread count", async () => {
    live({ 'a-v1': ME });
    renderPage(<LiveRoom />, server({ getMeetingrooms: () => [room(3)] }));
    const open = screen.getByRole('button', { name: 'Open chat' });
    expect(await screen.findByTestId('live-chat-unread')).toHaveTextContent('3');
    expect(screen.queryByTestId('live-chat')).toBeNull();
    fireEvent.click(open);
    expect(await screen.findByTestId('live-chat')).toHaveAttribute('data-chat', 'r1');
    expect(screen.getByTestId('live-panel').style.width).toBe('clamp(280px, 30vw, 360px)');
    expect(screen.queryByTestId('live-chat-unread')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Hide chat' }));
    await waitFor(() => expect(screen.queryByTestId('live-chat')).toBeNull());
    expect(screen.getByTestId('live-panel').style.width).toBe('0px');
    expect(screen.getByTestId('live-chat-unread')).toHaveTextContent('3');
  });

  it("the chat of a direct call is its conversation; the AI bar's place carries the meeting's name or 'this meeting'", async () => {
    useMeetingStore.setState({ status: 'live', videocall: videocall('v1', { name: '' }), roster: {} });
    renderPage(<LiveRoom />, server());
    expect(await screen.findByTestId('ai-bar')).toHaveAttribute('data-label', 'this meeting');
    fireEvent.click(screen.getByRole('button', { name: 'Open chat' }));
    expect(await screen.findByTestId('live-chat')).toHaveAttribute('data-chat', 'p1');
  });

  it('a file opened from the call shows in the gallery over the room, and leaves with it', async () => {
    live({ 'a-v1': ME });
    renderPage(<LiveRoom />, server());
    expect(screen.queryByTestId('gallery')).toBeNull();
    act(() => useDashboardStore.getState().setGallery('f1'));
    expect(await screen.findByTestId('gallery')).toBeInTheDocument();
    act(() => useDashboardStore.setState({ gallery: undefined }));
    await waitFor(() => expect(screen.queryByTestId('gallery')).toBeNull());
  });

  it('a signed-out guest has neither the chat nor the AI bar', () => {
    signOut();
    live({ 'a-v1': 'guest-1' });
    renderPage(<LiveRoom />, server());
    expect(screen.getByTestId('live-room')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Open chat' })).toBeNull();
    expect(screen.queryByTestId('ai-bar')).toBeNull();
  });

  it("the AI bar's conversation opens in the panel and closes when the bar takes it back", async () => {
    live({ 'a-v1': ME });
    renderPage(<LiveRoom />, server());
    act(() => useAiBarStore.getState().sendToPanel({ id: 'b1', question: 'q', conversationId: 'c1' } as never));
    fireEvent.click(await screen.findByRole('button', { name: 'ai conversation' }));
    expect(await screen.findByTestId('live-chat')).toHaveAttribute('data-chat', 'c1');
    expect(screen.getByTestId('live-panel')).toHaveAttribute('data-view', 'ai');
    act(() => useAiBarStore.getState().returnToBar());
    await waitFor(() => expect(screen.queryByTestId('live-chat')).toBeNull());
    // Without a conversation the bar toggles the call's chat.
    fireEvent.click(screen.getByRole('button', { name: 'ai panel' }));
    expect(await screen.findByTestId('live-chat')).toHaveAttribute('data-chat', 'r1');
  });

  it.each([
    ['the AI bar opens a conversation', [['ai', 'c1']], 'ai', 'c1'],
    ['without one it opens the chat', [['ai', null]], 'chat', null],
    ['without one it closes the chat', [['chat'], ['ai', null]], null, null],
    ["without one it closes an AI conversation", [['ai', 'c1'], ['ai', null]], null, null],
    ['the end of the hand-off closes an AI conversation', [['ai', 'c1'], ['end']], null, null],
    ['the end of the hand-off leaves the chat open', [['chat'], ['end']], 'chat', null],
    ['the chat button replaces an AI conversation', [['ai', 'c1'], ['chat']], 'chat', null],
  ] as const)('%s', (_case, steps, view, conversation) => {
    const { result } = renderHook(() => useLivePanelState());
    for (const [step, id] of steps as readonly (readonly [string, (string | null)?])[]) {
      act(() => {
        if (step === 'ai') result.current.openFromAiBar(id);
        else if (step === 'chat') result.current.toggleChat();
        else result.current.handOffEnded();
      });
    }
    expect(result.current.view).toBe(view);
    expect(result.current.aiConversationId).toBe(conversation);
  });
});
