import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useAddressDialogs } from '../../hooks/use-address-dialogs';
import { useCrisp } from '../../hooks/use-crisp';
import { useDashboardQueryHandlers } from '../../hooks/use-dashboard-query-handlers';
import { useParams } from '../../hooks/use-params-wrapper';
import { ReadySignal } from '../../index/ReadySignal';
import { readUserCookie } from '../../utils/cookies';
import { LANGUAGES } from '../../locales';
import { isGalleryOpen, useDashboardStore } from '../stores/dashboard-state';

const SECTIONS = ['tasks', 'docs', 'files', 'meets', 'profile'] as const;

// Until the user initialisation lands, the language comes from the `user`
// cookie's `language` field when the server put one there.
function useCookieLanguage() {
  const { i18n } = useTranslation();
  useEffect(() => {
    const language = readUserCookie()?.language;
    if (typeof language === 'string' && (LANGUAGES as readonly string[]).includes(language) && i18n.language !== language) {
      void i18n.changeLanguage(language);
    }
  }, [i18n]);
}

/** The workspace's root; the frame and the section pages replace this placeholder. */
export default function Dashboard({ onReady }: { onReady?: () => void }) {
  const { t } = useTranslation();
  const params = useParams();
  const modal = useDashboardStore((s) => s.modal);
  const gallery = useDashboardStore((s) => s.gallery);
  useCookieLanguage();
  useCrisp();
  useDashboardQueryHandlers();
  useAddressDialogs();

  const category = (SECTIONS as readonly string[]).includes(params.category ?? '') ? params.category! : 'home';
  const title = t(category === 'profile' ? 'categories.preferences' : `categories.${category}`);

  return (
    <div
      data-testid="dashboard"
      data-project={params.project ?? ''}
      data-category={params.category ?? ''}
      data-id={params.id ?? ''}
      data-id2={params.id2 ?? ''}
      data-chatid={params.chatid ?? ''}
      className="flex min-h-screen flex-col gap-3 bg-app p-6 text-primaryText"
    >
      <h1 className="text-2xl font-semibold">{title}</h1>
      <p data-testid="getting-started">{t('onboarding.checklist.gettingStarted')}</p>
      {modal && <div data-testid="open-dialog" data-type={modal.type} data-payload={JSON.stringify(modal.file ?? null)} />}
      {isGalleryOpen(gallery) && <div data-testid="open-gallery" data-file-id={gallery?.fileId ?? ''} />}
      <ReadySignal onReady={onReady} />
    </div>
  );
}
