import { useCallback } from 'react';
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

  // A refusal is reported by name and leaves the item in the list: only the server's answer takes it out.
  const failed = useCallback(
    (key: 'restore-failed' | 'purge-failed', item: DeletedItem, error: unknown) =>
      showToast({
        variant: 'error',
        title: t(`recentlyDeleted.${key}`, { name: item.name || t('general.untitled') }),
        description: error instanceof Error ? error.message : undefined,
      }),
    [t],
  );

  const restoreItem = useCallback(
    async (item: DeletedItem) => {
      try {
        await restore({
          variables: { id: item.id, type: item.type ?? '' },
          // The restored record reappears on the boards and lists on screen.
          refetchQueries: 'active',
          update: (cache, { data: answer }) => {
            if (answer?.restoreDeletedItem) removeDeletedItemFromCache(cache, item.id);
          },
        });
        showToast({ variant: 'success', title: t('recentlyDeleted.restored') });
        return true;
      } catch (error) {
        failed('restore-failed', item, error);
        return false;
      }
    },
    [restore, t, failed],
  );

  const purgeItem = useCallback(
    async (item: DeletedItem) => {
      try {
        await purge({
          variables: { id: item.id, type: item.type ?? '' },
          update: (cache, { data: answer }) => {
            if (answer?.purgeDeletedItem) removeDeletedItemFromCache(cache, item.id);
          },
        });
        showToast({ variant: 'success', title: t('recentlyDeleted.purged') });
        return true;
      } catch (error) {
        failed('purge-failed', item, error);
        return false;
      }
    },
    [purge, t, failed],
  );

  return { items: data?.getDeletedItems ?? undefined, loading, restoreItem, purgeItem, restoring, purging };
}
