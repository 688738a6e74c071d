import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Task, TrackingTime } from '../../../../../js/types';
import { currentTiming, useTimerStore } from '../../../../stores/timer-state';
import { useNow, useTaskTimer } from '../../../../../hooks/tasks/use-task-timer';
import { useAddTimeEntry, useRemoveTimeEntry } from '../../../../../hooks/tasks/use-time-entries';
import type { TaskChange } from '../../../../../hooks/tasks/task-change';
import { useCurrentUser } from '../../../../../hooks/users/use-current-user';
import { generateCuid } from '../../../../../utils/optimistic';
import { EventNames } from '../../../../../utils/tracking/event-names';
import { track } from '../../../../../utils/tracking/tracker';
import { Button, cn, Icon, Popover, qvClock, qvPause, qvPlay, qvTrash, Separator } from '../../../../../vestrel';
import { fullName, UserAvatar } from '../../../../basics/UserAvatar';
import { formatTime, parseTimeInput } from './time-format';

export { formatTime, formatTimeDigital } from './time-format';

/** The value of a local date-and-time input for a time. */
const localInput = (ms: number) => {
  const d = new Date(ms - new Date(ms).getTimezoneOffset() * 60_000);
  return d.toISOString().slice(0, 16);
};

const entryStart = (iso: string | null | undefined) =>
  iso ? new Date(iso).toLocaleString('en-US', { month: 'short', day: 'numeric', hour: 'numeric', minute: '2-digit' }) : '';

type TimedTask = Pick<Task, 'id' | 'name' | 'color' | 'trackingTimes'>;

/**
 * A task's time entries: a saved task's are sent at once; a new task's stay with its working copy, which sends
 * them once the task is created.
 */
function useEntries(task: TimedTask, edit: ((change: TaskChange) => void) | undefined, isNew: boolean) {
  const { addTimeEntry } = useAddTimeEntry();
  const { removeTimeEntry } = useRemoveTimeEntry();
  const { user } = useCurrentUser();
  const entries = (task.trackingTimes ?? []).filter(Boolean);
  const add = (duration: number, startTime: string) => {
    const id = generateCuid();
    if (!isNew || !edit) return addTimeEntry(task.id, duration, null, startTime, id);
    const entry = { id, duration, startTime, description: null, createdAt: new Date().toISOString(), user } as TrackingTime;
    edit({ trackingTimes: [...entries, entry] });
    return Promise.resolve(entry);
  };
  const remove = (id: string) => {
    if (!isNew || !edit) return void removeTimeEntry(id, task.id);
    edit({ trackingTimes: entries.filter((e) => e.id !== id) });
  };
  return { entries, add, remove };
}

function ManualEntry({ task, add: addEntry, onDone }: { task: TimedTask; add: (duration: number, startTime: string) => unknown; onDone: () => void }) {
  const { t } = useTranslation();
  const [text, setText] = useState('');
  const [start, setStart] = useState(() => localInput(Date.now()));
  const add = () => {
    const duration = parseTimeInput(text);
    if (duration > 0) {
      void addEntry(duration, new Date(start).toISOString());
      track(EventNames.TASK_TIMER_MANUAL_ENTRY_ADDED, { taskId: task.id, taskName: task.name ?? '', duration });
    }
    onDone();
  };
  return (
    <div className="flex flex-col gap-2" data-testid="timer-manual">
      <div className="flex items-center justify-between">
        <span className="text-sm font-medium">{t('task_view.manual_entry')}</span>
        <Button variant="ghost" size="xsmall" onClick={onDone}>
          {t('general.cancel')}
        </Button>
      </div>
      <label className="text-xs text-secondaryText">{t('task_view.duration')}</label>
      <div className="flex gap-1">
        {['15m', '30m', '1h'].map((q) => (
          <Button key={q} variant="secondary" size="xsmall" onClick={() => setText(q)}>
            {q}
          </Button>
        ))}
      </div>
      <input
        autoFocus
        data-testid="timer-manual-duration"
        value={text}
        placeholder={t('task_view.duration_placeholder')}
        className="h-8 rounded-md border border-primaryBorder bg-primary px-2 text-sm outline-none focus:border-blue"
        onChange={(e) => setText(e.target.value)}
      />
      <label className="text-xs text-secondaryText">{t('task_view.start_time')}</label>
      <input
        type="datetime-local"
        value={start}
        className="h-8 rounded-md border border-primaryBorder bg-primary px-2 text-sm outline-none focus:border-blue"
        onChange={(e) => setStart(e.target.value)}
      />
      <Button size="small" disabled={!text.trim()} onClick={add} data-testid="timer-manual-add">
        {t('task_view.add_entry')}
      </Button>
    </div>
  );
}

