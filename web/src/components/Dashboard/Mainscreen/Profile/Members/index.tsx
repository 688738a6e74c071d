import { useTranslation } from 'react-i18next';
import { useMutation, useQuery } from '@apollo/client/react';
import { isBrainUser } from '../../../../../hooks/users/brain-user';
import { useTeam } from '../../../../../hooks/teams/use-team';
import { useCurrentUser } from '../../../../../hooks/users/use-current-user';
import { GET_TEAM_ROLES, GET_USERS, SET_TEAM_ROLE } from '../../../../../js/graphql/workspace';
import type { User } from '../../../../../js/types';
import { Avatar, Button, ButtonIcon, DropdownMenu, Icon, qvBiUsers, qvEllipsis, qvMuLogo, showToast } from '../../../../../vestrel';
import { useDashboardStore } from '../../../../stores/dashboard-state';
import { Header } from '../Header';

export const ROLES = ['owner', 'admin', 'member'] as const;

/** The letter shown without a picture: the first name's, else the address's, else "U". */
export const initialOf = (u: Pick<User, 'firstname' | 'email'>) => (u.firstname?.trim().charAt(0) || u.email?.trim().charAt(0) || 'U').toUpperCase();

/** The name shown for a person: the full name, or the address without a first name. */
export const shownName = (u: Pick<User, 'firstname' | 'lastname' | 'email'>) =>
  u.firstname?.trim() ? [u.firstname, u.lastname].filter(Boolean).join(' ') : (u.email ?? '');

/** The members tab: the team's people, each with their role and a menu to change it or remove them. */
export default function Members() {
  const { t } = useTranslation();
  const { team, removeUserTeam } = useTeam();
  // People join by signing up elsewhere, which nothing pushes here: the tab asks the server for the list again.
  useQuery(GET_USERS, { fetchPolicy: 'network-only' });
  const { user: me } = useCurrentUser();
  const { data } = useQuery(GET_TEAM_ROLES, { fetchPolicy: 'cache-and-network' });
  const [setTeamRole] = useMutation(SET_TEAM_ROLE);
  const roles = new Map((data?.getTeam?.roles ?? []).map((r) => [r.user, r.role]));
  const people = team.invited;

  const remove = (person: User) => {
    if (person.id === me?.id) {
      showToast({ variant: 'info', title: 'You cannot remove yourself.', icon: <Icon icon={qvMuLogo} size="small" /> });
      return;
    }
    if (!team.id) return;
    removeUserTeam({ variables: { team: team.id, user: person.id } }).then(
      (result) => {
        if (result.data?.removeUserTeam) showToast({ variant: 'success', title: 'Team Account ', description: 'updated!' });
      },
      (error: unknown) => console.error(error),
    );
  };

  const changeRole = (person: User, role: string) => {
    if (!team.id) return;
    // A refusal is shown by the error link; the roles stay as the server keeps them.
    void setTeamRole({ variables: { team: team.id, user: person.id, role } }).catch(() => undefined);
  };

  return (
    <div data-testid="members-page" className="flex h-full min-h-0 flex-col">
      <Header icon={qvBiUsers} title="Members" />
      <div className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto p-4">
        <div className="text-sm font-medium">
          {'Members'}
          <span className="text-tertiaryText"> · </span>
          <span data-testid="members-count" className="text-tertiaryText">
            {people.length}
          </span>
        </div>
        <ul className="flex flex-col divide-y divide-primaryBorder rounded-lg border border-primaryBorder">
          {people.map((person) => {
            const role = roles.get(person.id);
            return (
              <li key={person.id} data-testid="member-row" data-id={person.id} data-email={person.email ?? undefined} className="flex items-center gap-3 px-4 py-2.5">
                <Avatar size="medium" className="rounded-full bg-accent">
                  {person.profileImg && <Avatar.Image src={person.profileImg} alt="" />}
                  <Avatar.Fallback className="text-white">{initialOf(person)}</Avatar.Fallback>
                </Avatar>
                <span data-testid="member-name" className="min-w-0 flex-1 truncate text-sm">
                  {shownName(person)}
                </span>
                {role && (
                  <span data-testid="member-role" data-role={role} className="text-xs text-tertiaryText">
                    {t(`members.role.${role}`)}
                  </span>
                )}
                {/* The built-in assistant belongs to every team: nothing to change or remove. */}
                {!isBrainUser(person.id) && (
                  <DropdownMenu>
                    <DropdownMenu.Trigger>
                      <ButtonIcon variant="ghost" size="small" data-testid="member-menu" aria-label={shownName(person)} icon={<Icon icon={qvEllipsis} size="small" />} />
                    </DropdownMenu.Trigger>
                    <DropdownMenu.Content align="end">
                      {role &&
                        ROLES.filter((r) => r !== role).map((r) => (
                          <DropdownMenu.Item key={r} data-testid="member-set-role" data-role={r} onClick={() => changeRole(person, r)}>
                            {`${t('members.change_role')}: ${t(`members.role.${r}`)}`}
                          </DropdownMenu.Item>
                        ))}
                      <DropdownMenu.Item data-testid="member-remove" onClick={() => remove(person)}>
                        {t('general.remove')}
                      </DropdownMenu.Item>
                    </DropdownMenu.Content>
                  </DropdownMenu>
                )}
              </li>
            );
          })}
        </ul>
      </div>
      <div className="sticky bottom-0 flex justify-end border-t border-primaryBorder bg-primary p-3">
        <Button size="small" data-testid="members-invite" onClick={() => useDashboardStore.getState().setModal('inviteUser')}>
          {t('modals.invite_member')}
        </Button>
      </div>
    </div>
  );
}
