import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { CREATE_STATE } from '../../js/graphql/tasks';
import type { StateProject } from '../../js/types';
import { Icon, openDialog, qvCirclePlus } from '../../vestrel';
import { useParams } from '../use-params-wrapper';
import { changeStateList, nextStatePosition } from './state-list';
import { cachedStates } from './task-relations';

/** New board columns: the raw mutation, a column at a given place, and the "New Section" dialog. */
export function useTaskStateCreate() {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { project: routeSpace } = useParams();
  const [createTaskState, { loading }] = useMutation(CREATE_STATE);

  const createState = useCallback(
    (project: string, value: string, position = 1) =>
      createTaskState({
        variables: { project, value, position },
        optimisticResponse: { createState: { __typename: 'StateProject', id: `temp-state-${Date.now()}`, value, position, icon: 100 } },
        update: (cache, { data }) => {
          const state = data?.createState;
          if (state) changeStateList(cache, routeSpace, (states) => [...states.filter((s) => s.id !== state.id), state as StateProject]);
        },
      }).catch(() => undefined),
    [createTaskState, routeSpace],
  );

  const addSection = useCallback(() => {
    const space = routeSpace;
    if (!space) return;
    openDialog({
      variant: 'creation',
      imageHeader: <Icon icon={qvCirclePlus} size="small" />,
      title: t('general.newsection'),
      description: t('general.newsection'),
      initialValue: '',
      primaryButton: {
        text: t('general.create'),
        onClick: ({ primaryValue }) => {
          const name = primaryValue.trim();
          if (name) void createState(space, name, nextStatePosition(cachedStates(client, space)));
        },
      },
      secondaryButton: { text: t('general.discard') },
    });
  }, [routeSpace, t, createState, client]);

  return { createState, addSection, createTaskState, loading };
}
