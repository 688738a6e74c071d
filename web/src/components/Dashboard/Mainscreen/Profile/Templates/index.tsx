import { useTranslation } from 'react-i18next';
import { getTemplateKind, useTemplates, type TemplateKind } from '../../../../../hooks/use-templates';
import type { ListTemplateFile, SpaceTemplateFile } from '../../../../../hooks/use-save-as-template';
import type { Template } from '../../../../../js/types';
import { generateCuid } from '../../../../../utils/optimistic';
import {
  ButtonIcon,
  Icon,
  Skeleton,
  openDialog,
  qvBiTaskMono,
  qvBrackets,
  qvClipboardPlus,
  qvPlus,
  qvTrash,
  qvWorkspace,
  showToast,
  type IconDrawing,
} from '../../../../../vestrel';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import { Header } from '../Header';

const SECTIONS: { kind: Extract<TemplateKind, 'task' | 'list' | 'space'>; title: string; description: string; icon: IconDrawing }[] = [
  {
    kind: 'task',
    title: 'Task templates',
    description: 'Reuse a single task as a starting point. Add subtasks, priority, tags, and a cover so every new task starts fully set up.',
    icon: qvBiTaskMono,
  },
  {
    kind: 'list',
    title: 'List templates',
    description: 'Group a set of tasks under a named list. Load it when creating a new list to instantly recreate all its tasks.',
    icon: qvBrackets,
  },
  {
    kind: 'space',
    title: 'Space templates',
    description: 'Capture a space name with its workflow states and icons. Load it when creating a new space to apply the same setup.',
    icon: qvWorkspace,
  },
];

/** The detail line of a template: its states and its tasks with all their subtasks, where it has any. */
export function templateDetail(template: Pick<Template, 'lists' | 'tasks'>, t: (key: string, o: { count: number }) => string): string {
  const states = template.lists?.length ?? 0;
  const tasks = (template.tasks ?? []).reduce((n, task) => n + 1 + ((task as { subtasks?: unknown[] | null }).subtasks?.length ?? 0), 0);
  return [states ? t('templates.count_states', { count: states }) : '', tasks ? t('templates.count_tasks', { count: tasks }) : ''].filter(Boolean).join(' · ');
}

/** Opens a template in the dialog of its kind. */
export function openTemplate(template: Template, t: (key: string) => string): void {
  const { setModal } = useDashboardStore.getState();
  const kind = getTemplateKind(template);
  if (kind === 'task') {
    const first = template.tasks?.[0];
    if (first) setModal('task', { id: first.id, isTemplate: true });
    else showToast({ variant: 'warning', title: t('templates.no_linked_task') });
  } else if (kind === 'list') {
    const tasks = (template.tasks ?? []).map((x) => ({ id: x.id || generateCuid(), name: x.name ?? '' }));
    setModal('listTemplate', { templateId: template.id, name: template.name, tasks } satisfies ListTemplateFile);
  } else if (kind === 'space') {
    setModal('spaceTemplate', { templateId: template.id, name: template.name, spaceId: template.spaces?.[0]?.id, withDefaults: true } satisfies SpaceTemplateFile);
  }
}

/** The templates tab: task, list and space templates, each created, listed, opened, edited and deleted here. */
export default function Templates() {
  const { t } = useTranslation();
  const { templates, loading, deleteTemplate, createTemplate } = useTemplates();
  const setModal = useDashboardStore((s) => s.setModal);

  const create = (kind: string) => {
    if (kind === 'list') setModal('listTemplate', {});
    else if (kind === 'space') setModal('spaceTemplate', { withDefaults: true });
    else
      setModal('task', {
        isTemplate: true,
        onCreated: (id: string, name?: string | null) => void createTemplate({ name: name?.trim() || 'Untitled', type: 'task', tasks: id ? [id] : [] }),
      });
  };

  const remove = (template: Template) =>
    openDialog({
      title: t('templates.delete.title'),
      body: t('templates.delete.description'),
      primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void deleteTemplate(template.id) },
      secondaryButton: { text: t('general.cancel') },
    });

  return (
    <div data-testid="templates-tab" className="flex h-full min-h-0 flex-col">
      <Header icon={qvClipboardPlus} title={t('templates.title')} />
      <div className="flex min-h-0 flex-1 flex-col gap-6 overflow-y-auto p-4">
        {SECTIONS.map((section) => {
          const mine = (templates ?? []).filter((x) => getTemplateKind(x) === section.kind);
          return (
            <section key={section.kind} data-testid="templates-section" data-kind={section.kind} className="flex flex-col gap-2">
              <div className="flex items-start gap-2">
                <Icon icon={section.icon} size="medium" color="secondaryText" />
                <div className="flex flex-1 flex-col">
                  <span className="text-sm font-semibold">{section.title}</span>
                  <span className="text-xs text-tertiaryText">{section.description}</span>
                </div>
                <ButtonIcon variant="ghost" size="small" data-testid="templates-create" aria-label="+" icon={<Icon icon={qvPlus} size="small" />} onClick={() => create(section.kind)} />
              </div>
              <ul className="flex flex-col divide-y divide-primaryBorder rounded-lg border border-primaryBorder">
                {loading && !templates?.length ? (
                  <>
                    <li className="p-3"><Skeleton className="h-4 w-1/2" /></li>
                    <li className="p-3"><Skeleton className="h-4 w-1/3" /></li>
                  </>
                ) : mine.length === 0 ? (
                  <li className="px-4 py-3 text-sm text-tertiaryText">{t('templates.empty')}</li>
                ) : (
                  mine.map((template) => (
                    <li key={template.id} data-testid="template-row" data-id={template.id} className="group flex items-center gap-3 px-4 py-2.5">
                      <button type="button" data-testid="template-open" className="flex min-w-0 flex-1 flex-col text-left" onClick={() => openTemplate(template, t)}>
                        <span data-testid="template-name" className="w-full truncate text-sm">{template.name || t('general.untitled')}</span>
                        <span data-testid="template-detail" className="w-full truncate text-xs text-tertiaryText">{templateDetail(template, t)}</span>
                      </button>
                      <ButtonIcon
                        variant="ghost"
                        size="small"
                        data-testid="template-delete"
                        aria-label={t('general.delete')}
                        className="invisible group-hover:visible"
                        icon={<Icon icon={qvTrash} size="small" />}
                        onClick={() => remove(template)}
                      />
                    </li>
                  ))
                )}
              </ul>
            </section>
          );
        })}
      </div>
    </div>
  );
}
