import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { usePrivatCreate } from '../../../../hooks/privats/use-privat-create';
import { useTeamCurrent } from '../../../../hooks/teams/use-team-current';
import { isBrainUser } from '../../../../hooks/users/brain-user';
import { useCurrentUser } from '../../../../hooks/users/use-current-user';
import type { User } from '../../../../js/types';
import { validateEmail } from '../../../../js/utils';
import { Button, cn, Dialog, Icon, qvChat, qvClose, qvPlus } from '../../../../vestrel';
import { UsersDropdown } from '../../../basics/menus/UsersDropdown';
import { fullName, UserAvatar } from '../../../basics/UserAvatar';
import { useDashboardStore } from '../../../stores/dashboard-state';

export type RecipientMode = 'member' | 'email';

type Person = Pick<User, 'id'> & Partial<User>;

function ModeSwitch({ mode, onChange }: { mode: RecipientMode; onChange: (mode: RecipientMode) => void }) {
  const { t } = useTranslation();
  const options: [RecipientMode, string][] = [
    ['member', t('modals.recipient_member')],
    ['email', t('modals.recipient_email')],
  ];
  return (
    <div role="radiogroup" className="flex rounded-md border border-primaryBorder p-0.5 text-sm">
      {options.map(([value, label]) => (
        <button
          key={value}
          type="button"
          role="radio"
          aria-checked={mode === value}
          data-testid={`privat-mode-${value}`}
          className={cn('flex-1 rounded px-2 py-1', mode === value ? 'bg-selected font-medium text-primaryText' : 'text-secondaryText')}
          onClick={() => onChange(value)}
        >
          {label}
        </button>
      ))}
    </div>
  );
}

/** Starts a private conversation with a team member, or invites an address into the team with the message. */
export default function Privat() {
  const { t } = useTranslation();
  const { user: me } = useCurrentUser();
  const { users } = useTeamCurrent();
  const { setPrivat, loading } = usePrivatCreate();
  const [mode, setMode] = useState<RecipientMode>('member');
  const [member, setMember] = useState<Person | null>(null);
  const [text, setText] = useState('');
  const [email, setEmail] = useState('');
  const [error, setError] = useState<string | null>(null);

  const close = () => useDashboardStore.getState().setModal();
  const candidates = users.filter((u) => u.id !== me?.id && !isBrainUser(u.id));
  const ready = mode === 'member' ? !!member : !!email.trim();

  const send = async () => {
    let variables: { id: string; text: string } | { email: string; text: string };
    if (mode === 'member') {
      if (!member) return;
      variables = { id: member.id, text };
    } else {
      const address = email.trim();
      if (!validateEmail(address)) {
        setError('modals.email_invalid');
        return;
      }
      variables = { email: address, text };
    }
    try {
      const result = await setPrivat(variables);
      if (result.data?.setPrivat) close();
    } catch {
      // the data layer has shown the server's refusal; the dialog keeps what was typed
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <Dialog.Content data-testid="privat-dialog" className="w-[480px] max-w-[95vw] gap-4" aria-describedby={undefined}>
        <div className="flex flex-col gap-1 pr-6">
          <div className="flex items-center gap-2">
            <Icon icon={qvChat} size="small" />
            <Dialog.Title className="w-auto">{t('general.createmessage')}</Dialog.Title>
          </div>
          <p className="text-sm text-secondaryText">{t('general.privatinfo')}</p>
        </div>

        <div className="flex flex-col gap-2 text-sm font-medium">
          <span>{t('modals.send_to')}</span>
          <ModeSwitch
            mode={mode}
            onChange={(next) => {
              setMode(next);
              setError(null);
            }}
          />
          {mode === 'member' ? (
            // The picker stays open after a pick; only the last member it hands back is kept.
            <UsersDropdown
              allUsers={candidates}
              users={member ? [member] : []}
              update={(picked) => setMember(picked.at(-1) ?? null)}
              trigger={
                member ? (
                  <span
                    role="button"
                    tabIndex={0}
                    data-testid="privat-member"
                    className="flex w-fit items-center gap-2 rounded-full border border-primaryBorder py-0.5 pl-0.5 pr-2 font-normal"
                  >
                    <UserAvatar user={member} />
                    <span className="max-w-[260px] truncate">{fullName(member) || member.email}</span>
                    <button
                      type="button"
                      aria-label={t('general.remove')}
                      data-testid="privat-member-remove"
                      onPointerDown={(e) => e.stopPropagation()}
                      onClick={(e) => {
                        e.stopPropagation();
                        setMember(null);
                      }}
                    >
                      <Icon icon={qvClose} size="xsmall" />
                    </button>
                  </span>
                ) : (
                  <button type="button" data-testid="privat-choose" className="flex w-fit items-center gap-1 rounded-md border border-dashed border-primaryBorder px-2 py-1 font-normal">
                    <Icon icon={qvPlus} size="xsmall" />
                    {t('modals.choose_contact')}
                  </button>
                )
              }
            />
          ) : (
            <div className="flex flex-col gap-1">
              <input
                type="email"
                data-testid="privat-email"
                className="h-8 rounded-md border border-primaryBorder bg-transparent px-2 text-sm font-normal outline-none"
                placeholder={t('placeholders_input.email')}
                value={email}
                onChange={(e) => {
                  setEmail(e.target.value);
                  setError(null);
                }}
              />
              {error && (
                <span data-testid="privat-email-error" className="text-xs font-normal text-red-500">
                  {t(error)}
                </span>
              )}
              <span className="text-xs font-normal text-tertiaryText">{t('modals.invite_email_hint')}</span>
            </div>
          )}
        </div>

        <label className="flex flex-col gap-1 text-sm font-medium">
          <span>{t('placeholders_input.message')}</span>
          <textarea
            data-testid="privat-text"
            spellCheck={false}
            className="min-h-[120px] max-h-[280px] resize-y rounded-md border border-primaryBorder bg-transparent p-2 text-sm font-normal outline-none"
            placeholder={t('modals.message_placeholder')}
            value={text}
            onChange={(e) => setText(e.target.value)}
          />
        </label>

        <div className="flex justify-end gap-2">
          <Button size="small" variant="secondary" onClick={close}>
            {t('general.discard')}
          </Button>
          <Button size="small" data-testid="privat-send" isLoading={loading} disabled={!ready || loading} onClick={() => void send()}>
            {mode === 'email' ? t('modals.send_invitation_message') : t('modals.send_message')}
          </Button>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
