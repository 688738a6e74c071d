import { useEffect, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import { SIGNED_DOWNLOAD_PUBLIC_URL_QUERY } from '../../js/graphql/files';
import { useParams } from '../../hooks/use-params-wrapper';
import { showToast } from '../../vestrel';
import { ShareState, SharePage } from './ShareDoc';
import { mediaKind, pdfViewerUrl, type MediaKind } from './media-kind';

/** A shared file for anyone with its address. */
export default function ShareMedia() {
  const { t } = useTranslation();
  const { fileId } = useParams();
  const client = useApolloClient();
  const [state, setState] = useState<{ url: string; kind: MediaKind } | 'loading' | 'error'>('loading');
  const [downloading, setDownloading] = useState(false);

  useEffect(() => {
    if (!fileId) {
      setState('error');
      return;
    }
    let live = true;
    void (async () => {
      try {
        const { data } = await client.query<{ signedDownloadPublicURL?: string | null }>({
          query: SIGNED_DOWNLOAD_PUBLIC_URL_QUERY,
          variables: { file: fileId },
          fetchPolicy: 'no-cache',
          context: { silentError: true },
        });
        const url = data?.signedDownloadPublicURL;
        if (!url) throw new Error('no address');
        const head = await fetch(url);
        if (live) setState({ url, kind: mediaKind(head.headers.get('content-type')) });
      } catch {
        if (live) setState('error');
      }
    })();
    return () => {
      live = false;
    };
  }, [client, fileId]);

  const download = () => {
    if (typeof state !== 'object') return;
    setDownloading(true);
    try {
      const link = document.createElement('a');
      link.href = state.url;
      link.download = fileId || 'download';
      document.body.appendChild(link);
      link.click();
      link.remove();
      showToast({ variant: 'success', title: t('share.download_started'), description: t('share.download_started_text') });
    } catch {
      showToast({ variant: 'error', title: t('share.download_failed'), description: t('share.download_failed_text') });
    } finally {
      setDownloading(false);
    }
  };

  let body: ReactNode;
  if (state === 'loading') body = <div className="m-auto h-[80vh] w-[80%] animate-pulse rounded bg-primary-hover" aria-busy="true" />;
  else if (state === 'error') body = <ShareState title={t('share.file_not_found')} text={t('share.file_not_found_text')} />;
  else if (state.kind === 'video') body = <video src={state.url} controls className="m-auto max-h-[80vh] max-w-full" />;
  else if (state.kind === 'image') body = <img src={state.url} alt={t('share.shared_file')} className="m-auto max-h-[80vh] max-w-full" />;
  else if (state.kind === 'html')
    // Its scripts run, but without the page's origin it cannot reach the page around it.
    body = <iframe src={state.url} title={t('share.shared_file')} sandbox="allow-scripts allow-popups" className="w-full flex-1 bg-white" />;
  else if (state.kind === 'pdf') body = <object data={pdfViewerUrl(state.url)} type="application/pdf" className="w-full flex-1" aria-label={t('share.shared_file')} />;
  else
    body = (
      <div className="m-auto flex flex-col items-center gap-3 text-center">
        <h1 className="text-xl font-semibold">{t('share.file_ready')}</h1>
        <p className="text-secondaryText">{t('share.file_ready_text')}</p>
        <button type="button" className="rounded-md bg-blue-600 px-4 py-2 text-white" onClick={download}>
          {t('share.download_file')}
        </button>
      </div>
    );

  return (
    <SharePage file={fileId} hideDownload={false} onDownload={download} isDownloading={downloading}>
      {body}
    </SharePage>
  );
}
