import { useCallback } from 'react';
import type { ApolloCache } from '@apollo/client';
import { useMutation, useQuery } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { GET_DELETED_ITEMS, PURGE_DELETED_ITEM, RESTORE_DELETED_ITEM } from '../js/graphql/settings';
import type { DeletedItem } from '../js/types';
import { removeDeletedItemFromCache } from '../utils/cache-update/delete-utils';
import { showToast } from '../vestrel';

export const RETENTION_DAYS = 30;
const DAY_MS = 86_400_000;

/** Whole days until the item is deleted for good: from its expiry, else 30 days after its deletion. */
export function daysLeft(item: Pick<DeletedItem, 'deletedAt' | 'expiresAt'>, now = Date.now()): number {
  const expiry = item.expiresAt ? Date.parse(item.expiresAt) : Date.parse(item.deletedAt ?? '') + RETENTION_DAYS * DAY_MS;
  return Number.isFinite(expiry) ? Math.max(0, Math.ceil((expiry - now) / DAY_MS)) : 0;
}

/** Latest deletion first, whatever order the server sends. */
export const newestFirst = (items: readonly DeletedItem[]) =>
  [...items].sort((a, b) => (Date.parse(b.deletedAt ?? '') || 0) - (Date.parse(a.deletedAt ?? '') || 0));

/** The recycle bin: its items, and bringing one back or deleting it for good. */
export function useDeletedItems() {
  const { t } = useTranslation();
  const { data, loading } = useQuery(GET_DELETED_ITEMS, { fetchPolicy: 'cache-and-network' });
  const [restore, { loading: restoring }] = useMutation(RESTORE_DELETED_ITEM);
  const [purge, { loading: purging }] = useMutation(PURGE_DELETED_ITEM);

  /**
   * Sends one change for the item; the item leaves the cached list only with the server's answer. A refusal is
   * reported by name and leaves the item listed.
   */
  const settle = useCallback(
    async (item: DeletedItem, send: (update: (cache: ApolloCache, gone: boolean) => void) => Promise<unknown>, done: string, failed: string) => {
      try {
        await send((cache, gone) => {
          if (gone) removeDeletedItemFromCache(cache, item.id);
        });
        showToast({ variant: 'success', title: t(done) });
        return true;
      } catch (error) {
        showToast({
          variant: 'error',
          title: t(failed, { name: item.name || t('general.untitled') }),
          description: error instanceof Error ? error.message : undefined,
        });
        return false;
      }
    },
    [t],
  );

  const restoreItem = useCallback(
    (item: DeletedItem) =>
      settle(
        item,
        (update) =>
          restore({
            variables: { id: item.id, type: item.type ?? '' },
            // The refusal's one message is this page's, which names the item.
            context: { silentError: true },
            // The restored record reappears on the boards and lists on screen.
            refetchQueries: 'active',
            update: (cache, { data: answer }) => update(cache, !!answer?.restoreDeletedItem),
          }),
        'recentlyDeleted.restored',
        'recentlyDeleted.restore-failed',
      ),
    [restore, settle],
  );

  const purgeItem = useCallback(
    (item: DeletedItem) =>
      settle(
        item,
        (update) =>
          purge({
            variables: { id: item.id, type: item.type ?? '' },
            context: { silentError: true },
            update: (cache, { data: answer }) => update(cache, !!answer?.purgeDeletedItem),
          }),
        'recentlyDeleted.purged',
        'recentlyDeleted.purge-failed',
      ),
    [purge, settle],
  );

  return { items: data?.getDeletedItems ?? undefined, loading, restoreItem, purgeItem, restoring, purging };
}
