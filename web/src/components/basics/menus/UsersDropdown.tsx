import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { User } from '../../../js/types';
import { cn, DropdownMenu, Icon, qvCheck, qvUser, showToast } from '../../../vestrel';
import { fullName, isUnregistered, UserAvatar } from '../UserAvatar';
import { MenuSearchInput } from './MenuSearchInput';

type Person = Pick<User, 'id'> & Partial<User>;

export interface UsersDropdownProps {
  /** The people who may be assigned. */
  allUsers: Person[];
  /** The people assigned now. */
  users: Person[];
  update: (users: Person[]) => void;
  limit?: number;
  trigger?: ReactNode;
}

/** The members whose first and last name contain the text, in any case. */
export function matchUsers<T extends Person>(people: readonly T[], text: string): T[] {
  const wanted = text.trim().toLowerCase();
  if (!wanted) return [...people];
  return people.filter((u) => `${u.firstname ?? ''} ${u.lastname ?? ''}`.toLowerCase().includes(wanted));
}

/** The assignees shown on the trigger: the first `limit` that have a picture, and how many assignees pass `limit`. */
export function shownAssignees<T extends { profileImg?: string | null }>(users: readonly T[], limit: number): { shown: T[]; more: number } {
  return { shown: users.filter((u) => !!u.profileImg).slice(0, limit), more: Math.max(0, users.length - limit) };
}

/** A task's assignees: their avatars, and a searchable menu of the members to add or remove. */
export function UsersDropdown({ allUsers, users, update, limit = 3, trigger }: UsersDropdownProps) {
  const { t } = useTranslation();
  const [text, setText] = useState('');
  const assigned = new Set(users.map((u) => u.id));
  const { shown, more } = shownAssignees(users, limit);

  const choose = (member: Person) => {
    if (isUnregistered(member)) {
      showToast({ variant: 'info', title: t('taskmanagement.user_must_register'), description: t('taskmanagement.user_must_register_text') });
      return;
    }
    update(assigned.has(member.id) ? users.filter((u) => u.id !== member.id) : [...users, member]);
  };

  return (
    <DropdownMenu onOpenChange={(open) => !open && setText('')}>
      <DropdownMenu.Trigger>
        {trigger ?? (
          <button type="button" data-testid="users-trigger" className="flex items-center gap-0.5 text-sm">
            {users.length === 0 ? (
              <span className="text-tertiaryText">{t('taskmanagement.nousers')}</span>
            ) : (
              <>
                {/* Assignees without a picture still leave something to click. */}
                {shown.length === 0 && more === 0 && <Icon icon={qvUser} size="small" color="tertiaryText" data-testid="assignees-icon" />}
                {shown.map((u) => (
                  <UserAvatar key={u.id} user={u} data-testid="assignee-avatar" />
                ))}
                {more > 0 && (
                  <span data-testid="assignee-more" className="flex h-5 min-w-5 items-center justify-center rounded-[4px] bg-secondary px-1 text-[10px] font-semibold">
                    {`+${more}`}
                  </span>
                )}
              </>
            )}
          </button>
        )}
      </DropdownMenu.Trigger>
      <DropdownMenu.Content className="max-h-[300px] w-[300px]">
        <MenuSearchInput
          data-testid="users-search"
          className="mb-1"
          placeholder={t('profile.admins.searchbyname')}
          value={text}
          onChange={(e) => setText(e.target.value)}
        />
        {allUsers.length === 0 && <div className="px-2.5 py-2 text-sm text-tertiaryText">{t('taskmanagement.only_member')}</div>}
        {matchUsers(allUsers, text).map((member) => {
          const pending = isUnregistered(member);
          const on = assigned.has(member.id);
          return (
            <DropdownMenu.Item
              key={member.id}
              data-testid="user-option"
              data-selected={on || undefined}
              className={cn(on && 'bg-selected', pending && 'opacity-50')}
              onSelect={(e) => e.preventDefault()}
              onClick={() => choose(member)}
            >
              <UserAvatar user={member} />
              <span className="truncate">{pending ? member.email : fullName(member)}</span>
              {on && <Icon icon={qvCheck} size="small" className="ml-auto" />}
            </DropdownMenu.Item>
          );
        })}
      </DropdownMenu.Content>
    </DropdownMenu>
  );
}
