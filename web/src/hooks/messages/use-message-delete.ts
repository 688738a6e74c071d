import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation } from '@apollo/client/react';
import { DEL_MESSAGE } from '../../js/graphql/messages';
import type { Message } from '../../js/types';
import { removeMessageFromCache } from '../../utils/cache-update';
import { openDialog } from '../../vestrel';

/** Deleting a message: asked first, then gone from the list once the server has taken it. */
export function useMessageDelete() {
  const { t } = useTranslation();
  const [mutate] = useMutation<{ delMessage: Message | null }>(DEL_MESSAGE);

  const delMessage = useCallback(
    (id: string) =>
      mutate({
        variables: { id },
        update: (cache, { data }) => {
          if (data?.delMessage?.id) removeMessageFromCache(cache, data.delMessage.id);
        },
      }).catch(() => undefined),
    [mutate],
  );

  const deleteMessage = useCallback(
    (message: Pick<Message, 'id'>) =>
      openDialog({
        theme: 'light',
        title: t('general.delete'),
        body: t('messages.sure-remove-message'),
        primaryButton: { text: t('general.delete'), variant: 'cancel', onClick: () => void delMessage(message.id) },
        secondaryButton: { text: t('general.cancel') },
      }),
    [delMessage, t],
  );

  return { deleteMessage, delMessage };
}
