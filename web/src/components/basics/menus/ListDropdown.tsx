import { useTranslation } from 'react-i18next';
import type { Tag, Task } from '../../../js/types';
import { useParams } from '../../../hooks/use-params-wrapper';
import { useTagCreate } from '../../../hooks/tags/use-tag-create';
import { useTagData } from '../../../hooks/tags/use-tag-data';
import { useTagDelete } from '../../../hooks/tags/use-tag-delete';
import { cn, DropdownMenu, Icon, qvClose, qvList, qvListX, qvPlus } from '../../../vestrel';

export interface ListDropdownProps {
  task: Pick<Task, 'id'> & { sprint?: (Pick<Tag, 'id'> & Partial<Tag>) | null; project?: { id: string } | null };
  edit: (change: { id: string; sprint: Tag | null }) => void;
  variant?: 'card';
}

/** A task's list: its name, and a menu of the space's other lists, "Unassign List" and "Create New List". */
export function ListDropdown({ task, edit, variant }: ListDropdownProps) {
  const { t } = useTranslation();
  const { project: routeSpace } = useParams();
  const projectId = task.project?.id ?? routeSpace;
  const { lists } = useTagData({ projectId });
  const currentId = task.sprint?.id;
  const current = currentId ? (lists.find((l) => l.id === currentId) ?? task.sprint) : null;

  const trigger =
    variant === 'card' ? (
      <button type="button" data-testid="list-trigger" className="flex items-center gap-1 text-xs text-secondaryText">
        <Icon icon={qvList} size="xsmall" />
        {current?.name && <span className="max-w-[80px] truncate">{current.name}</span>}
      </button>
    ) : (
      <button type="button" data-testid="list-trigger" className={cn('flex items-center gap-1.5 text-sm', !current && 'text-tertiaryText')}>
        <Icon icon={qvList} size="small" />
        <span>{current?.name || t('general.unassignedlist')}</span>
      </button>
    );

  return (
    <DropdownMenu>
      <DropdownMenu.Trigger>{trigger}</DropdownMenu.Trigger>
      <DropdownMenu.Content className="max-h-[300px]">
        <ListMenu task={task} edit={edit} lists={lists} current={current} projectId={projectId} />
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}

/** The menu's entries; mounted only while the menu is open, so a board's cards open no tag operations. */
function ListMenu({
  task,
  edit,
  lists,
  current,
  projectId,
}: Pick<ListDropdownProps, 'task' | 'edit'> & { lists: Tag[]; current: (Pick<Tag, 'id'> & Partial<Tag>) | null | undefined; projectId?: string | null }) {
  const { t } = useTranslation();
  const { handleNewTag } = useTagCreate({ projectId });
  const { handleDeleteTag } = useTagDelete({ projectId });
  const currentId = current?.id;
  return (
    <>
      {lists
        .filter((l) => l.id !== currentId)
        .map((list) => (
          <DropdownMenu.Item key={list.id} data-testid="list-option" className="group" onClick={() => edit({ id: task.id, sprint: list })}>
            <Icon icon={qvList} size="small" />
            <span className="truncate">{list.name}</span>
            <button
              type="button"
              aria-label={`${t('general.delete')} ${list.name ?? ''}`}
              className="ml-auto hidden group-hover:flex"
              onClick={(e) => {
                e.stopPropagation();
                handleDeleteTag(list, true);
              }}
            >
              <Icon icon={qvClose} size="xsmall" />
            </button>
          </DropdownMenu.Item>
        ))}
      {current && (
        <DropdownMenu.Item onClick={() => edit({ id: task.id, sprint: null })}>
          <Icon icon={qvListX} size="small" />
          <span>{t('task_menu.unassign_list')}</span>
        </DropdownMenu.Item>
      )}
      <DropdownMenu.Item onClick={() => handleNewTag(true)}>
        <Icon icon={qvPlus} size="small" />
        <span>{t('taskmanagement.createnewlist')}</span>
      </DropdownMenu.Item>
    </>
  );
}
