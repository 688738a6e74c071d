import { useTranslation } from 'react-i18next';
import type { Task, User } from '../../../../js/types';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { cn, Icon, qvClose } from '../../../../vestrel';
import { fullName, UserAvatar } from '../../UserAvatar';
import type { MenuItemComponent } from '../menu-item';

export interface ListUsersProps {
  task: Pick<Task, 'id'> & { users?: Pick<User, 'id'>[] | null; project?: { id?: string | null } | null };
  Item: MenuItemComponent;
  onClick: (userId: string) => void;
}

/** The members of the task's space; the assigned ones marked, each choice reported by id. */
export function ListUsers({ task, Item, onClick }: ListUsersProps) {
  const { t } = useTranslation();
  const { space } = useSpaceData({ projectId: task.project?.id ?? undefined });
  const members = (space?.users ?? []) as User[];
  const assigned = new Set((task.users ?? []).map((u) => u.id));
  if (!members.length) {
    return (
      <Item disabled>
        <span className="text-tertiaryText">{t('task_menu.all_assigned')}</span>
      </Item>
    );
  }
  return (
    <>
      {members.map((member) => {
        const on = assigned.has(member.id);
        return (
          <Item key={member.id} className={cn('group', on && 'bg-selected')} onClick={() => onClick(member.id)}>
            <UserAvatar user={member} className="size-5 min-w-5" />
            <span className={cn('truncate', on && 'text-tertiaryText')}>{fullName(member) || member.email}</span>
            {on && <Icon icon={qvClose} size="xsmall" className="ml-auto" />}
          </Item>
        );
      })}
    </>
  );
}