function Entry({ entry, remove }: { entry: TrackingTime; remove: (id: string) => void }) {
  const person = entry.user ?? { id: '', firstname: 'U' };
  return (
    <div className="group flex items-center gap-2 py-1 text-sm" data-testid="time-entry">
      <span title={fullName(person)}>
        <UserAvatar user={person} />
      </span>
      <span className="font-medium">{formatTime(entry.duration ?? 0)}</span>
      <span className="flex-1 truncate text-xs text-secondaryText">{entryStart(entry.startTime)}</span>
      <button type="button" aria-label="delete" className="invisible rounded p-0.5 hover:bg-primary-hover group-hover:visible" onClick={() => remove(entry.id)}>
        <Icon icon={qvTrash} size="xsmall" />
      </button>
    </div>
  );
}

/** "Track Time": the task's tracked total, the stopwatch for it, hand-made entries and the list of entries. */
export default function TrackTime({ task, edit, isNew = false }: { task: TimedTask; edit?: (change: TaskChange) => void; isNew?: boolean }) {
  const { t } = useTranslation();
  const timer = useTimerStore();
  const { start, stop: stopAndSave, pause, resume } = useTaskTimer();
  const timed = timer.activeTask?.id === task.id;
  const now = useNow(timed && timer.isRunning);
  const [manual, setManual] = useState(false);
  const { entries, add, remove } = useEntries(task, edit, isNew);
  // A task not created yet keeps its timing as an entry of its working copy.
  const stop = async () => {
    if (!isNew) return stopAndSave();
    const run = useTimerStore.getState().currentRun();
    if (run && run.task.id === task.id) await add(run.duration, run.startTime);
    useTimerStore.getState().stopTimer(task.id);
  };

  const saved = entries.reduce((sum, e) => sum + (e.duration ?? 0), 0);
  const running = timed ? Math.floor(currentTiming(timer, now) / 1000) : 0;
  const total = saved + running;

  return (
    <Popover
      onOpenChange={(open) => {
        if (open) track(EventNames.TASK_TIMER_OPENED, { taskId: task.id, taskName: task.name ?? '' });
        else setManual(false);
      }}
    >
      <Popover.Trigger>
        <button type="button" data-testid="track-time-trigger" className="flex items-center gap-2 text-sm">
          {timed ? <Icon icon={timer.isRunning ? qvPause : qvPlay} size="small" color="blue" /> : <Icon icon={qvClock} size="small" color="tertiaryText" />}
          <span className={cn(timed ? 'text-blue' : total > 0 ? 'text-secondaryText' : 'text-tertiaryText')}>
            {total > 0 || timed ? formatTime(total) : t('task_view.no_time')}
          </span>
        </button>
      </Popover.Trigger>
      <Popover.Content align="start" sideOffset={6} className="z-[60] flex w-[280px] flex-col gap-2 p-3" data-testid="track-time-menu">
        {manual ? (
          <ManualEntry task={task} add={add} onDone={() => setManual(false)} />
        ) : (
          <>
            <span className="text-xs font-medium text-secondaryText">{t('task_view.timer')}</span>
            {timed ? (
              <>
                <span className="text-center text-2xl font-semibold" data-testid="timer-display">
                  {formatTime(running)}
                </span>
                <div className="flex gap-2">
                  {timer.isRunning ? (
                    <Button variant="secondary" size="small" className="flex-1" onClick={pause} data-testid="timer-pause">
                      {t('task_view.pause')}
                    </Button>
                  ) : (
                    <Button variant="secondary" size="small" className="flex-1" onClick={resume} data-testid="timer-resume">
                      {t('task_view.resume')}
                    </Button>
                  )}
                  <Button size="small" className="flex-1" onClick={() => void stop()} data-testid="timer-stop">
                    {t('task_view.stop')}
                  </Button>
                </div>
              </>
            ) : (
              <Button
                size="small"
                data-testid="timer-start"
                onClick={() => {
                  void start({ id: task.id, name: task.name, color: task.color });
                  track(EventNames.TASK_TIMER_STARTED, { taskId: task.id, taskName: task.name ?? '' });
                }}
              >
                {t('task_view.start_timer')}
              </Button>
            )}
            <Separator />
            <Button variant="ghost" size="small" onClick={() => setManual(true)} data-testid="timer-manual-open">
              {t('task_view.add_manual')}
            </Button>
          </>
        )}
        {total > 0 && (
          <>
            <Separator />
            <div className="flex justify-between text-sm">
              <span className="text-secondaryText">{t('task_view.total')}</span>
              <span data-testid="timer-total">{formatTime(total)}</span>
            </div>
          </>
        )}
        {entries.length > 0 && (
          <>
            <Separator />
            <span className="text-xs font-medium text-secondaryText">{t('task_view.entries')}</span>
            <div className="max-h-[200px] overflow-y-auto">
              {entries.map((e) => (
                <Entry key={e.id} entry={e} remove={remove} />
              ))}
            </div>
          </>
        )}
      </Popover.Content>
    </Popover>
  );
}
