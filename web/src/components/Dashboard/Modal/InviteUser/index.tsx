import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { CircleHelp } from 'lucide-react';
import { isFreeEmailAnswer } from '../../../../hooks/auth/auth-helpers';
import { useUserAuth } from '../../../../hooks/auth/use-user-auth';
import { useSpaceData } from '../../../../hooks/spaces/use-space-data';
import { useSpaceInviteLink } from '../../../../hooks/spaces/use-space-invite-link';
import { useSpaceUpdate } from '../../../../hooks/spaces/use-space-update';
import { useTeam } from '../../../../hooks/teams/use-team';
import { useTeamCurrent } from '../../../../hooks/teams/use-team-current';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import type { User } from '../../../../js/types';
import { validateEmail } from '../../../../js/utils';
import { Avatar, Button, Dialog, DropdownMenu, Icon, qvBiUsers, qvClose, qvPlus, Tooltip } from '../../../../vestrel';
import { SpaceAvatar } from '../../../basics/SpaceAvatar';
import type { MenuItemComponent } from '../../../basics/menus/menu-item';
import { ListProjects } from '../../../basics/menus/TaskMenu/ListProjects';
import { UsersDropdown } from '../../../basics/menus/UsersDropdown';
import { useDashboardStore } from '../../../stores/dashboard-state';
import { initialOf } from '../../Mainscreen/Profile/Members';

/** A new address to invite, with the account's public fields when one exists. */
export interface NewContact {
  email: string;
  firstname?: string | null;
  profileImg?: string | null;
}

// Answers of the address check that mean no account stands behind the address yet.
const WITHOUT_ACCOUNT = ['Pending Authentication'];

/** Why `email` cannot be added to `added`, or null; the server is asked only once the address looks right. */
export async function checkContact(
  email: string,
  added: readonly NewContact[],
  ask: (email: string) => Promise<unknown>,
): Promise<{ error: string } | { contact: NewContact }> {
  if (added.some((c) => c.email === email)) return { error: 'modals.email_already_added' };
  if (!validateEmail(email.toLowerCase())) return { error: 'modals.email_invalid' };
  const answer = await ask(email);
  if (typeof answer !== 'string' || isFreeEmailAnswer(answer) || WITHOUT_ACCOUNT.includes(answer)) return { contact: { email } };
  try {
    const account = JSON.parse(answer) as { firstname?: string; profileImg?: string };
    return { contact: { email, firstname: account.firstname ?? null, profileImg: account.profileImg ?? null } };
  } catch {
    return { contact: { email } };
  }
}

const MenuItem = DropdownMenu.Item as MenuItemComponent;

const spaceIdOf = (file: unknown) => (typeof file === 'string' ? file : ((file as { id?: string } | null | undefined)?.id ?? undefined));

function PersonChip({ person, dimmed, onRemove }: { person: Pick<User, 'firstname' | 'lastname' | 'email' | 'profileImg'>; dimmed?: boolean; onRemove?: () => void }) {
  return (
    <span data-testid="invite-chip" className={`flex items-center gap-1 rounded-full border border-primaryBorder py-0.5 pl-0.5 pr-2 text-xs ${dimmed ? 'opacity-50' : ''}`}>
      <Avatar size="small" className="rounded-full bg-accent">
        {person.profileImg && <Avatar.Image src={person.profileImg} alt="" />}
        <Avatar.Fallback className="text-[10px] text-white">{initialOf(person)}</Avatar.Fallback>
      </Avatar>
      <span className="max-w-[140px] truncate">{person.firstname?.trim() || person.email}</span>
      {onRemove && (
        <button type="button" aria-label="remove" onClick={onRemove}>
          <Icon icon={qvClose} size="xsmall" />
        </button>
      )}
    </span>
  );
}

