import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useTeam } from '../../../hooks/teams/use-team';
import { useOnboardingChecklist } from '../../../hooks/users/use-onboarding-checklist';
import { useUserAuth } from '../../../hooks/auth/use-user-auth';
import { Avatar, Button, ButtonIcon, Icon, Input, qvClose, qvPlus, qvUsers } from '../../../vestrel';
import { useChecklistStore } from '../../stores/checklist-state';
import { inviteProblem } from './invite';
import { Panel } from './Panel';

interface Listed {
  email: string;
  firstname?: string;
  profileImg?: string | null;
}

const UNREGISTERED = ['No Registered', 'Pending Registration', 'Pending Authentication'];

/** Invites people to the team by address, from the getting-started checklist. */
export function InviteTeamInline() {
  const { t } = useTranslation();
  const { verifyEmail } = useUserAuth();
  const { team, addUserTeam } = useTeam();
  const { markComplete } = useOnboardingChecklist();
  const setModalType = useChecklistStore((s) => s.setModalType);
  const [typed, setTyped] = useState('');
  const [listed, setListed] = useState<Listed[]>([]);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  // Addresses being checked count as listed, so a second Enter cannot add one twice.
  const pending = useRef<string[]>([]);

  const add = async () => {
    const email = typed.trim();
    const problem = inviteProblem(email, team.invited.map((u) => u.email), [...listed.map((l) => l.email), ...pending.current]);
    if (problem) {
      setError(t(`onboarding.inviteTeam.${problem}`));
      return;
    }
    pending.current = [...pending.current, email];
    try {
      const answer = await verifyEmail(email);
      let entry: Listed = { email };
      if (answer && !UNREGISTERED.includes(answer)) {
        try {
          const found = JSON.parse(answer) as { firstname?: string; profileImg?: string | null };
          entry = { email, firstname: found.firstname, profileImg: found.profileImg };
        } catch {
          // an answer that is not a user's record lists the address alone
        }
      }
      setListed((l) => [...l, entry]);
      setTyped('');
      setError('');
    } catch {
      setError(t('onboarding.inviteTeam.invalidEmail'));
    } finally {
      pending.current = pending.current.filter((p) => p !== email);
    }
  };

  const finish = () => {
    void markComplete('inviteTeam')?.catch(() => undefined);
    setModalType('main');
  };

  const invite = async () => {
    if (!listed.length) return finish();
    setBusy(true);
    const results = await Promise.allSettled(listed.map((l) => addUserTeam({ variables: { email: l.email } })));
    setBusy(false);
    if (results.every((r) => r.status === 'fulfilled')) {
      setListed([]);
      finish();
    }
  };

  return (
    <Panel
      testId="checklist-invite"
      icon={qvUsers}
      title={t('onboarding.inviteTeam.title')}
      onBack={() => setModalType('main')}
      footer={
        <>
          <Button variant="secondary" size="small" onClick={() => setModalType('main')}>
            {t('general.cancel')}
          </Button>
          <Button size="small" data-testid="invite-submit" disabled={busy} isLoading={busy} onClick={() => void invite()}>
            {listed.length ? t('onboarding.inviteTeam.invite', { count: listed.length }) : t('onboarding.inviteTeam.skip')}
          </Button>
        </>
      }
    >
      <div className="mb-3 flex items-center gap-2 rounded-lg bg-secondary p-2">
        <Avatar size="xsmall">
          <Avatar.Image src={team.logo || '/images/logos/Logo.svg'} alt="" />
          <Avatar.Fallback>{(team.name || 'Y').charAt(0)}</Avatar.Fallback>
        </Avatar>
        <div className="flex min-w-0 flex-col">
          <span className="truncate text-sm font-medium">{team.name || 'Your Team'}</span>
          <span className="text-xs text-tertiaryText">
            {team.invited.length} {t('onboarding.inviteTeam.members')}
          </span>
        </div>
      </div>
      <form
        className="flex items-center gap-2"
        onSubmit={(e) => {
          e.preventDefault();
          void add();
        }}
      >
        <Input data-testid="invite-email" fontSize="small" placeholder="name@company.com" value={typed} onChange={(e) => setTyped(e.target.value)} />
        <ButtonIcon type="submit" size="small" variant="secondary" data-testid="invite-add" aria-label={t('general.add')} icon={<Icon icon={qvPlus} size="small" />} />
      </form>
      {error && (
        <p data-testid="invite-error" className="mt-1 text-xs text-red">
          {error}
        </p>
      )}
      <ul className="mt-3 flex flex-col gap-1">
        {!listed.length && <li className="text-center text-xs text-tertiaryText">{t('onboarding.inviteTeam.addEmails')}</li>}
        {listed.map((l) => (
          <li key={l.email} data-testid="invite-listed" className="flex items-center gap-2 text-sm">
            <Avatar size="xsmall">
              {l.profileImg && <Avatar.Image src={l.profileImg} alt="" />}
              <Avatar.Fallback>{(l.firstname || l.email).charAt(0).toUpperCase()}</Avatar.Fallback>
            </Avatar>
            <span className="min-w-0 flex-1 truncate">{l.firstname || l.email}</span>
            <ButtonIcon size="small" variant="ghost" aria-label={t('general.remove')} icon={<Icon icon={qvClose} size="xsmall" />} onClick={() => setListed((x) => x.filter((y) => y !== l))} />
          </li>
        ))}
      </ul>
    </Panel>
  );
}
