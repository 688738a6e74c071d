// The two template builders with their data; loaded only once one of them opens.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import type { Task } from '../../../../js/types';
import type { SetTaskVariables } from '../../../../js/graphql/tasks';
import { GET_TEMPLATES } from '../../../../js/graphql/tags';
import { useTaskCreate } from '../../../../hooks/tasks/use-task-create';
import { useTaskData } from '../../../../hooks/tasks/use-task-data';
import { useTemplates } from '../../../../hooks/use-templates';
import type { ListTemplateFile, SpaceTemplateFile, TemplateTaskRequest } from '../../../../hooks/use-save-as-template';
import { generateCuid } from '../../../../utils/optimistic';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { ListTemplateDialog, type BuilderTask } from './ListTemplateDialog';
import { DEFAULT_STATES, newBuilderState, SpaceTemplateDialog, type BuilderState } from './SpaceTemplateDialog';

const ids = (list: { id: string }[] | null | undefined) => (list ?? []).filter(Boolean).map((x) => x.id);

/** A template copy of a board task: every field it carries, as a new template task of its own. */
export function templateCopy(source: Task, at: number = Date.now()): SetTaskVariables {
  const { weeks = 0, days = 0, hours = 0, minutes = 0 } = source.length ?? {};
  return {
    id: generateCuid(),
    isTemplate: true,
    name: source.name ?? '',
    stateProject: source.stateProject?.id ?? null,
    project: source.project?.id ?? null,
    color: source.color ?? null,
    sprint: source.sprint?.id ?? null,
    users: ids(source.users),
    logo: source.logo ?? null,
    cover: source.cover ?? null,
    length: source.length ? { weeks, days, hours, minutes } : null,
    files: ids(source.files),
    deadline: source.deadline ?? null,
    priority: source.priority ?? null,
    tags: ids(source.tags),
    recurrentFrequency: source.recurrentFrequency ?? null,
    recurrentAmount: source.recurrentAmount ?? null,
    positionSection: at,
    positionAsignee: at,
    positionDuedate: at,
  };
}

/** The task dialog's prefill for a template copy of `source`: every field but its id and code. */
function prefill(source: Task | undefined): Partial<Task> | undefined {
  if (!source) return undefined;
  const { id: _id, idCode: _code, ...fields } = source;
  return fields;
}

export function SpaceTemplateBuilder({ file, onDone }: { file: SpaceTemplateFile; onDone: () => void }) {
  const { createSpaceTemplate, editSpaceTemplate, getSpaceStates, creating, editing } = useTemplates({ skipQuery: true });
  const [name, setName] = useState(file.name ?? '');
  const [states, setStates] = useState<BuilderState[]>(() => (file.withDefaults ? DEFAULT_STATES.map((s) => newBuilderState(s.name, s.icon)) : []));
  useEffect(() => {
    if (!file.spaceId) return;
    let live = true;
    void getSpaceStates(file.spaceId).then((found) => live && found.length > 0 && setStates(found.map((s) => newBuilderState(s.name, s.icon))));
    return () => {
      live = false;
    };
  }, [file.spaceId, getSpaceStates]);
  const templateId = file.templateId;
  return (
    <SpaceTemplateDialog
      open
      editing={!!templateId}
      name={name}
      setName={setName}
      states={states}
      setStates={setStates}
      saving={templateId ? editing : creating}
      onClose={onDone}
      onSave={() => {
        const kept = states.map((s) => ({ name: s.name.trim(), icon: s.icon })).filter((s) => s.name);
        const saved = templateId
          ? editSpaceTemplate({ id: templateId, spaceId: file.spaceId, name: name.trim(), states: kept })
          : createSpaceTemplate(name.trim(), kept);
        void saved.then(onDone);
      }}
    />
  );
}

export function ListTemplateBuilder({ file, onDone }: { file: ListTemplateFile; onDone: () => void }) {
  const { t } = useTranslation();
  const templateId = file.templateId;
  const client = useApolloClient();
  const { createTemplate, editTemplate, creating, editing } = useTemplates({ skipQuery: true });
  const { setTask } = useTaskCreate();
  const modal = useDashboardStore((s) => s.modal);
  const { tasks: sources } = useTaskData({ projectId: file.project, listId: file.listId, skip: !file.listId || !file.project });
  const [name, setName] = useState(file.name ?? '');
  const [rows, setRows] = useState<BuilderTask[]>(() => (file.tasks ?? []).map((x) => ({ id: x.id, name: x.name })));
  const [hidden, setHidden] = useState(false);
  const seeded = useRef(false);

  // The source list's tasks arrive once, each waiting for review.
  useEffect(() => {
    if (seeded.current || !file.listId || !sources.length) return;
    seeded.current = true;
    setRows(sources.map((s) => ({ id: s.id, name: s.name ?? '', pending: true })));
  }, [sources, file.listId]);

  // Back as soon as the task dialog it gave way to has closed.
  useEffect(() => {
    if (!hidden || modal) return;
    setHidden(false);
    if (!templateId) return;
    // The template's tasks as the cache holds them now, with any name changed in the task dialog.
    const current = client.readQuery({ query: GET_TEMPLATES })?.getTemplates?.find((x) => x.id === templateId)?.tasks ?? [];
    if (current.length) setRows((list) => list.map((r) => ({ ...r, name: current.find((c) => c.id === r.id)?.name ?? r.name })));
  }, [hidden, modal, templateId, client]);

  const sourceOf = (row: BuilderTask) => sources.find((s) => s.id === row.id);
  const replace = (row: BuilderTask, next: BuilderTask) => setRows((list) => list.map((r) => (r.id === row.id ? next : r)));
  const openTaskDialog = (request: TemplateTaskRequest | { id: string; isTemplate: true }) => {
    setHidden(true);
    useDashboardStore.getState().setModal('task', request);
  };

  return (
    <ListTemplateDialog
      open={!hidden}
      editing={!!templateId}
      name={name}
      setName={setName}
      tasks={rows}
      saving={templateId ? editing : creating}
      onClose={onDone}
      onRemove={(row) => setRows((list) => list.filter((r) => r.id !== row.id))}
      onConfirm={(row) => {
        const source = sourceOf(row);
        if (!source) return;
        const variables = templateCopy(source);
        void setTask({ variables }).then((result) => {
          const made = result.data?.setTask;
          if (made) replace(row, { id: made.id, name: made.name ?? row.name });
        });
      }}
      onEdit={(row) => {
        if (!row.pending) {
          openTaskDialog({ id: row.id, isTemplate: true });
          return;
        }
        openTaskDialog({
          isTemplate: true,
          aiTask: prefill(sourceOf(row)),
          onCreated: (id, createdName) => replace(row, { id, name: createdName?.trim() || row.name }),
        });
      }}
      onAdd={() =>
        openTaskDialog({
          isTemplate: true,
          onCreated: (id, createdName) => setRows((list) => [...list, { id, name: createdName?.trim() || t('general.untitled') }]),
        })
      }
      onSave={() => {
        const tasks = rows.filter((r) => !r.pending).map((r) => r.id);
        const saved = templateId ? editTemplate({ id: templateId, name: name.trim(), tasks }) : createTemplate({ name: name.trim(), type: 'list', tasks });
        void saved.then(onDone);
      }}
    />
  );
}

