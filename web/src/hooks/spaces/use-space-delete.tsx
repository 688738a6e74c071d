import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useMutation } from '@apollo/client/react';
import { useDashboardStore } from '../../components/stores/dashboard-state';
import { DEL_PROJECT } from '../../js/graphql/workspace';
import type { Project } from '../../js/types';
import { removeProjectFromCache } from '../../utils/cache-update';
import optimisticResponses from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { openDialog } from '../../vestrel';
import { useSpaceData } from './use-space-data';

type SpaceLike = Pick<Project, 'id'> & Partial<Pick<Project, 'name' | 'logo' | 'color'>>;

function SpaceMark({ space }: { space: SpaceLike }) {
  if (space.logo) return <img src={space.logo} alt="" width={54} height={54} className="h-[54px] w-[54px] rounded-lg object-cover" />;
  return (
    <div
      className="flex h-[54px] w-[54px] items-center justify-center rounded-lg text-2xl font-semibold text-white"
      style={{ backgroundColor: space.color ?? undefined }}
    >
      {(space.name ?? '').charAt(0).toUpperCase()}
    </div>
  );
}

export function useSpaceDelete() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { spaces } = useSpaceData();
  const [mutate, { loading }] = useMutation(DEL_PROJECT);

  const deleteProject = useCallback(
    async (spaceId: string) => {
      const result = await mutate({
        variables: { project: spaceId },
        optimisticResponse: optimisticResponses.delProject({ project: spaceId }),
        update: (cache, { data }) => {
          if (data?.delProject?.id) removeProjectFromCache(cache, data.delProject.id);
        },
      });
      track(EventNames.SPACE_DELETED, { spaceId });
      return result;
    },
    [mutate],
  );

  const leave = useCallback(
    (space: SpaceLike) => {
      // The server reports a failure through the error link; the list comes back with it.
      deleteProject(space.id).catch(() => undefined);
      useDashboardStore.getState().setModal();
      const next = (spaces ?? []).find((s) => s.id !== space.id);
      navigate(next ? `/${next.id}` : '/');
    },
    [deleteProject, spaces, navigate],
  );

  const handleDelete = useCallback(
    (space: SpaceLike) => {
      openDialog({
        imageHeader: <SpaceMark space={space} />,
        title: space.name ?? '',
        body: t('messages.sure-leave', { name: t('general.space') }),
        primaryButton: { text: t('events.leave'), variant: 'cancel', onClick: () => leave(space) },
        secondaryButton: { text: t('general.cancel') },
      });
    },
    [t, leave],
  );

  return { deleteProject, leave, handleDelete, loading };
}
