import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, cn, Dialog } from '../../../../vestrel';
import { NameField } from '../components/NameField';

export interface BuilderFrameProps {
  open: boolean;
  editing?: boolean;
  /** The builder's kind, after "Create · " or "Edit · ". */
  title: string;
  hint: string;
  name: string;
  setName: (name: string) => void;
  namePlaceholder: string;
  nameTestId: string;
  saving?: boolean;
  onSave: () => void;
  onClose: () => void;
  className?: string;
  children: ReactNode;
}

/** The frame both template builders share: title, hint, name, their own body, then Cancel and Create or Save. */
export function BuilderFrame({ open, editing, title, hint, name, setName, namePlaceholder, nameTestId, saving, onSave, onClose, className, children }: BuilderFrameProps) {
  const { t } = useTranslation();
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Content className={cn('z-[1100] w-[460px] max-w-[92vw] gap-3', className)} aria-describedby={undefined}>
        <Dialog.Title>{`${editing ? t('general.edit') : t('general.create')} · ${title}`}</Dialog.Title>
        <p className="text-sm text-secondaryText">{hint}</p>
        <NameField label={t('general.name')} data-testid={nameTestId} placeholder={namePlaceholder} value={name} onChange={(e) => setName(e.target.value)} />
        {children}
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
