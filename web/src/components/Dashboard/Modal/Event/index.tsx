import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '../../../stores/dashboard-state';
import type { EventType, User } from '../../../../js/types';
import { useEventDataUnique } from '../../../../hooks/events/use-event-data-unique';
import { useEventDelete } from '../../../../hooks/events/use-event-delete';
import { useEventForm, type EventForm } from '../../../../hooks/events/use-event-form';
import { meetingRoomAddress, openMeetingRoom } from '../../../../hooks/events/event-links';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import { readUserCookie } from '../../../../utils/cookies';
import { Button, cn, Dialog, dispatchToast, Icon, openDialog, qvBiCalendar, qvClose, qvCopy, qvLink, qvVideo, useClipboard } from '../../../../vestrel';
import { CalendarDropdown } from '../../../basics/menus/CalendarDropdown';
import { RecurringMenu, useRecurringLabel } from '../../../basics/menus/RecurringMenu';
import { TimeDropdown } from '../../../basics/menus/TimeDropdown';
import { useEventMeeting } from '../../Layout/Meetings/hooks/use-meeting-room';
import { AddUser } from './AddUser';
import { dialogActions, dialogMode, eventTiming, formChanged, initialForm, knownForm, type EventDialogInput } from './event-dialog';

function Property({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex min-w-0 flex-col gap-1">
      <span className="text-xs font-medium text-secondaryText">{label}</span>
      <div className="flex h-8 items-center">{children}</div>
    </div>
  );
}

