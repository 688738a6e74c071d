import { useTranslation } from 'react-i18next';
import { currentTiming, useTimerStore } from '../../stores/timer-state';
import { useDashboardStore } from '../../stores/dashboard-state';
import { useNow, useTaskTimer } from '../../../hooks/tasks/use-task-timer';
import { formatTimeDigital } from '../Modal/task/components/time-format';
import { Button, Icon, qvClock } from '../../../vestrel';

/** The running timer's card in the side panel: its task (which opens in the dialog), the time, pause or resume and stop. */
export function GlobalTimerWidget() {
  const { t } = useTranslation();
  const timer = useTimerStore();
  const { stop, pause, resume } = useTaskTimer();
  const now = useNow(!!timer.activeTask && timer.isRunning);
  const task = timer.activeTask;
  if (!task) return null;
  const seconds = Math.floor(currentTiming(timer, now) / 1000);
  return (
    <div data-testid="timer-widget" data-running={timer.isRunning || undefined} className="m-2 flex flex-col gap-2 rounded-lg border border-primaryBorder bg-primary p-2">
      <button
        type="button"
        title={task.name ?? ''}
        className="flex min-w-0 items-center gap-2 rounded p-1 text-left text-sm hover:bg-primary-hover"
        onClick={() => useDashboardStore.getState().setModal('task', { id: task.id })}
      >
        <Icon icon={qvClock} size="small" color={timer.isRunning ? 'green' : 'yellow'} />
        <span className="truncate">{task.name}</span>
      </button>
      <span className="text-center font-mono text-xl font-semibold" data-testid="timer-widget-time">
        {formatTimeDigital(seconds)}
      </span>
      <div className="flex gap-2">
        {timer.isRunning ? (
          <Button variant="secondary" size="xsmall" className="flex-1" title={t('task_view.pause_title')} onClick={pause}>
            {t('task_view.pause')}
          </Button>
        ) : (
          <Button variant="secondary" size="xsmall" className="flex-1" title={t('task_view.resume_title')} onClick={resume}>
            {t('task_view.resume')}
          </Button>
        )}
        <Button size="xsmall" className="flex-1" title={t('task_view.stop_title')} data-testid="timer-widget-stop" onClick={() => void stop()}>
          {t('task_view.stop')}
        </Button>
      </div>
    </div>
  );
}

export default GlobalTimerWidget;
