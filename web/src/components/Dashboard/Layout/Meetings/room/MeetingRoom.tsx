import { lazy, Suspense, useEffect, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Avatar, Button, ButtonIcon, Checkbox, cn, Icon, Input, qvBiCalendar, qvClock, qvCopyUrl, Skeleton, useClipboard } from '../../../../../vestrel';
import { meetingRoomAddress } from '../../../../../hooks/events/event-links';
import { useEventDataUnique } from '../../../../../hooks/events/use-event-data-unique';
import { useParams } from '../../../../../hooks/use-params-wrapper';
import { canCarryCalls } from '../../../../../utils/meeting-sdk';
import { useMeetingStore } from '../../../../stores/meeting-state';
import { NoCallsHere } from '../components/NoCalls';
import { useMediaQuery } from '../hooks/use-media-query';
import { MeetingHeader } from './MeetingHeader';
import { MeetingPreview } from './MeetingPreview';
import { useRoomPage } from './use-room-page';
import { WaitingRoom } from './WaitingRoom';

const LiveRoom = lazy(() => import('../live/LiveRoom'));

// Test builds let browser tests reach the meeting store and put canvas-filter effects in place of the SDK's.
const exposeForTests = import.meta.env.VITE_STORY === '1';

function useTestHooks() {
  useEffect(() => {
    if (!exposeForTests) return;
    const w = window as unknown as { __meeting?: Record<string, unknown> };
    const hooks: Record<string, unknown> = {
      store: useMeetingStore,
      useCanvasEffects: async (supported = true) => {
        const { canvasVideoEffects } = await import('../../../../../utils/meeting-sdk/canvas-effects');
        const { setVideoEffects } = await import('../../../../../utils/meeting-sdk');
        hooks.effects = canvasVideoEffects({ supported });
        setVideoEffects(hooks.effects as Parameters<typeof setVideoEffects>[0]);
      },
    };
    w.__meeting = hooks;
    return () => void delete w.__meeting;
  }, []);
}

/** At most this many invited people are shown by their picture. */
export const INVITED_SHOWN = 8;

type Page = ReturnType<typeof useRoomPage>;

function SettingRow({
  checked,
  locked,
  title,
  description,
  onFlip,
  marker,
}: {
  checked: boolean;
  locked: boolean;
  title: string;
  description: string;
  onFlip: () => void;
  marker?: ReactNode;
}) {
  return (
    <button
      type="button"
      role="checkbox"
      aria-checked={checked}
      aria-disabled={locked || undefined}
      onClick={() => !locked && onFlip()}
      className={cn('flex w-full items-start gap-3 rounded-lg p-3 text-left', locked ? 'cursor-default opacity-70' : 'hover:bg-hover')}
    >
      <Checkbox checked={checked} disabled={locked} tabIndex={-1} aria-hidden className="pointer-events-none mt-0.5" />
      <span className="flex flex-col">
        <span className="flex items-center gap-2 font-semibold">
          {title}
          {marker}
        </span>
        <span className="text-sm text-secondaryText">{description}</span>
      </span>
    </button>
  );
}

function AiTag() {
  const { t } = useTranslation();
  return <span className="rounded-full bg-purple/15 px-1.5 text-[10px] font-bold text-purple">{t('meeting_room.ai_tag')}</span>;
}

/** From this width on, the join area sits in the settings card; below it, right under the preview. */
const WIDE_SCREEN = '(min-width: 1024px)';

function SettingsCard({ page, children }: { page: Page; children?: ReactNode }) {
  const { t } = useTranslation();
  const recording = useMeetingStore((s) => s.joinWithRecording);
  const report = useMeetingStore((s) => s.joinWithReport);
  const ambient = useMeetingStore((s) => s.sessionMeetingAssistantEnabled);
  const locked = page.settingsLocked;
  const store = useMeetingStore.getState;
  return (
    <section data-testid="meeting-settings" className="flex flex-col gap-2 self-start rounded-xl border border-primaryBorder bg-primary p-5">
      <h2 className="text-md font-semibold">{t('meeting_room.settings')}</h2>
      {page.settled && (page.inProgress || !page.isMember) && (
        <p className="text-sm text-secondaryText">
          {page.inProgress ? t('meeting_room.settings_locked_in_call') : t('meeting_room.host_controls')}
        </p>
      )}
      <SettingRow
        checked={recording}
        locked={locked}
        title={t('meeting_room.record_meeting')}
        description={t('meeting_room.record_meeting_desc')}
        onFlip={() => store().setJoinWithRecording(!recording)}
        marker={<span className={cn('h-2 w-2 rounded-full', recording ? 'bg-red' : 'bg-tertiaryText/40')} />}
      />
      <SettingRow
        checked={report}
        locked={locked}
        title={t('meeting_room.generate_report')}
        description={t('meeting_room.generate_report_desc')}
        onFlip={() => store().setJoinWithReport(!report)}
        marker={<AiTag />}
      />
      <SettingRow
        checked={ambient}
        locked={locked}
        title={t('meeting_room.ambient_answers')}
        description={t('meeting_room.ambient_answers_desc')}
        onFlip={() => store().setSessionMeetingAssistantEnabled(!ambient)}
        marker={<AiTag />}
      />
      {children && <div className="pt-2">{children}</div>}
    </section>
  );
}

