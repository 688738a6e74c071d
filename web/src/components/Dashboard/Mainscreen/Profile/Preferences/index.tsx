import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useUserDelete } from '../../../../../hooks/auth';
import { useCurrentUser } from '../../../../../hooks/users/use-current-user';
import { useUserSettings } from '../../../../../hooks/users/use-user-settings';
import { useUserUpdate } from '../../../../../hooks/users/use-user-update';
import type { EdiUserVariables } from '../../../../../js/graphql/workspace';
import { getCookie } from '../../../../../utils/cookies';
import {
  Button,
  Icon,
  Input,
  SelectLanguage,
  Switch,
  SIDEBAR_THEMES,
  cn,
  openDialog,
  qvCheck,
  qvDisplay,
  showToast,
  useClipboard,
  type SidebarThemeId,
} from '../../../../../vestrel';
import { Header } from '../Header';
import { PasswordChangeDialog } from './PasswordChangeDialog';

export const DEBOUNCE_DELAY = 600;

type Fields = { firstname: string; lastname: string; email: string; role: string; theme: string };
type Typed = 'firstname' | 'lastname' | 'role';

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3">
      <h3 className="text-sm font-semibold">{title}</h3>
      {children}
    </section>
  );
}

/** The user's own account: profile, password, language and looks, API token, removal. */
export default function Preferences() {
  const { t } = useTranslation();
  const { user } = useCurrentUser();
  const { updateUser } = useUserUpdate();
  const { getSetting, handleDarkMode } = useUserSettings();
  const { removeAccount } = useUserDelete();
  const { copyToClipboard } = useClipboard();
  const [fields, setFields] = useState<Fields>({ firstname: '', lastname: '', email: '', role: '', theme: 'default' });
  const [ready, setReady] = useState(false);
  const [passwordOpen, setPasswordOpen] = useState(false);
  const latest = useRef(fields);
  latest.current = fields;
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);

  useEffect(() => {
    if (!user) return;
    setFields({
      firstname: user.firstname ?? '',
      lastname: user.lastname ?? '',
      email: user.email ?? '',
      role: user.role ?? '',
      theme: user.theme || 'default',
    });
    setReady(true);
  }, [user]);

  useEffect(() => () => clearTimeout(timer.current), []);

  const save = (change: Partial<EdiUserVariables>) => {
    if (!user?.id || !ready) return undefined;
    const sent = updateUser({ id: user.id, ...latest.current, ...change });
    // The optimistic answer already shows the change.
    showToast({ variant: 'success', title: t('profile.saved') });
    return sent;
  };

  const type = (name: Typed, value: string) => {
    setFields((f) => ({ ...f, [name]: value }));
    clearTimeout(timer.current);
    timer.current = setTimeout(() => void save({ [name]: value })?.catch(() => undefined), DEBOUNCE_DELAY);
  };

  const chooseTheme = (theme: SidebarThemeId) => {
    setFields((f) => ({ ...f, theme }));
    void save({ theme })?.catch(() => undefined);
  };

  const token = getCookie('ws-access-token') ?? '';

  const confirmRemoval = () =>
    openDialog({
      title: t('profile.removeaccount.confirm.title'),
      body: t('profile.removeaccount.confirm.description'),
      primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void removeAccount().catch(() => undefined) },
      secondaryButton: { text: t('general.cancel') },
    });

  const text = (name: keyof Fields, label: string, placeholder: string, readOnly = false) => (
    <label className="flex flex-col gap-1 text-xs font-medium text-secondaryText">
      {label}
      <Input
        data-testid={`preferences-${name}`}
        value={fields[name]}
        placeholder={placeholder}
        readOnly={readOnly}
        className={cn(readOnly && 'cursor-not-allowed opacity-70')}
        onChange={readOnly ? undefined : (e) => type(name as Typed, e.target.value)}
      />
    </label>
  );

  return (
    <div data-testid="preferences-tab" className="flex h-full min-h-0 flex-col">
      <Header icon={qvDisplay} title={t('profile.account')} />
      <div className="flex min-h-0 flex-1 flex-col gap-8 overflow-y-auto p-6">
        <Section title={t('profile.section.profile')}>
          <div className="grid grid-cols-2 gap-4">
            {text('firstname', t('profile.info.firstname'), t('profile.info.enterfirstname'))}
            {text('lastname', t('profile.info.lastname'), t('profile.info.enterlastname'))}
            {text('email', t('profile.info.email'), t('profile.info.enteremail'), true)}
            {text('role', t('profile.info.role'), t('profile.info.enterrole'))}
          </div>
        </Section>

        <Section title={t('profile.section.security')}>
          <div className="flex items-center justify-between">
            <span className="text-sm">{t('profile.info.password')}</span>
            <Button variant="secondary" size="small" data-testid="preferences-change-password" onClick={() => setPasswordOpen(true)}>
              {t('profile.changepassword')}
            </Button>
          </div>
        </Section>

        <Section title={t('profile.section.preferences')}>
          <div className="flex max-w-sm flex-col gap-1 text-xs font-medium text-secondaryText" data-testid="preferences-language">
            {t('profile.chooselanguage')}
            <SelectLanguage />
          </div>
          <div className="flex items-center justify-between">
            <span className="text-sm">{t('profile.admins.darkmode')}</span>
            <Switch data-testid="preferences-darkmode" checked={getSetting('darkmode')} onCheckedChange={() => void handleDarkMode().catch(() => undefined)} />
          </div>
          <div className="flex flex-col gap-2">
            <span className="text-sm">{t('profile.theme')}</span>
            <div className="flex flex-wrap gap-3">
              {(Object.entries(SIDEBAR_THEMES) as [SidebarThemeId, (typeof SIDEBAR_THEMES)[SidebarThemeId]][]).map(([id, theme]) => {
                const chosen = fields.theme === id;
                return (
                  <button
                    key={id}
                    type="button"
                    data-testid="preferences-theme"
                    data-theme-id={id}
                    aria-pressed={chosen}
                    onClick={() => chooseTheme(id)}
                    className="flex w-16 flex-col items-center gap-1"
                  >
                    <span className={cn('flex h-10 w-10 items-center justify-center rounded-lg', chosen && 'outline outline-2 outline-offset-2 outline-blue')} style={{ background: theme.main }}>
                      {chosen && <Icon icon={qvCheck} size="small" color="white" />}
                    </span>
                    <span className={cn('text-center text-[10px] leading-tight', chosen ? 'text-blue' : 'text-secondaryText')}>{theme.name}</span>
                  </button>
                );
              })}
            </div>
          </div>
        </Section>

        <section className="flex flex-col gap-3 rounded-lg border border-primaryBorder p-4">
          <h3 className="text-sm font-semibold">{t('profile.admins.apitoken')}</h3>
          <div className="flex items-center gap-2">
            <Input data-testid="preferences-token" readOnly value={'•'.repeat(token.length)} />
            <Button variant="secondary" size="small" data-testid="preferences-copy-token" onClick={() => void copyToClipboard(token, t('profile.admins.apitoken'))}>
              {t('profile.admins.copytoken')}
            </Button>
          </div>
        </section>

        <section className="flex flex-col gap-3 rounded-lg border border-primaryBorder p-4">
          <h3 className="text-sm font-semibold">{t('profile.removeaccount.title')}</h3>
          <p className="text-xs text-secondaryText">{t('profile.removeaccount.description')}</p>
          <div>
            <Button variant="cancel" size="small" data-testid="preferences-remove-account" onClick={confirmRemoval}>
              {t('profile.removeaccount.title')}
            </Button>
          </div>
        </section>
      </div>
      <PasswordChangeDialog
        open={passwordOpen}
        onClose={() => setPasswordOpen(false)}
        onSave={async (currentPassword, password) => {
          if (!user?.id) return;
          // A refused change must reach the form, so this one waits for the answer; the form's message is the only one.
          await updateUser({ id: user.id, ...latest.current, password, currentPassword }, { silentError: true });
          showToast({ variant: 'success', title: t('profile.saved') });
        }}
      />
    </div>
  );
}
