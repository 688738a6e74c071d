import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { Wall } from '../../js/types';
import { SharingBody } from '../../components/basics/SharingBody';
import { Icon, openDialog, qvBiDocMono } from '../../vestrel';
import useDocUpdate from './use-doc-update';

/** The public address of a shared doc. */
export const sharedDocAddress = (origin: string, id: string) => `${origin}/share/doc/${id}`;

/** The dialog that shares a doc publicly and copies its public address. */
export default function useDocShare(_projectId?: string, _folderId?: string) {
  const { t } = useTranslation();
  const { ediDoc } = useDocUpdate();
  const handleDocSharing = useCallback(
    (doc: Pick<Wall, 'id' | 'shared'>) =>
      openDialog({
        theme: 'light',
        imageHeader: <Icon icon={qvBiDocMono} size="large" />,
        title: t('general.sharepublic'),
        body: (
          <SharingBody
            initial={!!doc.shared}
            address={sharedDocAddress(window.location.origin, doc.id)}
            onChange={(shared) => void ediDoc({ variables: { wall: doc.id, shared } })}
          />
        ),
        primaryButton: { text: t('general.done') },
      }),
    [ediDoc, t],
  );
  return { handleDocSharing };
}
