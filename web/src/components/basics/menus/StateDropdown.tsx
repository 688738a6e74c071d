import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { GET_STATES_PROJECT } from '../../../js/graphql/lists';
import type { StateProject, Task } from '../../../js/types';
import { resolveDoneState } from '../../../utils/helpers/task-states';
import { cn, DropdownMenu, Icon, qvCheck, qvChrevronRight, showToast } from '../../../vestrel';
import { stateIcon } from './StateIconMenu';

type TaskLike = Pick<Task, 'id'> & { stateProject?: Pick<StateProject, 'id' | 'icon' | 'value'> | null; project?: { id: string } | null };

export interface StateDropdownProps {
  task: TaskLike;
  variant?: 'taskview';
  /** Receives the task's id and the chosen state record. */
  edit: (change: { id: string; stateProject: StateProject }) => void;
}

const capitalise = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

/** The state after the task's own (by name), wrapping to the first; the first when it has none. */
export function nextState(states: readonly StateProject[], current: string | null | undefined): StateProject | undefined {
  if (!states.length) return undefined;
  if (!current) return states[0];
  const at = states.findIndex((s) => s.value === current);
  return states[(at + 1) % states.length];
}

/** A task's state picker: the states of its space, and in the task dialog "next state" and "complete". */
export function StateDropdown({ task, variant, edit }: StateDropdownProps) {
  const { t } = useTranslation();
  const space = task.project?.id;
  const [open, setOpen] = useState(false);
  // Outside the dialog the states matter only once the menu is open: a board's rows watch nothing meanwhile.
  const { data } = useQuery(GET_STATES_PROJECT, { variables: { project: space }, skip: !space || (variant !== 'taskview' && !open) });
  const states = ((data as { getStatesProject?: StateProject[] | null } | undefined)?.getStatesProject ?? []) as StateProject[];
  const current = task.stateProject;
  const done = resolveDoneState(states);
  const choose = (state: StateProject | undefined) => state && edit({ id: task.id, stateProject: state });

  const onOpenChange = (next: boolean) => {
    if (next && !space) {
      showToast({ variant: 'info', title: t('taskmanagement.noproject-title'), description: t('taskmanagement.noproject') });
    }
    setOpen(next);
  };

  const trigger = (
    <button type="button" className="flex items-center gap-2" aria-label={current?.value ?? t('general.unassigned')}>
      {stateIcon(current?.icon ?? 6, variant === 'taskview' ? 18 : 16)}
      {variant === 'taskview' && <span>{current?.value ? capitalise(current.value) : t('general.unassigned')}</span>}
    </button>
  );

  return (
    <div className="flex items-center gap-1">
      <DropdownMenu open={open} onOpenChange={onOpenChange}>
        <DropdownMenu.Trigger>{trigger}</DropdownMenu.Trigger>
        <DropdownMenu.Content>
          {space &&
            states.map((s) => (
              <DropdownMenu.Item key={s.id} onClick={() => choose(s)} className={cn(s.value === current?.value && 'font-bold')}>
                {stateIcon(s.icon)}
                <span>{s.value}</span>
              </DropdownMenu.Item>
            ))}
        </DropdownMenu.Content>
      </DropdownMenu>
      {variant === 'taskview' && (
        <>
          <button type="button" aria-label={t('taskmanagement.nextstate')} title={t('taskmanagement.nextstate')} onClick={() => choose(nextState(states, current?.value))}>
            <Icon icon={qvChrevronRight} size="small" />
          </button>
          <button
            type="button"
            aria-label={t('taskmanagement.complete')}
            title={t('taskmanagement.complete')}
            className={cn('rounded-sm', done && current?.id === done.id && 'bg-[#05d677]/15 text-[#05d677]')}
            onClick={() => choose(done)}
          >
            <Icon icon={qvCheck} size="small" />
          </button>
        </>
      )}
    </div>
  );
}
