import { Suspense, useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { Project, StateProject, Task, User } from '../../../../js/types';
import type { TaskChange } from '../../../../hooks/tasks/task-change';
import { Icon, qvBiCalendar, qvCircleCircle, qvClock, qvFlag, qvLong, qvTag, qvUsers, Separator, type IconDrawing } from '../../../../vestrel';
import { LazyBlocknoteCollab, type BlocknoteHandle } from '../../../basics/blocknote/LazyBlocknoteCollab';
import { DueDateDropdown } from '../../../basics/menus/DueDateDropdown';
import { EstimateDropdown } from '../../../basics/menus/EstimateDropdown';
import { PriorityDropdown } from '../../../basics/menus/PriorityDropdown';
import { StateDropdown } from '../../../basics/menus/StateDropdown';
import { TagsDropdown } from '../../../basics/menus/TagsDropdown';
import { UsersDropdown } from '../../../basics/menus/UsersDropdown';
import { ResponsiveInput } from '../../../basics/ResponsiveInput';
import { Files } from './components/Files';
import TrackTime from './components/TrackTime';
import type { WorkingCopy } from './task-dialog';

type Saved = WorkingCopy & { id: string };

/** The cover picture across the dialog, with "Remove Photo" on hover. */
export function Cover({ cover, updateTask }: { cover?: string | null; updateTask: (change: TaskChange) => void }) {
  const { t } = useTranslation();
  if (!cover) return null;
  return (
    <div className="group relative h-[120px] w-full overflow-hidden rounded-lg">
      <img src={cover} alt="" className="size-full object-cover" />
      <button
        type="button"
        className="absolute right-2 bottom-2 hidden rounded bg-black/60 px-2 py-1 text-xs text-white group-hover:block"
        onClick={() => updateTask({ cover: '' })}
      >
        {t('taskmanagement.removephoto')}
      </button>
    </div>
  );
}

/**
 * The task's description in the collaborative editor. A new task's description is drafted in the page under the
 * id the task will be created with, and goes with the creation as the start of that task's room.
 */
export function Description({ task, isNew, space, updateTask }: { task: Saved; isNew: boolean; space?: string | null; updateTask: (change: TaskChange) => void }) {
  const editor = useRef<BlocknoteHandle>(null);
  return (
    <div data-testid="task-description" className="min-h-[120px] cursor-text" onClick={() => editor.current?.focus()}>
      <Suspense fallback={null}>
        {isNew ? (
          <LazyBlocknoteCollab
            key={task.id}
            ref={editor}
            spaceId={space ?? undefined}
            category="tasks"
            title={task.name ?? ''}
            initialContent={task.description ?? undefined}
            updateContent={(yjsState) => updateTask({ yjsState } as TaskChange)}
          />
        ) : (
          <LazyBlocknoteCollab key={task.id} ref={editor} id={task.id} spaceId={space ?? undefined} category="tasks" title={task.name ?? ''} />
        )}
      </Suspense>
    </div>
  );
}

function Property({ icon, label, children }: { icon: IconDrawing; label: string; children: ReactNode }) {
  return (
    <>
      <div className="flex h-8 items-center gap-2 text-sm text-secondaryText">
        <Icon icon={icon} size="small" color="tertiaryText" />
        {label}
      </div>
      <div className="flex h-8 min-w-0 items-center">{children}</div>
    </>
  );
}

export interface TaskViewProps {
  task: Saved;
  updateTask: (change: TaskChange) => void;
  members: User[];
  isTemplate: boolean;
  isNew: boolean;
  space?: Project;
}

/** The dialog's body: cover, title, properties, description and files. */
export function TaskView({ task, updateTask, members, isTemplate, isNew, space }: TaskViewProps) {
  const { t } = useTranslation();
  const spaceId = task.project?.id ?? space?.id ?? null;
  const pickerTask = task as Task;
  return (
    <div data-ai-bar-anchor className="mx-auto flex w-full max-w-[720px] flex-col gap-4 px-6 py-5">
      <Cover cover={task.cover} updateTask={updateTask} />
      <ResponsiveInput
        text={task.name ?? ''}
        placeholder={t('taskmanagement.taskname')}
        className="text-2xl font-semibold"
        updateText={(name) => updateTask({ name })}
      />
      <div data-testid="task-properties" className="grid grid-cols-[140px_1fr_140px_1fr] gap-x-3 gap-y-1">
        <Property icon={qvCircleCircle} label={t('task_view.state')}>
          <StateDropdown task={{ ...pickerTask, project: spaceId ? { id: spaceId } : undefined } as never} variant="taskview" edit={({ stateProject }: { stateProject: StateProject }) => updateTask({ stateProject })} />
        </Property>
        <Property icon={qvUsers} label={t('task_view.assignees')}>
          <UsersDropdown allUsers={members} users={task.users ?? []} update={(users) => updateTask({ users: users as User[] })} />
        </Property>
        <Property icon={qvBiCalendar} label={t('task_view.due_date')}>
          <DueDateDropdown
            date={task.deadline ?? null}
            update={(deadline) => updateTask({ deadline })}
            recurrentFrequency={task.recurrentFrequency}
            recurrentAmount={task.recurrentAmount}
            onRecurrenceChange={(recurrentFrequency, recurrentAmount) => updateTask({ recurrentFrequency, recurrentAmount })}
          />
        </Property>
        <Property icon={qvFlag} label={t('task_view.priority')}>
          <PriorityDropdown task={pickerTask} edit={({ priority }) => updateTask({ priority })} />
        </Property>
        <Property icon={qvLong} label={t('task_view.estimated')}>
          <EstimateDropdown task={pickerTask} edit={({ length }) => updateTask({ length })} />
        </Property>
        <Property icon={qvTag} label={t('task_view.tags')}>
          <TagsDropdown task={{ ...pickerTask, project: spaceId ? { id: spaceId } : undefined }} edit={({ tags }) => updateTask({ tags })} />
        </Property>
        {!isTemplate && (
          <Property icon={qvClock} label={t('task_view.track_time')}>
            <TrackTime task={pickerTask} edit={updateTask} isNew={isNew} />
          </Property>
        )}
      </div>
      <Separator />
      <Description task={task} isNew={isNew} space={spaceId} updateTask={updateTask} />
      <Separator />
      <Files spaceId={spaceId} task={pickerTask} edit={updateTask} saved={!isNew} />
    </div>
  );
}

export default TaskView;
