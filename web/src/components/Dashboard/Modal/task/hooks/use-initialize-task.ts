import { createElement, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Task } from '../../../../../js/types';
import { taskChangeVariables, type TaskChange } from '../../../../../hooks/tasks/task-change';
import { useSpaceStates } from '../../../../../hooks/tasks/use-space-states';
import { useTaskData } from '../../../../../hooks/tasks/use-task-data';
import { useTaskUpdate } from '../../../../../hooks/tasks/use-task-update';
import { useParams } from '../../../../../hooks/use-params-wrapper';
import { useSpaceData } from '../../../../../hooks/spaces/use-space-data';
import { useCurrentUser } from '../../../../../hooks/users/use-current-user';
import { generateCuid } from '../../../../../utils/optimistic';
import { Icon, openDialog, qvTask } from '../../../../../vestrel';
import { createPendingEdits } from '../../../../basics/pending-edits';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import { useTimerStore } from '../../../../stores/timer-state';
import { fingerprint, newWorkingCopy, resolveDefaultState, withoutDescription, type TaskDialogArgument, type WorkingCopy } from '../task-dialog';

/**
 * The task dialog's working copy: a saved task's cached copy (which follows the server's changes, the description
 * aside), or a new one made once from what the dialog was given. Every edit shows at once; a saved task's is sent.
 */
export function useInitializeTask(initialTask: TaskDialogArgument) {
  const { t } = useTranslation();
  const requestedId = initialTask?.id;
  const given = useMemo(() => (initialTask?.isTemplate && initialTask.aiTask ? initialTask.aiTask : (initialTask ?? {})), [initialTask]);
  const { project: routeProject, category, id: routeId } = useParams();
  const { spaces, personalSpace, resolveProject } = useSpaceData();
  const { user } = useCurrentUser();
  const { updateTask: sendUpdate } = useTaskUpdate();
  const setModal = useDashboardStore((s) => s.setModal);

  const { task: originalTask } = useTaskData({ taskId: requestedId, forceTask: true, skipTasks: true });
  const [draft, setDraft] = useState<WorkingCopy | undefined>();
  // The working copy as of the last edit, before React has drawn it: closing decides on it.
  const latest = useRef(draft);
  latest.current = draft;
  const pending = useMemo(createPendingEdits, []);
  const savedTaskId = requestedId && draft?.id === requestedId ? requestedId : undefined;

  // A new working copy, once: it already holds the id the task will be created under.
  const made = useRef(false);
  const routeSpace = routeProject ? resolveProject({ id: routeProject }) : undefined;
  useEffect(() => {
    if (requestedId || made.current) return;
    if (!user && !personalSpace) return;
    made.current = true;
    setDraft(
      newWorkingCopy(given, {
        id: generateCuid(),
        routeSpace,
        personalSpace,
        user,
        routeList: category === 'tasks' ? routeId : undefined,
      }),
    );
  }, [requestedId, given, user, personalSpace, routeSpace, category, routeId]);

  // A saved task: the working copy becomes the cached task when it arrives or when another task is opened, and
  // takes the server's later changes, all but the description being typed.
  const seen = useRef<{ id?: string; print: string }>({ print: '' });
  useEffect(() => {
    if (!requestedId || !originalTask || originalTask.id !== requestedId) return;
    const print = fingerprint(originalTask);
    if (seen.current.id !== requestedId) {
      seen.current = { id: requestedId, print };
      setDraft({ ...originalTask });
    } else if (seen.current.print !== print) {
      seen.current.print = print;
      setDraft((d) => ({ ...d, ...withoutDescription(originalTask) }));
    }
  }, [requestedId, originalTask]);

  const space = routeSpace ?? resolveProject(draft?.project ?? originalTask?.project ?? undefined);
  const draftSpaceId = draft?.project?.id ?? (requestedId ? undefined : (routeSpace ?? personalSpace)?.id);
  const states = useSpaceStates(draftSpaceId);

  const updateTask = useCallback(
    (change: TaskChange) => {
      const edit = (d: WorkingCopy | undefined) => (d ? ({ ...d, ...change, isUpdated: true } as WorkingCopy) : d);
      latest.current = edit(latest.current);
      setDraft(edit);
      if (!savedTaskId) return;
      const variables = taskChangeVariables(change.id ?? savedTaskId, change);
      if (Object.keys(variables).length > 1) void sendUpdate({ variables });
    },
    [savedTaskId, sendUpdate],
  );

  // A working copy without a state takes its space's default one.
  const defaultState = resolveDefaultState(states);
  useEffect(() => {
    if (!draft || draft.stateProject || !defaultState) return;
    if (draft.id !== (requestedId ?? draft.id)) return;
    if (savedTaskId) updateTask({ stateProject: defaultState });
    else setDraft((d) => (d && !d.stateProject ? { ...d, stateProject: defaultState } : d));
  }, [draft, defaultState, savedTaskId, requestedId, updateTask]);

  const handleCloseModal = useCallback(() => {
    // A title typed just now counts: it is handed over before the dialog decides whether anything changed.
    pending.flush();
    const draft = latest.current;
    // A task that is never created takes its timing with it.
    const discard = () => {
      if (!requestedId && draft?.id) useTimerStore.getState().stopTimer(draft.id);
      setModal();
    };
    if (requestedId || !draft?.isUpdated) {
      discard();
      return;
    }
    const name = draft.name || t('taskmanagement.task');
    openDialog({
      theme: 'light',
      imageHeader: createElement(Icon, { icon: qvTask, size: 'small' }),
      title: name,
      body: t('taskmanagement.sure-discard-name', { name }),
      primaryButton: { text: t('general.cancel') },
      secondaryButton: { text: t('general.discard'), onClick: discard },
    });
  }, [requestedId, pending, setModal, t]);

  return {
    draft,
    setDraft,
    originalTask: originalTask as Task | undefined,
    savedTaskId,
    updateTask,
    handleCloseModal,
    pending,
    space,
    spaces,
    personalSpace,
    states,
  };
}
