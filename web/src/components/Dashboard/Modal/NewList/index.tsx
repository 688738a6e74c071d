import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { GET_STATES_PROJECT } from '../../../../js/graphql/lists';
import type { Length, StateProject, Template } from '../../../../js/types';
import { useTagCreate, type NewListFile } from '../../../../hooks/tags/use-tag-create';
import { useTaskCreate } from '../../../../hooks/tasks/use-task-create';
import { generateCuid } from '../../../../utils/optimistic';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { Button, Dialog, Icon, qvBiTaskMono, qvChrevronRight, qvClose, qvList, qvPlus } from '../../../../vestrel';
import { NameField } from '../components/NameField';
import { TemplatePicker } from '../components/TemplatePicker';
import { plannedState } from './planned-state';

export const NEW_LIST_COLOR = '#d5e1e4';

/** A task the new list will start with. */
export interface PlannedTask {
  key: string;
  name: string;
  color?: string | null;
  priority?: number | null;
  length?: Length | null;
  cover?: string | null;
  stateName?: string | null;
}

const lengthInput = (l: Length | null | undefined) => (l ? { weeks: l.weeks ?? 0, days: l.days ?? 0, hours: l.hours ?? 0, minutes: l.minutes ?? 0 } : null);

/** A template's tasks as planned tasks. */
export function plannedFromTemplate(template: Pick<Template, 'tasks'>): PlannedTask[] {
  return (template.tasks ?? []).map((task) => ({
    key: generateCuid(),
    name: task.name ?? '',
    color: task.color,
    priority: task.priority,
    length: task.length,
    cover: task.cover,
    stateName: task.stateProject?.value,
  }));
}

/** The new-list dialog: a named list of a space and the tasks it starts with, from scratch or a template. */
export function NewList({ file }: { file?: unknown }) {
  const { t } = useTranslation();
  const { projectId, callback } = (file ?? {}) as NewListFile;
  const { setTag } = useTagCreate({ projectId });
  const { setTask } = useTaskCreate();
  const { data } = useQuery(GET_STATES_PROJECT, { variables: { project: projectId }, skip: !projectId, fetchPolicy: 'cache-first' });
  const states = ((data as { getStatesProject?: StateProject[] | null } | undefined)?.getStatesProject ?? []) as StateProject[];
  const [name, setName] = useState('');
  const [tasks, setTasks] = useState<PlannedTask[]>([]);
  const [saving, setSaving] = useState(false);
  const close = () => useDashboardStore.getState().setModal();

  const create = async () => {
    const listName = name.trim();
    if (!listName || saving || !projectId) return;
    setSaving(true);
    try {
      const made = await setTag({ name: listName, project: projectId, isSprint: true, color: NEW_LIST_COLOR });
      const listId = made.data?.setTag?.id;
      if (!listId || made.error) return;
      const at = Date.now();
      await Promise.all(
        tasks
          .filter((p) => p.name.trim())
          .map((p) =>
            setTask({
              variables: {
                id: generateCuid(),
                name: p.name.trim(),
                project: projectId,
                sprint: listId,
                stateProject: plannedState(states, p.stateName)?.id,
                color: p.color ?? null,
                priority: p.priority ?? null,
                length: lengthInput(p.length),
                cover: p.cover ?? null,
                positionSection: at,
                positionAsignee: at,
                positionDuedate: at,
              },
            }).catch(() => undefined),
          ),
      );
      callback?.(listId);
      close();
    } finally {
      setSaving(false);
    }
  };

  const rename = (key: string, text: string) => setTasks((list) => list.map((p) => (p.key === key ? { ...p, name: text } : p)));

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <Dialog.Content className="w-[460px] max-w-[92vw] max-h-[80vh] gap-4" aria-describedby={undefined}>
        <div className="flex w-full items-center gap-2 pr-6">
          <Icon icon={qvList} size="small" />
          <Dialog.Title className="w-auto">{t('taskmanagement.create_list')}</Dialog.Title>
          <Icon icon={qvChrevronRight} size="xsmall" color="tertiaryText" />
          <TemplatePicker
            kind="list"
            onSelect={(template) => {
              if (!name.trim()) setName(template.name ?? '');
              setTasks(plannedFromTemplate(template));
            }}
          />
        </div>
        <NameField
          label={t('general.name')}
          data-testid="new-list-name"
          placeholder={t('taskmanagement.typename')}
          value={name}
          onChange={(e) => setName(e.target.value)}
          onEnter={() => void create()}
        />
        <div className="flex w-full flex-col gap-1 text-sm font-medium">
          {t('general.task_plural')}
          <div className="flex max-h-[240px] flex-col gap-1 overflow-y-auto rounded-md border border-primaryBorder p-1">
            {tasks.length === 0 && <span className="px-2 py-1.5 text-tertiaryText">{t('templates.list_no_tasks')}</span>}
            {tasks.map((p) => (
              <div key={p.key} data-testid="planned-task" className="group flex items-center gap-2 px-1">
                <Icon icon={qvBiTaskMono} size="small" />
                <input
                  className="h-8 flex-1 bg-transparent text-sm outline-none"
                  placeholder={t('taskmanagement.typename')}
                  aria-label={t('taskmanagement.typename')}
                  value={p.name}
                  onChange={(e) => rename(p.key, e.target.value)}
                />
                <button
                  type="button"
                  aria-label={t('general.delete')}
                  className="invisible group-hover:visible"
                  onClick={() => setTasks((list) => list.filter((x) => x.key !== p.key))}
                >
                  <Icon icon={qvClose} size="xsmall" />
                </button>
              </div>
            ))}
          </div>
          <button
            type="button"
            className="flex w-fit items-center gap-1 px-1 text-sm text-secondaryText hover:text-primaryText"
            onClick={() => setTasks((list) => [...list, { key: generateCuid(), name: '' }])}
          >
            <Icon icon={qvPlus} size="xsmall" />
            {t('templates.add_task')}
          </button>
        </div>
        <div className="flex w-full justify-end gap-2">
          <Button variant="secondary" size="small" onClick={close}>
            {t('general.cancel')}
          </Button>
          <Button size="small" disabled={!name.trim() || saving} isLoading={saving} onClick={() => void create()}>
            {t('general.create')}
          </Button>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}

export default NewList;