/** Invites people into a space, or into the team alone when no space is chosen. */
export default function InviteUser({ file }: { file?: unknown }) {
  const { t } = useTranslation();
  const { verifyEmail } = useUserAuth();
  const { user: me } = useCurrentUser();
  const { addUserTeam } = useTeam();
  const { users: people } = useTeamCurrent();
  const { spaces } = useSpaceData();
  const { ediProject, loading: savingSpace } = useSpaceUpdate();
  const { copyInviteLink, loading: copyingLink } = useSpaceInviteLink();
  const [spaceId, setSpaceId] = useState<string | undefined>(spaceIdOf(file));
  const space = spaces?.find((p) => p.id === spaceId);
  const spaceMembers = (space?.users ?? []).filter((u) => u.isAuth !== false);
  const pending = (space?.users ?? []).filter((u) => u.isAuth === false);
  const baseline = space ? spaceMembers.map((u) => u.id) : me?.id ? [me.id] : [];
  const [chosen, setChosen] = useState<string[] | null>(null);
  const users = chosen ?? baseline;
  const [newusers, setNewusers] = useState<NewContact[]>([]);
  const [typed, setTyped] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);

  const close = () => useDashboardStore.getState().setModal();

  const chooseSpace = (id: string | undefined) => {
    setSpaceId(id);
    setChosen(null);
    setNewusers([]);
    setTyped('');
    setError(null);
  };

  /** Checks and appends the typed address; false when it was refused. */
  const addTyped = async (list: NewContact[]): Promise<NewContact[] | null> => {
    const email = typed.trim();
    const checked = await checkContact(email, list, verifyEmail);
    if ('error' in checked) {
      setError(checked.error);
      return null;
    }
    const next = [...list, checked.contact];
    setNewusers(next);
    setTyped('');
    return next;
  };

  const add = () => {
    if (!typed.trim()) {
      setError('modals.email_required');
      return;
    }
    void addTyped(newusers);
  };

  const send = async () => {
    let list = newusers;
    if (typed.trim()) {
      const next = await addTyped(list);
      if (!next) return;
      list = next;
    }
    setSending(true);
    try {
      if (spaceId) {
        const result = await ediProject({ variables: { id: spaceId, users, newusers: list.map((c) => ({ email: c.email })) } });
        if (result.data?.ediProject) close();
        return;
      }
      for (const contact of list) await addUserTeam({ variables: { email: contact.email } });
      close();
    } catch {
      // the error link has shown the server's refusal; the dialog keeps what was typed
    } finally {
      setSending(false);
    }
  };

  const changed = newusers.length > 0 || [...users].sort().join() !== [...baseline].sort().join();

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <Dialog.Content data-testid="invite-dialog" className="w-[480px] max-w-[92vw] gap-4" aria-describedby={undefined}>
        <div className="flex items-center gap-2 pr-6">
          <Icon icon={qvBiUsers} size="small" />
          <Dialog.Title className="w-auto">{t('general.invitetospace')}</Dialog.Title>
        </div>
        <p className="text-sm text-secondaryText">{t('general.invitetospaceinfo')}</p>

        <div className="flex flex-col gap-1 text-sm font-medium">
          <span className="flex items-center gap-1">
            {t('general.selectspace', { name: t('general.space') })}
            {!space && (
              <Tooltip>
                <Tooltip.Trigger>
                  <button type="button" data-testid="invite-no-space" aria-label={t('modals.no_space_info')} className="text-tertiaryText">
                    <CircleHelp className="size-3.5" />
                  </button>
                </Tooltip.Trigger>
                <Tooltip.Content>{t('modals.no_space_info')}</Tooltip.Content>
              </Tooltip>
            )}
          </span>
          <DropdownMenu>
            <DropdownMenu.Trigger>
              <button type="button" data-testid="invite-space" className="flex h-8 items-center gap-2 rounded-md border border-primaryBorder px-2 text-left text-sm font-normal">
                {space ? (
                  <>
                    <SpaceAvatar space={space} className="size-5" />
                    <span className="truncate">{space.name}</span>
                  </>
                ) : (
                  <span className="text-tertiaryText">{t('general.selectspace', { name: t('general.space') })}</span>
                )}
              </button>
            </DropdownMenu.Trigger>
            <DropdownMenu.Content align="start" className="max-h-[260px]">
              <ListProjects Item={MenuItem} projectId={spaceId} onClick={(chosenSpace) => chosenSpace && chooseSpace(chosenSpace.id)} />
            </DropdownMenu.Content>
          </DropdownMenu>
        </div>

        <div className="flex flex-col gap-1 text-sm font-medium">
          <span>{t('general.selectexistingcontact')}</span>
          <div className="flex flex-wrap items-center gap-1">
            {pending.map((u) => (
              <PersonChip key={u.id} person={u} dimmed />
            ))}
            {users.map((id) => {
              const person = people.find((u) => u.id === id) ?? { id, email: id };
              return <PersonChip key={id} person={person} onRemove={() => setChosen(users.filter((x) => x !== id))} />;
            })}
            <UsersDropdown
              allUsers={people}
              users={users.map((id) => people.find((u) => u.id === id) ?? { id })}
              update={(next) => setChosen(next.map((u) => u.id))}
              trigger={
                <button type="button" data-testid="invite-add-user" className="flex items-center gap-1 rounded-full border border-dashed border-primaryBorder px-2 py-0.5 text-xs font-normal">
                  <Icon icon={qvPlus} size="xsmall" />
                  {t('general.adduser')}
                </button>
              }
            />
          </div>
        </div>

        <div className="flex flex-col gap-1 text-sm font-medium">
          <span>{t('general.invitecontact')}</span>
          <div className="flex gap-2">
            <input
              data-testid="invite-email"
              className="h-8 flex-1 rounded-md border border-primaryBorder bg-transparent px-2 text-sm font-normal outline-none"
              placeholder={t('placeholders_input.email')}
              value={typed}
              onChange={(e) => {
                setTyped(e.target.value);
                setError(null);
              }}
              onKeyDown={(e) => {
                if (e.key === 'Enter') add();
              }}
            />
            <Button size="small" variant="secondary" data-testid="invite-add" onClick={add}>
              {t('general.add')}
            </Button>
          </div>
          {error && (
            <span data-testid="invite-error" className="text-xs font-normal text-red-500">
              {t(error)}
            </span>
          )}
          {newusers.length === 0 ? (
            <span className="text-xs font-normal text-tertiaryText">{t('modals.no_new_contact_added')}</span>
          ) : (
            <div className="flex flex-wrap gap-1">
              {newusers.map((c) => (
                <PersonChip key={c.email} person={c} onRemove={() => setNewusers(newusers.filter((x) => x.email !== c.email))} />
              ))}
            </div>
          )}
        </div>

        <div className="flex justify-end gap-2">
          <Button size="small" variant="secondary" onClick={close}>
            {t('general.discard')}
          </Button>
          {spaceId && me?.id && (
            <Button
              size="small"
              variant="secondary"
              data-testid="invite-copy-link"
              isLoading={copyingLink}
              disabled={copyingLink}
              onClick={() => void copyInviteLink(spaceId).catch(() => undefined)}
            >
              {t('general.copyinvitelink')}
            </Button>
          )}
          <Button
            size="small"
            data-testid="invite-send"
            variant={changed ? 'primary' : 'secondary'}
            isLoading={sending || savingSpace}
            disabled={sending || savingSpace}
            onClick={() => void send()}
          >
            {t('general.sendinvites')}
          </Button>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
