import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord } from '../../js/types';
import { SharingBody } from '../../components/basics/SharingBody';
import { iconType } from '../../utils/helpers/icon-type';
import { Icon, openDialog } from '../../vestrel';
import { useFileUpdate } from './use-file-update';

/** The public address of a shared file. */
export const sharedFileAddress = (origin: string, id: string) => `${origin}/share/media/${id}`;

/** The dialog that shares a file publicly and copies its public address. */
export function useFileSharing() {
  const { t } = useTranslation();
  const { ediFile } = useFileUpdate();
  const handleFileSharing = useCallback(
    (file: Pick<FileRecord, 'id' | 'shared' | 'type'>) =>
      openDialog({
        theme: 'light',
        imageHeader: <Icon icon={iconType(file.type)} size="large" />,
        title: t('general.sharepublic'),
        body: (
          <SharingBody
            initial={!!file.shared}
            address={sharedFileAddress(window.location.origin, file.id)}
            onChange={(shared) => void ediFile({ variables: { file: file.id, shared } }).catch(() => undefined)}
          />
        ),
        primaryButton: { text: t('general.done') },
      }),
    [ediFile, t],
  );
  return { handleFileSharing };
}
