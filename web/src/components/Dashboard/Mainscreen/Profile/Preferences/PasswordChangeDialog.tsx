import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog, Input } from '../../../../../vestrel';

/** Why a password form cannot be sent, or null when it can. */
export function passwordProblem(current: string, next: string, confirm: string): 'current' | 'required' | 'mismatch' | null {
  if (!current) return 'current';
  if (!next) return 'required';
  if (next !== confirm) return 'mismatch';
  return null;
}

/** Asks for the current password and the new one twice; `onSave` rejects when the server refuses. */
export function PasswordChangeDialog({ open, onClose, onSave }: { open: boolean; onClose: () => void; onSave: (current: string, next: string) => Promise<unknown> }) {
  const { t } = useTranslation();
  const [current, setCurrent] = useState('');
  const [next, setNext] = useState('');
  const [confirm, setConfirm] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const close = () => {
    setCurrent('');
    setNext('');
    setConfirm('');
    setError('');
    onClose();
  };

  const messages = {
    current: t('profile.currentpasswordrequired'),
    required: t('profile.passwordrequired'),
    mismatch: t('profile.passwordsmismatch'),
  };

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    const problem = passwordProblem(current, next, confirm);
    if (problem) {
      setError(messages[problem]);
      return;
    }
    setBusy(true);
    try {
      await onSave(current, next);
      close();
    } catch {
      setError(t('profile.wrongpassword'));
    } finally {
      setBusy(false);
    }
  };

  const field = (id: string, label: string, placeholder: string, value: string, set: (v: string) => void, autoFocus = false) => (
    <label className="flex flex-col gap-1 text-sm font-medium">
      {label}
      <Input data-testid={id} type="password" placeholder={placeholder} value={value} autoFocus={autoFocus} onChange={(e) => set(e.target.value)} />
    </label>
  );

  return (
    <Dialog open={open} onOpenChange={(o) => !o && close()}>
      <Dialog.Content className="z-[60] w-full max-w-[420px] p-6" aria-describedby={undefined}>
        <Dialog.Title className="mb-4 text-lg font-semibold">{t('profile.changepassword')}</Dialog.Title>
        <form data-testid="password-form" className="flex flex-col gap-3" onSubmit={(e) => void submit(e)}>
          {field('password-current', t('profile.currentpassword'), t('profile.entercurrentpassword'), current, setCurrent, true)}
          {field('password-new', t('profile.newpassword'), t('profile.enternewpassword'), next, setNext)}
          {field('password-confirm', t('profile.confirmpassword'), t('profile.enterconfirmpassword'), confirm, setConfirm)}
          {error && (
            <p data-testid="password-error" role="alert" className="text-xs text-red">
              {error}
            </p>
          )}
          <div className="mt-2 flex justify-end gap-2">
            <Button type="button" variant="secondary" onClick={close}>
              {t('general.cancel')}
            </Button>
            <Button type="submit" data-testid="password-submit" disabled={busy}>
              {t('profile.updatepassword')}
            </Button>
          </div>
        </form>
      </Dialog.Content>
    </Dialog>
  );
}
