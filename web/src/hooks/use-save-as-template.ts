import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '../components/stores/dashboard-state';
import type { Task } from '../js/types';
import { useTemplates } from './use-templates';

export interface SaveAsTemplateOptions {
  type: 'task' | 'list' | 'space';
  name?: string | null;
  task?: Partial<Task> | null;
  listId?: string | null;
  spaceId?: string | null;
  /** The list's space. */
  project?: string | null;
}

/** The task dialog's argument that makes a template task: what to prefill, and who hears of the new task. */
export interface TemplateTaskRequest {
  isTemplate: true;
  aiTask?: Partial<Task>;
  onCreated?: (id: string, name?: string | null) => void;
}

/** The payloads of the two template builders. */
export interface SpaceTemplateFile {
  /** The template being edited; none for a new one. */
  templateId?: string | null;
  spaceId?: string | null;
  name?: string | null;
  /** Starts with the default workflow states (a linked space's own states replace them once read). */
  withDefaults?: boolean;
}
export interface ListTemplateFile {
  /** The template being edited, with its tasks; none for a new one. */
  templateId?: string | null;
  tasks?: { id: string; name: string }[] | null;
  listId?: string | null;
  project?: string | null;
  name?: string | null;
}

/** Saves a task, a list or a space as a template, through the dialog that builds each. */
export function useSaveAsTemplate() {
  const { t } = useTranslation();
  const { createTemplate } = useTemplates({ skipQuery: true });

  const saveAsTemplate = useCallback(
    ({ type, name, task, listId, spaceId, project }: SaveAsTemplateOptions) => {
      const { setModal } = useDashboardStore.getState();
      if (type === 'space') {
        setModal('spaceTemplate', { spaceId, name } satisfies SpaceTemplateFile);
        return;
      }
      if (type === 'list') {
        setModal('listTemplate', { listId, project, name } satisfies ListTemplateFile);
        return;
      }
      const { id: _id, idCode: _code, ...fields } = task ?? {};
      const request: TemplateTaskRequest = {
        isTemplate: true,
        aiTask: fields,
        onCreated: (id, createdName) => {
          const title = createdName?.trim() || name?.trim() || t('general.untitled');
          void createTemplate({ name: title, type: 'task', tasks: [id] });
        },
      };
      setModal('task', request);
    },
    [createTemplate, t],
  );

  return { saveAsTemplate };
}
