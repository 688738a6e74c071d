import { useTranslation } from 'react-i18next';
import { Button, cn, Dialog, Icon, qvClose, qvPlus } from '../../../../vestrel';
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
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Content className="z-[1100] w-[460px] max-w-[92vw] gap-3" aria-describedby={undefined}>
        <Dialog.Title>{`${editing ? t('general.edit') : t('general.create')} · ${t('templates.list_title')}`}</Dialog.Title>
        <p className="text-sm text-secondaryText">{t('templates.list_hint')}</p>
        <label className="flex w-full flex-col gap-1 text-sm font-medium">
          {t('general.name')}
          <input
            autoFocus
            data-testid="list-template-name"
            className="h-9 rounded-md border border-primaryBorder bg-primary px-2 text-sm outline-none focus:border-blue"
            placeholder={t('templates.list_name_placeholder')}
            value={name}
            onChange={(e) => setName(e.target.value)}
          />
        </label>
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
        <div className="flex w-full justify-end gap-2">
          <Button variant="secondary" size="small" onClick={onClose}>
            {t('general.cancel')}
          </Button>
          <Button size="small" disabled={!name.trim() || saving} isLoading={saving} onClick={onSave}>
            {editing ? t('general.save') : t('general.create')}
          </Button>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
