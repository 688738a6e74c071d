import { useCallback, useEffect, useState } from 'react';
import { useMutation, useQuery } from '@apollo/client/react';
import { DISCONNECT_GITHUB_INSTALLATION, GET_GITHUB_INSTALLATIONS, UPDATE_GITHUB_SYNC_SETTINGS } from '../../js/graphql/integrations';
import type { GithubInstallation } from '../../js/types';
import { EventNames, track } from '../../utils/tracking';
import { showToast } from '../../vestrel';
import i18n from '../../utils/i18n';

export type SyncChange = { syncPrStatus: boolean } | { autoLinkByTaskId: boolean } | { createTasksFromIssues: boolean } | { issuesProjectId: string };

/** The team's GitHub installations, re-read from the server whenever the window gets the focus again. */
export function useGithubInstallations() {
  const { data, loading, refetch } = useQuery(GET_GITHUB_INSTALLATIONS, { fetchPolicy: 'cache-and-network' });
  const reread = useCallback(() => {
    refetch().catch((error: unknown) => console.error(error));
  }, [refetch]);
  // An installation finished in the separate window shows once this one is looked at again.
  useEffect(() => {
    window.addEventListener('focus', reread);
    return () => window.removeEventListener('focus', reread);
  }, [reread]);

  const [disconnectMutation] = useMutation(DISCONNECT_GITHUB_INSTALLATION);
  const [updateMutation] = useMutation(UPDATE_GITHUB_SYNC_SETTINGS);
  const [disconnecting, setDisconnecting] = useState<string | null>(null);

  const disconnect = useCallback(
    async (installation: Pick<GithubInstallation, 'id'>) => {
      setDisconnecting(installation.id);
      try {
        await disconnectMutation({ variables: { installationId: Number(installation.id) }, context: { silentError: true } });
        track(EventNames.GITHUB_DISCONNECTED);
        showToast({ variant: 'success', title: 'Disconnected', description: i18n.t('integrations.toasts.disconnected') });
        reread();
      } catch (error) {
        console.error(error);
        showToast({ variant: 'error', title: 'Error', description: i18n.t('integrations.toasts.disconnectError') });
      } finally {
        setDisconnecting(null);
      }
    },
    [disconnectMutation, reread],
  );

  /** One option of one installation; the answer updates the cached installation. */
  const changeSetting = useCallback(
    async (installation: Pick<GithubInstallation, 'id'>, change: SyncChange) => {
      const [[setting, value]] = Object.entries(change);
      track(EventNames.GITHUB_SYNC_SETTING_CHANGED, { setting, value: String(value) });
      try {
        await updateMutation({ variables: { installationId: Number(installation.id), ...change }, context: { silentError: true } });
      } catch (error) {
        console.error(error);
        showToast({ variant: 'error', title: 'Error', description: i18n.t('integrations.toasts.settingsError') });
        // The boxes show what the server kept.
        reread();
      }
    },
    [updateMutation, reread],
  );

  const installations = (data?.getGithubInstallations ?? []).filter(Boolean);
  return { installations, loading: loading && !data, reread, disconnect, disconnecting, changeSetting };
}
