import { useTranslation } from 'react-i18next';
import { Button, cn, Icon, qvClose, qvPlus } from '../../../../vestrel';
import { BuilderFrame } from './BuilderFrame';
import { stateIcon } from '../../../basics/menus/StateIconMenu';

/** A task of the list builder; a pending one still copies its source task and awaits review. */
export interface BuilderTask {
  id: string;
  name: string;
  pending?: boolean;
}

export interface ListTemplateDialogProps {
  open: boolean;
  editing?: boolean;
  name: string;
  setName: (name: string) => void;
  tasks: BuilderTask[];
  saving?: boolean;
  onConfirm: (task: BuilderTask) => void;
  onEdit: (task: BuilderTask) => void;
  onRemove: (task: BuilderTask) => void;
  onAdd: () => void;
  onSave: () => void;
  onClose: () => void;
}

/** The list-template builder: a name and the template tasks a new list starts with. */
export function ListTemplateDialog(props: ListTemplateDialogProps) {
  const { open, editing, name, setName, tasks, saving, onConfirm, onEdit, onRemove, onAdd, onSave, onClose } = props;
  const { t } = useTranslation();
  const pending = tasks.some((x) => x.pending);
  return (
    <BuilderFrame
      open={open}
      editing={editing}
      title={t('templates.list_title')}
      hint={t('templates.list_hint')}
      name={name}
      setName={setName}
      namePlaceholder={t('templates.list_name_placeholder')}
      nameTestId="list-template-name"
      saving={saving}
      onSave={onSave}
      onClose={onClose}
    >
        <div className="flex w-full flex-col gap-1 text-sm font-medium">
          {t('general.task_plural')}
          <div className="flex max-h-[280px] flex-col gap-1 overflow-y-auto">
            {tasks.length === 0 && <span className="py-1 text-tertiaryText">{t('templates.list_no_tasks')}</span>}
            {tasks.map((task) => (
              <div
                key={task.id}
                data-testid="template-task"
                data-pending={task.pending || undefined}
                className={cn('group flex items-center gap-2 rounded-md px-2 py-1', task.pending ? 'border border-dashed border-primaryBorder' : 'hover:bg-hover')}
              >
                {task.pending ? (
                  <>
                    <span className="flex-1 truncate">{task.name || t('general.untitled')}</span>
                    <Button size="xsmall" variant="secondary" onClick={() => onConfirm(task)}>
                      {t('general.confirm')}
                    </Button>
                    <Button size="xsmall" variant="ghost" onClick={() => onEdit(task)}>
                      {t('general.edit')}
                    </Button>
                    <Button size="xsmall" variant="ghost" onClick={() => onRemove(task)}>
                      {t('general.discard')}
                    </Button>
                  </>
                ) : (
                  <>
                    <button type="button" className="flex-1 truncate text-left" onClick={() => onEdit(task)}>
                      {task.name || t('general.untitled')}
                    </button>
                    <button type="button" aria-label={t('general.delete')} className="invisible group-hover:visible" onClick={() => onRemove(task)}>
                      <Icon icon={qvClose} size="xsmall" />
                    </button>
                  </>
                )}
              </div>
            ))}
          </div>
          <button type="button" className="flex w-fit items-center gap-1 text-sm text-secondaryText hover:text-primaryText" onClick={onAdd}>
            <Icon icon={qvPlus} size="xsmall" />
            {t('templates.add_task')}
          </button>
        </div>
        {pending && (
          <p className="flex items-start gap-2 text-xs text-secondaryText">
            <span className="text-yellow">{stateIcon(111, 14)}</span>
            {t('templates.list_pending_note')}
          </p>
        )}
    </BuilderFrame>
  );
}
