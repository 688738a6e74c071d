import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { routeList } from '../../../../hooks/tasks/task-resolvers';
import { useTaskCreate } from '../../../../hooks/tasks/use-task-create';
import { useParams } from '../../../../hooks/use-params-wrapper';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import type { StateProject, Task } from '../../../../js/types';
import { rcolor } from '../../../../utils/constants';
import { findLowestPosition } from '../../../../utils/helpers/find-highest-position';
import { generateCuid } from '../../../../utils/optimistic';
import { Button, Icon, qvPlus, showToast } from '../../../../vestrel';
import { stateIcon } from '../../../basics/menus/StateIconMenu';
import { useTaskBoardStore } from '../../../stores/task-board-state';

export interface QuickTaskInput {
  name: string;
  column: StateProject;
  group: string;
  /** The column's shown tasks. */
  shown: readonly Task[];
  /** The board's states (the personal space's on the all-spaces board). */
  states: readonly StateProject[];
  listId?: string | null;
  spaceId?: string | null;
  userId?: string | null;
}

/** The variables of a task created on top of a column, with the column's state, due date or assignees. */
export function quickTaskVariables({ name, column, group, shown, states, listId, spaceId, userId }: QuickTaskInput) {
  const top = (key: 'positionSection' | 'positionDuedate' | 'positionAsignee') => findLowestPosition(shown, key) - 1;
  return {
    id: generateCuid(),
    name,
    stateProject: group === 'section' ? column.id : states[0]?.id,
    positionSection: top('positionSection'),
    positionDuedate: top('positionDuedate'),
    positionAsignee: top('positionAsignee'),
    deadline: group === 'duedate' && column.date ? new Date(column.date).toISOString() : null,
    sprint: routeList(listId),
    project: spaceId ?? undefined,
    length: { hours: 0, days: 0, weeks: 0 },
    users: group === 'assignee' ? [...(column.ids ?? [])] : userId ? [userId] : [],
    color: rcolor(),
  };
}

/** The row that creates tasks on top of a column, one after another. */
export function QuickTask({ column, group, open, setOpen }: { column: StateProject; group: string; open: boolean; setOpen: (open: boolean) => void }) {
  const { t } = useTranslation();
  const { project, category, id } = useParams();
  const { personalSpace } = useSpaceData();
  const { user } = useCurrentUser();
  const { setTask } = useTaskCreate();
  const [name, setName] = useState('');
  const box = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!open) return;
    setName('');
    input.current?.focus();
    const outside = (e: PointerEvent) => {
      if (box.current && !box.current.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', outside);
    return () => document.removeEventListener('pointerdown', outside);
  }, [open, setOpen]);

  if (!open) {
    return (
      <button
        type="button"
        data-testid="quick-task-open"
        className="flex h-9 w-full shrink-0 items-center gap-2 rounded-md px-2 text-sm text-tertiaryText hover:bg-hover hover:text-secondaryText"
        onClick={() => setOpen(true)}
      >
        <Icon icon={qvPlus} size="small" />
        {t('general.createquicktask')}
      </button>
    );
  }

  const send = () => {
    const text = name.trim();
    if (!text) {
      showToast({ variant: 'info', title: t('taskmanagement.taskname_empty_title'), description: t('taskmanagement.taskname_empty') });
      return;
    }
    const { columnTasks, sectionStates } = useTaskBoardStore.getState();
    const variables = quickTaskVariables({
      name: text,
      column,
      group,
      shown: columnTasks[column.id] ?? [],
      states: sectionStates,
      listId: category === 'tasks' ? id : undefined,
      spaceId: project ?? personalSpace?.id,
      userId: user?.id,
    });
    void setTask({ variables }).catch(() => undefined);
    setName('');
    input.current?.focus();
  };

  return (
    <div ref={box} data-testid="quick-task" className="flex shrink-0 flex-col gap-2 rounded-md border border-primaryBorder bg-primary p-2" onClick={(e) => e.stopPropagation()}>
      <div className="flex items-center gap-2">
        {stateIcon(column.icon)}
        <input
          ref={input}
          value={name}
          placeholder={t('general.taskname')}
          className="min-w-0 flex-1 bg-transparent text-sm outline-none"
          onChange={(e) => setName(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              send();
            } else if (e.key === 'Escape') setOpen(false);
          }}
        />
      </div>
      <div className="flex justify-end gap-2">
        <Button variant="secondary" size="small" onClick={() => setOpen(false)}>
          {t('general.cancel')}
        </Button>
        <Button size="small" onClick={send}>
          {t('general.add')}
        </Button>
      </div>
    </div>
  );
}
