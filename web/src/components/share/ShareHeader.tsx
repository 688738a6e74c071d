import { useTranslation } from 'react-i18next';
import { showToast } from '../../vestrel';
import { TeamBrand } from './TeamBrand';

export interface ShareHeaderProps {
  file?: string;
  doc?: string;
  onDownload?: () => void;
  onCopyLink?: () => void;
  isDownloading?: boolean;
  hideDownload?: boolean;
}

/** The public pages' header: the owning team, copying the address, and signing up. */
export default function ShareHeader({ file, doc, onDownload, onCopyLink, isDownloading, hideDownload }: ShareHeaderProps) {
  const { t } = useTranslation();
  const copy = async () => {
    onCopyLink?.();
    try {
      await navigator.clipboard.writeText(window.location.href);
      showToast({ variant: 'success', title: t('share.copied'), description: t('share.copied_text') });
    } catch {
      showToast({ variant: 'error', title: t('share.copy_failed'), description: t('share.copy_failed_text') });
    }
  };
  return (
    <header className="flex h-14 items-center gap-3 border-b border-primaryBorder px-4">
      <TeamBrand file={file} doc={doc} />
      <span className="ml-auto" />
      {!hideDownload && (
        <button type="button" className="rounded-md px-3 py-1 text-[13px]" onClick={onDownload} disabled={isDownloading}>
          {isDownloading ? t('share.downloading') : t('share.download')}
        </button>
      )}
      <button type="button" className="rounded-md px-3 py-1 text-[13px]" onClick={() => void copy()}>
        {t('general.copyurl')}
      </button>
      <a href="/signup/user/" className="rounded-md bg-blue-600 px-3 py-1 text-[13px] text-white">
        {t('share.get_started_now')}
      </a>
    </header>
  );
}
