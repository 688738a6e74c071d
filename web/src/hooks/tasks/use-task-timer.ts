import { useCallback, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useTimerStore, type FinishedRun, type TimedTask } from '../../components/stores/timer-state';
import { generateCuid } from '../../utils/optimistic';
import { useAddTimeEntry } from './use-time-entries';

/**
 * The stopwatch's operations; every timing that ends (a stop, or a start on another task) becomes a time entry. A
 * stop always ends the timing once its save has settled: a timing whose task is gone could otherwise never end, so
 * a failed save only says that the time was not kept.
 */
export function useTaskTimer() {
  const { t } = useTranslation();
  const { addTimeEntry } = useAddTimeEntry();
  const save = useCallback(
    (run: FinishedRun | null) =>
      run ? addTimeEntry(run.task.id, run.duration, null, run.startTime, generateCuid(), t('taskmanagement.timer-stopped-unsaved')) : Promise.resolve(undefined),
    [addTimeEntry, t],
  );
  const start = useCallback((task: TimedTask) => save(useTimerStore.getState().startTimer(task)), [save]);
  const stop = useCallback(async () => {
    const run = useTimerStore.getState().currentRun();
    const entry = await save(run);
    useTimerStore.getState().stopTimer(run?.task.id);
    return entry;
  }, [save]);
  const pause = useCallback(() => useTimerStore.getState().pauseTimer(), []);
  const resume = useCallback(() => useTimerStore.getState().resumeTimer(), []);
  return { start, stop, pause, resume };
}

/** The time now, refreshed every second while `ticking`. */
export function useNow(ticking: boolean): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    setNow(Date.now());
    if (!ticking) return;
    const id = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(id);
  }, [ticking]);
  return now;
}
