import { useTranslation } from 'react-i18next';
import { Button, openDialog } from '../../../../../vestrel';
import i18n from '../../../../../utils/i18n';
import { openWindow } from '../../../../../utils/helpers/open-window';

/** Opens the page's own address in the system's default browser (a new tab in a browser). */
export const openInDefaultBrowser = (url = window.location.href) => openWindow({ url, mode: 'external' });

/** Where the web engine cannot carry calls, a join in this window offers the default browser instead. */
export function offerDefaultBrowser(url = window.location.href) {
  openDialog({
    title: i18n.t('meeting_engine.title'),
    body: i18n.t('meeting_engine.direct_body'),
    primaryButton: { text: i18n.t('meeting_engine.open_in_browser'), onClick: () => openInDefaultBrowser(url) },
    secondaryButton: { text: i18n.t('meeting_engine.cancel') },
  });
}

/** A meeting window whose web engine cannot carry calls: it says so and offers the same room in the default browser. */
export function NoCallsHere() {
  const { t } = useTranslation();
  return (
    <section data-testid="no-calls" role="alert" className="mx-auto flex max-w-lg flex-col items-center gap-4 rounded-xl border border-primaryBorder bg-primary p-8 text-center">
      <h1 className="text-lg font-semibold">{t('meeting_engine.title')}</h1>
      <p className="text-secondaryText">{t('meeting_engine.body')}</p>
      <Button variant="primary" size="large" data-testid="open-in-browser" onClick={() => openInDefaultBrowser()}>
        {t('meeting_engine.open_in_browser')}
      </Button>
    </section>
  );
}
