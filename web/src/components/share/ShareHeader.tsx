import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { GET_TEAM_DATA } from '../../js/graphql/share';
import { showToast } from '../../vestrel';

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
  const { data, loading } = useQuery<{ getTeamData: { logo?: string | null; name?: string | null } | null }>(GET_TEAM_DATA, {
    variables: { file, doc },
    skip: !file && !doc,
  });
  const team = data?.getTeamData;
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
      {loading ? (
        <>
          <div className="h-7 w-24 animate-pulse rounded bg-primary-hover" />
          <div className="h-4 w-20 animate-pulse rounded bg-primary-hover" />
        </>
      ) : (
        <>
          <img src={team?.logo || '/images/logos/Logo.svg'} alt="" className="h-7 max-w-[160px] object-contain" />
          {team?.name && (
            <>
              <span className="h-5 w-px bg-primaryBorder" />
              <span className="text-[14px] font-semibold">{team.name}</span>
            </>
          )}
        </>
      )}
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