/** Creating, editing and answering an event or a meeting. */
export function Event({ file }: { file?: unknown }) {
  const input = (file ?? null) as EventDialogInput;
  const { t } = useTranslation();
  const setModal = useDashboardStore((s) => s.setModal);
  const { user } = useCurrentUser();
  const me = readUserCookie()?.id;
  const { event: fetched } = useEventDataUnique({ eventId: input?.id });
  // A whole event given to the dialog stands for the server's copy until that arrives.
  const event: EventType | undefined = fetched ?? (input?.id && input.startDate ? (input as EventType) : undefined);
  const { handleSubmit, loading } = useEventForm({ eventId: input?.id ?? event?.id });
  const { handleDelete } = useEventDelete();
  const { joinMeeting } = useEventMeeting();
  const { copyToClipboard } = useClipboard();
  const recurringLabel = useRecurringLabel();

  const [form, setForm] = useState<EventForm>(() => initialForm(input, user ?? (me ? ({ id: me } as User) : undefined)));
  const [saved, setSaved] = useState<EventForm | null>(null);
  const set = (fields: Partial<EventForm>) => setForm((f) => ({ ...f, ...fields }));

  // Once the event is known, the form takes its members and whatever the input did not give.
  const knownId = event?.id;
  useEffect(() => {
    if (!event || saved) return;
    const next = knownForm(form, input, event);
    setForm(next);
    setSaved(next);
    // Once per event.
  }, [knownId]);

  const mode = dialogMode(event, me);
  const viewOnly = mode === 'invited' || mode === 'declined';
  const editing = mode !== 'new';
  const changed = !!saved && formChanged(form, saved);
  const { past } = eventTiming(input?.startDate ? input : event);
  const actions = dialogActions(mode, form.type);

  // A meeting opened without a room gets one at once.
  const madeRoom = useRef(false);
  useEffect(() => {
    if (madeRoom.current || form.type !== 'Meeting' || form.meeting || (input?.id && !saved)) return;
    madeRoom.current = true;
    const room = joinMeeting();
    if (room) set({ meeting: room });
  }, [form.type, form.meeting, saved, joinMeeting]);

  const close = () => setModal();
  const submit = async (accept: boolean) => {
    if (!form.title.trim() || loading) return;
    // The dialog closes only once the server took it; a refusal leaves the user's input here.
    if (await handleSubmit(accept, form)) close();
  };
  const attemptClose = () => {
    if (!editing || !changed) return close();
    openDialog({
      theme: 'light',
      imageHeader: <Icon icon={qvBiCalendar} size="small" />,
      title: form.title || t('general.event'),
      body: t('events.unsaved-changes'),
      primaryButton: { text: t('events.save-changes'), onClick: () => void submit(true) },
      secondaryButton: { text: t('general.discard'), onClick: close },
    });
  };
  const secondary = () => {
    if (mode === 'author' || mode === 'declined') {
      if (event) handleDelete(event);
    } else void submit(false);
  };

  const generateLink = () => {
    if (past) {
      dispatchToast({ variant: 'warning', title: t('meeting.meeting_past'), description: t('meeting.cannot_join_past') });
      return;
    }
    const room = joinMeeting();
    set({ type: 'Meeting', ...(room ? { meeting: room } : {}) });
  };

  const primaryDisabled = !form.title.trim() || (editing && !viewOnly && !changed);
  const address = useMemo(() => (form.meeting ? meetingRoomAddress(form.meeting) : null), [form.meeting]);

  return (
    <Dialog open onOpenChange={(open) => !open && attemptClose()}>
      <Dialog.Content
        id="event-modal"
        data-testid="event-dialog"
        data-mode={mode}
        enableClose={false}
        aria-describedby={undefined}
        className="w-[calc(100vw-32px)] max-w-[478px] gap-4 p-0"
      >
        <div className="flex w-full items-start gap-3 px-6 pt-5">
          <div className="flex min-w-0 flex-1 flex-col gap-1">
            <Dialog.Title>{editing ? t('events.edit-event') : t('events.new-event')}</Dialog.Title>
            {!editing && <p className="text-xs text-secondaryText">{t('events.new-event-description')}</p>}
          </div>
          <button type="button" aria-label={t('vestrel.close', 'Close')} data-testid="event-close" className="rounded p-1 hover:bg-secondary-hover" onClick={attemptClose}>
            <Icon icon={qvClose} size="xsmall" />
          </button>
        </div>

        <div className="flex max-h-[60vh] w-full flex-col gap-4 overflow-y-auto px-6">
          <input
            autoFocus
            data-testid="event-title"
            value={form.title}
            disabled={viewOnly}
            placeholder={t('events.title-placeholder')}
            className="h-10 w-full rounded-md border border-primaryBorder bg-primary px-3 text-[15px] outline-none placeholder:text-tertiaryText focus:border-blue disabled:opacity-60"
            onChange={(e) => set({ title: e.target.value })}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !e.nativeEvent.isComposing) {
                e.preventDefault();
                void submit(true);
              }
            }}
          />
          <div className="grid grid-cols-2 gap-x-4 gap-y-3">
            <Property label={t('events.date')}>
              <CalendarDropdown variant="event" date={form.date} disabled={viewOnly} update={(date) => set({ date })} />
            </Property>
            <Property label={t('events.time')}>
              <TimeDropdown time={form.time} disabled={viewOnly} update={(time) => set({ time })} />
            </Property>
            <Property label={t('events.repeat')}>
              <RecurringMenu recurring={form.recurring} disabled={viewOnly} setRecurring={(recurring) => set({ recurring })}>
                <button type="button" data-testid="event-repeat" disabled={viewOnly} className="text-sm disabled:opacity-60">
                  {recurringLabel(form.recurring)}
                </button>
              </RecurringMenu>
            </Property>
            <Property label={t('events.meeting')}>
              {form.meeting ? (
                <span className="flex items-center gap-1 text-sm">
                  <Icon icon={qvLink} size="small" />
                  {t('events.link-generated')}
                  <button type="button" data-testid="event-remove-link" aria-label={t('events.remove-link')} className="rounded p-0.5 hover:bg-secondary-hover" onClick={() => set({ meeting: null, type: 'Event' })}>
                    <Icon icon={qvClose} size="xsmall" />
                  </button>
                </span>
              ) : (
                <button type="button" data-testid="event-generate-link" className="flex items-center gap-1 text-sm text-blue" onClick={generateLink}>
                  <Icon icon={qvVideo} size="small" />
                  {t('events.generate-link')}
                </button>
              )}
            </Property>
          </div>
          {form.meeting && address && (
            <div data-testid="event-meeting-box" className="flex items-center gap-2 rounded-md border border-primaryBorder bg-secondary px-3 py-2">
              <span data-testid="event-meeting-address" className="min-w-0 flex-1 truncate text-xs text-secondaryText">
                {address}
              </span>
              {!past && (
                <Button size="small" data-testid="event-join" onClick={() => openMeetingRoom(form.meeting!)}>
                  {t('events.join')}
                </Button>
              )}
              <Button size="small" variant="secondary" startAdornment={<Icon icon={qvCopy} size="small" />} onClick={() => void copyToClipboard(address, t('events.meeting-link'))}>
                {t('events.copy')}
              </Button>
            </div>
          )}
          <div className="flex flex-col gap-1">
            <span className="text-xs font-medium text-secondaryText">{t('events.guests')}</span>
            <AddUser guests={form.guests} setGuests={(guests) => set({ guests })} event={editing ? event : undefined} />
          </div>
          <div className="flex flex-col gap-1 pb-1">
            <span className="text-xs font-medium text-secondaryText">{t('events.description')}</span>
            <textarea
              data-testid="event-description"
              value={form.description}
              disabled={viewOnly}
              placeholder={t('events.description-placeholder')}
              rows={3}
              className="w-full resize-none rounded-md border border-primaryBorder bg-primary px-3 py-2 text-sm outline-none placeholder:text-tertiaryText focus:border-blue disabled:opacity-60"
              onChange={(e) => set({ description: e.target.value })}
            />
          </div>
        </div>

        <div className="flex w-full items-center gap-2 border-t border-primaryBorder px-6 py-3">
          <Button size="small" variant="ghost" data-testid="event-cancel" onClick={attemptClose}>
            {t('general.cancel')}
          </Button>
          <span className="flex-1" />
          {actions.secondary && (
            <Button size="small" variant={actions.destructive ? 'cancel' : 'secondary'} data-testid="event-secondary" disabled={loading} onClick={secondary}>
              {t(actions.secondary)}
            </Button>
          )}
          <Button size="small" data-testid="event-submit" className={cn(primaryDisabled && 'opacity-50')} disabled={primaryDisabled} isLoading={loading} onClick={() => void submit(true)}>
            {t(actions.primary)}
          </Button>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}

export default Event;
