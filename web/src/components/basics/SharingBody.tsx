import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Switch, cn, useClipboard } from '../../vestrel';

/** The sharing dialog's body: the public switch, and the copy button it enables. */
export function SharingBody({ initial, address, onChange }: { initial: boolean; address: string; onChange: (shared: boolean) => void }) {
  const { t } = useTranslation();
  const { copyToClipboard } = useClipboard();
  const [shared, setShared] = useState(initial);
  return (
    <div className="flex flex-col gap-3" data-testid="sharing-body">
      <label className="flex items-center justify-between gap-3 text-sm">
        <span>{t('sharing.public_sharing')}</span>
        <Switch
          aria-label={t('sharing.public_sharing')}
          checked={shared}
          onCheckedChange={(next) => {
            setShared(next);
            onChange(next);
          }}
        />
      </label>
      <Button
        variant="secondary"
        aria-disabled={!shared}
        className={cn(!shared && 'pointer-events-none cursor-not-allowed opacity-60')}
        onClick={() => void copyToClipboard(address)}
      >
        {t('general.copylink')}
      </Button>
    </div>
  );
}
