import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { dispatchToast } from '../vestrel';
import { useParams } from './use-params-wrapper';
import { useSpaceData } from './spaces/use-space-data';

export type CreatedKind = 'task' | 'doc' | 'file' | 'meeting' | 'event';

const TITLES: Record<CreatedKind, string> = {
  task: 'notifications.options.task_create',
  doc: 'notifications.options.doc_create',
  file: 'notifications.options.file_create_file',
  meeting: 'notifications.options.event_create_meeting',
  event: 'notifications.options.event_create_event',
};

/** The description: the name and, for another space than the route's, that space's name. */
export function createdDescription(name: string | undefined, spaceName: string | undefined): string | undefined {
  const text = [name?.trim(), spaceName?.trim()].filter(Boolean).join(' · ');
  return text || undefined;
}

/** The "created" confirmation with an action that opens what was made. */
export function useCreatedToast() {
  const { t } = useTranslation();
  const { project } = useParams();
  const { resolveProject } = useSpaceData();

  return useCallback(
    ({ kind, name, projectId, open }: { kind: CreatedKind; name?: string; projectId?: string; open: () => void }) => {
      const other = projectId && projectId !== project ? resolveProject({ id: projectId })?.name ?? undefined : undefined;
      dispatchToast({
        variant: 'success',
        title: t(TITLES[kind]),
        description: createdDescription(name, other),
        action: { text: t('general.open'), onClick: open },
      });
    },
    [t, project, resolveProject],
  );
}
