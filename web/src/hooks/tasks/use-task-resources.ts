import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation } from '@apollo/client/react';
import { LINK_GITHUB_PR, LINK_TASK_RESOURCE, UNLINK_TASK_RESOURCE } from '../../js/graphql/tasks';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { showToast } from '../../vestrel';

/** A pull request's address on GitHub's web site; letters in any case. */
const PULL_REQUEST = /^https:\/\/github\.com\/[^/]+\/[^/]+\/pull\/\d+/i;

/** The trimmed text as an absolute web address (HTTP or HTTPS), or null. */
export function webLink(text: string): string | null {
  const trimmed = text.trim();
  try {
    const url = new URL(trimmed);
    return url.protocol === 'http:' || url.protocol === 'https:' ? trimmed : null;
  } catch {
    return null;
  }
}

export const isPullRequestLink = (url: string) => PULL_REQUEST.test(url);

// Both answers change the task's resource list, which only the single-task query reads.
const REFETCH = ['GetTask'];
const SILENT = { silentError: true };

/** Links and unlinks a task's resources: GitHub pull requests and any other web link. */
export function useTaskResources(taskId: string) {
  const { t } = useTranslation();
  const [linkPr] = useMutation(LINK_GITHUB_PR, { refetchQueries: REFETCH, context: SILENT });
  const [linkUrl] = useMutation(LINK_TASK_RESOURCE, { refetchQueries: REFETCH, context: SILENT });
  const [unlink] = useMutation(UNLINK_TASK_RESOURCE, { refetchQueries: REFETCH, context: SILENT });
  const [linking, setLinking] = useState(false);

  /** Resolves to true when the link was added. */
  const addLink = useCallback(
    async (text: string) => {
      const url = webLink(text);
      if (!url) {
        showToast({ variant: 'error', title: t('taskmanagement.resource-error'), description: t('taskmanagement.resource-invalid-url') });
        return false;
      }
      setLinking(true);
      try {
        if (isPullRequestLink(url)) {
          await linkPr({ variables: { taskId, prUrl: url } });
          track(EventNames.GITHUB_PR_LINKED, { taskId });
        } else {
          await linkUrl({ variables: { taskId, url } });
          track(EventNames.TASK_RESOURCE_LINKED, { taskId });
        }
        showToast({ variant: 'success', title: t('taskmanagement.resource-linked'), description: t('taskmanagement.resource-linked-text') });
        return true;
      } catch {
        showToast({ variant: 'error', title: t('taskmanagement.resource-error'), description: t('taskmanagement.resource-link-failed') });
        return false;
      } finally {
        setLinking(false);
      }
    },
    [taskId, linkPr, linkUrl, t],
  );

  const removeLink = useCallback(
    async (resourceId: string) => {
      try {
        await unlink({ variables: { taskId, resourceId } });
        track(EventNames.TASK_RESOURCE_UNLINKED, { taskId });
        showToast({ variant: 'success', title: t('taskmanagement.resource-removed'), description: t('taskmanagement.resource-removed-text') });
        return true;
      } catch {
        showToast({ variant: 'error', title: t('taskmanagement.resource-error'), description: t('taskmanagement.resource-remove-failed') });
        return false;
      }
    },
    [taskId, unlink, t],
  );

  return { addLink, removeLink, linking };
}