/**
 * Members join. Everybody else types a name: signed-out guests ask with it and then wait; a signed-in user of another
 * team joins with it at once (the server decides).
 */
function JoinArea({ page, meetingroomId }: { page: Page; meetingroomId: string }) {
  const { t } = useTranslation();
  const status = useMeetingStore((s) => s.status);
  const preview = status === 'preview';
  if (!page.settled) return <Skeleton fullWidth height={40} />;
  // Why the last join came back, and a way in without the camera (a member's or a signed-in guest's join).
  const failed = page.devicesFailed && (
    <div data-testid="join-error" role="alert" className="flex flex-col gap-2 rounded-lg bg-red/10 p-3 text-sm text-red">
      <p>{t('meeting_room.devices_failed')}</p>
      {(page.isMember || page.signedIn) && (
        <Button variant="secondary" width="full" disabled={!preview} onClick={() => void page.joinWithoutCamera()}>
          {t('meeting_room.join_camera_off')}
        </Button>
      )}
    </div>
  );
  if (page.isMember) {
    return (
      <div className="flex flex-col gap-2">
        {failed}
        <Button variant="primary" width="full" size="large" disabled={!preview} onClick={() => void page.join()}>
          {preview ? t('meeting_room.join_meeting') : t('meeting_room.joining')}
        </Button>
      </div>
    );
  }
  if (!page.signedIn && page.invitationId) {
    return (
      <div className="flex flex-col gap-2">
        {failed}
        <WaitingRoom invitationId={page.invitationId} meetingroomId={meetingroomId} onJoinApproved={page.onJoinApproved} />
      </div>
    );
  }
  const blank = !page.guestName.trim();
  const busy = !preview || page.requesting;
  return (
    <form
      data-testid="guest-form"
      className="flex flex-col gap-2"
      onSubmit={(e) => {
        e.preventDefault();
        void (page.signedIn ? page.join() : page.requestAccess());
      }}
    >
      {failed}
      <p className="text-sm text-secondaryText">{t('meeting_room.guests_wait')}</p>
      <label className="text-sm font-medium" htmlFor="guest-name">
        {t('meeting_room.your_name')}
      </label>
      <Input
        id="guest-name"
        value={page.guestName}
        placeholder={t('meeting_room.name_placeholder')}
        disabled={!preview}
        onChange={(e) => page.setGuestName(e.target.value)}
      />
      <Button type="submit" variant="primary" width="full" size="large" disabled={busy || blank}>
        {busy ? t('meeting_room.requesting') : t('meeting_room.request_access')}
      </Button>
    </form>
  );
}

