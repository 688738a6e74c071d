import { useTranslation } from 'react-i18next';
import { Dialog } from '../../../../vestrel';
import { openWindow } from '../../../../utils/helpers/open-window';
import { settings } from '../../../../utils/settings';
import { useDashboardStore } from '../../../stores/dashboard-state';

function StoreBadge({ src, alt, url, testId }: { src: string; alt: string; url: string; testId: string }) {
  return (
    <button type="button" data-testid={testId} className="w-[45%]" disabled={!url} onClick={() => openWindow({ url, mode: 'external' })}>
      <img src={src} alt={alt} className="w-full" />
    </button>
  );
}

/** The mobile app: what it is, the code to scan, and its two store pages. */
export default function Phone() {
  const { t } = useTranslation();
  const setModal = useDashboardStore((s) => s.setModal);
  return (
    <Dialog open onOpenChange={(open) => !open && setModal()}>
      <Dialog.Content id="phone-modal" aria-describedby={undefined} className="w-[calc(100vw-32px)] max-w-[800px] flex-row overflow-hidden p-0">
        <div className="relative flex w-1/2 flex-col gap-3 overflow-hidden px-8 pb-0 pt-8" style={{ background: '#0ac9ef0d' }}>
          <Dialog.Title className="text-2xl font-bold text-blue">{t('phone.title')}</Dialog.Title>
          <p className="text-sm text-secondaryText">{t('phone.description')}</p>
          <img src="/images/mockups/mobiledashcrop.png" alt="" className="mx-auto -mb-[140px] mt-4 w-full max-w-[260px]" />
        </div>
        <div className="flex w-1/2 flex-col items-center justify-center gap-4 p-8">
          <div className="aspect-square w-full max-w-[200px] rounded-xl border border-primaryBorder p-3">
            <img src="/images/dark/qrcode.png" alt="" className="h-full w-full" />
          </div>
          <p className="text-center text-sm text-secondaryText">{t('phone.camera')}</p>
          <div className="h-px w-full bg-primaryBorder" />
          <div className="flex w-full justify-between">
            <StoreBadge testId="phone-app-store" src="/images/basicqv/AppStore.png" alt="App Store" url={settings.appStoreUrl()} />
            <StoreBadge testId="phone-google-play" src="/images/basicqv/GooglePlay.png" alt="Google Play" url={settings.playStoreUrl()} />
          </div>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
