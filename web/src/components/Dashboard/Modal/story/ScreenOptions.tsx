import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Icon, cn, qvClose, qvMuLaptop } from '../../../../vestrel';

/** How to share the screen: share and record at once, or share now and record when ready. */
export function ScreenOptions({ onShare, onClose }: { onShare: (thenRecord: boolean) => void; onClose: () => void }) {
  const { t } = useTranslation();
  const [recordNow, setRecordNow] = useState(true);
  const card = (selected: boolean) =>
    cn('flex-1 rounded-lg border p-3 text-left text-sm', selected ? 'border-blue bg-blue/10' : 'border-white/20 hover:border-white/40');
  return (
    <div className="absolute inset-0 z-10 flex items-center justify-center bg-black/60">
      <div role="dialog" aria-label={t('stories.screen_options_title')} className="relative flex w-[520px] flex-col items-center gap-4 rounded-xl bg-[#13262a] p-6 text-white">
        <button type="button" aria-label={t('vestrel.close')} onClick={onClose} className="absolute right-3 top-3">
          <Icon icon={qvClose} size="small" color="white" />
        </button>
        <Icon icon={qvMuLaptop} size="3xlarge" className="h-20 w-20" />
        <h3 className="text-lg font-semibold">{t('stories.screen_options_title')}</h3>
        <p className="text-sm text-white/70">{t('stories.screen_options_text')}</p>
        <div className="flex w-full gap-3">
          <button type="button" aria-pressed={!recordNow} onClick={() => setRecordNow(false)} className={card(!recordNow)}>
            {t('stories.share_later')}
          </button>
          <button type="button" aria-pressed={recordNow} onClick={() => setRecordNow(true)} className={card(recordNow)}>
            {t('stories.share_now')}
          </button>
        </div>
        <div className="flex w-full justify-end gap-2">
          <Button variant="secondary" onClick={() => onShare(false)}>
            {t('stories.share_only')}
          </Button>
          <Button onClick={() => onShare(true)}>{t('stories.share_and_record')}</Button>
        </div>
      </div>
    </div>
  );
}