function InfoCard({ meetingroomId }: { meetingroomId: string }) {
  const { t, i18n } = useTranslation();
  const { copyToClipboard } = useClipboard();
  const { event } = useEventDataUnique({ meetId: meetingroomId });
  const callName = useMeetingStore((s) => s.videocall?.name);
  const roster = useMeetingStore((s) => s.roster);
  const me = useMeetingStore((s) => s.videocall?.attendee?.attendeeId);
  const others = Object.keys(roster).filter((id) => id !== me).length;
  const inCall = new Set(Object.values(roster).map((entry) => entry.externalUserId));
  const invited = (event?.usersAccepted ?? []).filter((u) => u?.id && !inCall.has(u.id));
  const start = event?.startDate ?? event?.date ?? event?.start;
  const when = start ? new Date(start) : null;
  const address = meetingRoomAddress(meetingroomId);
  return (
    <section data-testid="meeting-info" className="flex flex-col gap-3 rounded-xl border border-primaryBorder bg-primary p-5">
      <h1 className="text-lg font-semibold">{event?.title || callName || t('meeting_room.video_meeting')}</h1>
      {when && !Number.isNaN(when.getTime()) && (
        <div className="flex flex-wrap gap-2 text-sm">
          <span className="inline-flex items-center gap-1.5 rounded-full bg-secondary px-3 py-1">
            <Icon icon={qvBiCalendar} size="small" />
            {when.toLocaleDateString(i18n.language, { weekday: 'short', month: 'short', day: 'numeric' })}
          </span>
          <span className="inline-flex items-center gap-1.5 rounded-full bg-secondary px-3 py-1">
            <Icon icon={qvClock} size="small" />
            {when.toLocaleTimeString(i18n.language, { hour: 'numeric', minute: '2-digit' })}
          </span>
        </div>
      )}
      {others > 0 && (
        <span className="inline-flex w-fit items-center gap-2 rounded-full bg-green/10 px-3 py-1 text-sm text-green">
          <span className="h-2 w-2 animate-pulse rounded-full bg-green" />
          {others === 1 ? t('meeting_room.person_in_call') : t('meeting_room.people_in_call', { count: others })}
        </span>
      )}
      {invited.length > 0 && (
        <div className="flex items-center gap-2" data-testid="meeting-invited">
          <span className="text-sm text-secondaryText">{t('meeting_room.invited')}</span>
          <div className="flex -space-x-2">
            {invited.slice(0, INVITED_SHOWN).map((u) => (
              <Avatar key={u.id} size="small" className="rounded-full ring-2 ring-primary">
                {u.profileImg ? <Avatar.Image src={u.profileImg} alt="" /> : null}
                <Avatar.Fallback>{(u.firstname ?? '').charAt(0).toUpperCase()}</Avatar.Fallback>
              </Avatar>
            ))}
          </div>
          {invited.length > INVITED_SHOWN && <span className="text-sm text-secondaryText">+{invited.length - INVITED_SHOWN}</span>}
        </div>
      )}
      <div className="flex items-center gap-2 rounded-lg bg-secondary px-3 py-2">
        <span data-testid="meeting-address" className="min-w-0 flex-1 truncate font-mono text-sm">
          {address}
        </span>
        <ButtonIcon
          variant="ghost"
          shadow={false}
          size="small"
          aria-label={t('meeting_room.meeting_link')}
          icon={<Icon icon={qvCopyUrl} size="medium" />}
          onClick={() => void copyToClipboard(address, t('meeting_room.meeting_link'))}
        />
      </div>
    </section>
  );
}

/** A meeting's room; where this web engine cannot carry calls, the way to the same room in the default browser. */
export default function MeetingRoom() {
  const { meetingroom = '' } = useParams();
  if (!canCarryCalls()) {
    return (
      <main data-testid="meeting-room" data-view="no-calls" className="flex min-h-screen flex-col bg-canvas text-primaryText">
        <MeetingHeader meetingroomId={meetingroom} />
        <div className="flex flex-1 items-center justify-center p-6">
          <NoCallsHere />
        </div>
      </main>
    );
  }
  return <RoomPage meetingroom={meetingroom} />;
}

/** The lobby with the camera, the settings and the way in; the live room once in the call. */
function RoomPage({ meetingroom }: { meetingroom: string }) {
  const page = useRoomPage(meetingroom);
  const live = useMeetingStore((s) => s.status === 'live' && !!s.videocall);
  const wide = useMediaQuery(WIDE_SCREEN);
  useTestHooks();

  // Reading the devices raises the browser's permission prompt at once.
  useEffect(() => {
    void useMeetingStore.getState().initializeDevices();
  }, []);

  if (live) {
    return (
      <main data-testid="meeting-room" data-view="live" className="h-screen w-screen">
        <Suspense fallback={null}>
          <LiveRoom />
        </Suspense>
      </main>
    );
  }

  const join = <JoinArea page={page} meetingroomId={meetingroom} />;
  return (
    <main data-testid="meeting-room" data-view="lobby" className="flex min-h-screen flex-col bg-canvas text-primaryText">
      <MeetingHeader meetingroomId={meetingroom} />
      <div className="mx-auto grid w-full max-w-6xl flex-1 gap-6 p-6 lg:grid-cols-[minmax(0,1fr)_360px]">
        <div className="flex min-w-0 flex-col gap-4">
          <MeetingPreview isExternal={page.settled && !page.isMember} settingsLocked={page.settingsLocked} />
          {!wide && join}
          <InfoCard meetingroomId={meetingroom} />
        </div>
        <SettingsCard page={page}>{wide && join}</SettingsCard>
      </div>
    </main>
  );
}
