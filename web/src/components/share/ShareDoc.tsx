import { useEffect, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { GET_WALL_PUBLIC, SIGNED_DOWNLOAD_PUBLIC_URL_DOC } from '../../js/graphql/docs';
import type { Wall } from '../../js/types';
import { useParams } from '../../hooks/use-params-wrapper';
import { Icon, qvBiDocMono } from '../../vestrel';
import { parseBlocks } from '../basics/version-history/VersionHistoryDialog';
import type { DiffBlock } from '../basics/version-history/version-diff';
import DocContent from './DocContent';
import ShareHeader from './ShareHeader';
import { EMBED_SANDBOX } from '../../hooks/docs/use-doc-utils';
import { embeddedAddress, signMedia } from './public-doc';

export function ShareState({ title, text }: { title: string; text: string }) {
  const { t } = useTranslation();
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 p-6 text-center">
      <Icon icon={qvBiDocMono} size="large" />
      <h1 className="text-xl font-semibold">{title}</h1>
      <p className="text-secondaryText">{text}</p>
      <a href="/signup/user/" className="rounded-md bg-blue-600 px-4 py-2 text-white">
        {t('share.get_started')}
      </a>
    </div>
  );
}

export function SharePage({
  children,
  doc,
  file,
  hideDownload = true,
  onDownload,
  isDownloading,
}: {
  children: ReactNode;
  doc?: string;
  file?: string;
  hideDownload?: boolean;
  onDownload?: () => void;
  isDownloading?: boolean;
}) {
  return (
    <main data-testid={doc ? 'share-doc' : 'share-media'} className="flex min-h-screen flex-col bg-app text-primaryText">
      <ShareHeader doc={doc} file={file} hideDownload={hideDownload} onDownload={onDownload} isDownloading={isDownloading} />
      {children}
    </main>
  );
}

/** A shared doc for anyone with its address; a private one shows that it is private, never its body. */
export default function ShareDoc() {
  const { t } = useTranslation();
  const { docId } = useParams();
  const client = useApolloClient();
  const { data, loading, error } = useQuery<{ getWorkspace: Wall | null }>(GET_WALL_PUBLIC, {
    variables: { workspace: docId ?? '' },
    skip: !docId,
  });
  const doc = data?.getWorkspace;
  const embedded = embeddedAddress(doc?.description);
  const [blocks, setBlocks] = useState<DiffBlock[] | null>(null);

  useEffect(() => {
    if (!doc || embedded) return;
    const parsed = parseBlocks(doc.description ?? undefined);
    if (!parsed) {
      setBlocks([]);
      return;
    }
    let live = true;
    const sign = (url: string) =>
      client
        .query<{ signedDownloadPublicURLDoc: string | null }>({ query: SIGNED_DOWNLOAD_PUBLIC_URL_DOC, variables: { url }, fetchPolicy: 'no-cache', context: { silentError: true } })
        .then((r) => r.data?.signedDownloadPublicURLDoc);
    void signMedia(parsed, sign).then((signed) => live && setBlocks(signed));
    return () => {
      live = false;
    };
  }, [client, doc, embedded]);

  let body: ReactNode;
  if (loading || (doc && !embedded && doc.shared && !blocks)) {
    body = <div className="m-auto h-[80vh] w-[80%] animate-pulse rounded bg-primary-hover" aria-busy="true" />;
  } else if (error || !doc) {
    body = <ShareState title={t('share.doc_not_found')} text={t('share.doc_not_found_text')} />;
  } else if (!doc.shared) {
    body = <ShareState title={t('share.doc_private')} text={t('share.doc_private_text')} />;
  } else if (embedded) {
    body = (
      <div className="flex flex-1 flex-col">
        <div className="mx-auto flex w-full max-w-[760px] gap-2 px-4 py-4 text-2xl font-bold">
          {doc.emoji && <span>{doc.emoji}</span>}
          {doc.title}
        </div>
        <iframe
          src={embedded}
          title={t('share.embedded')}
          className="w-full flex-1"
          allow="accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture"
          allowFullScreen
          sandbox={EMBED_SANDBOX}
        />
      </div>
    );
  } else {
    body = <DocContent description={blocks} emoji={doc.emoji} title={doc.title} cover={doc.cover} />;
  }
  return <SharePage doc={docId}>{body}</SharePage>;
}
