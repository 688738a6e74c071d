import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ApolloClient } from '@apollo/client';
import { useApolloClient, useMutation, useQuery } from '@apollo/client/react';
import { GET_STATES_PROJECT } from '../js/graphql/lists';
import { CREATE_STATE, DELETE_STATE, UPDATE_STATE } from '../js/graphql/tasks';
import {
  DEL_TEMPLATE,
  EDI_TEMPLATE,
  GET_TEMPLATES,
  SET_TEMPLATE,
  type EdiTemplateVariables,
  type SetTemplateVariables,
  type TemplateKind,
} from '../js/graphql/tags';
import type { StateProject, Template } from '../js/types';
import { removeTemplateFromCache, updateTemplateListCache } from '../utils/cache-update';
import { showToast } from '../vestrel';
import { useSpaceCreate } from './spaces/use-space-create';

export type { TemplateKind };

/** A workflow state as a space template keeps it. */
export interface TemplateState {
  name: string;
  icon: number;
}

const NONE: Template[] = [];

/** A template's kind: its `type`, else told by what it holds (older templates have none). */
export function getTemplateKind(template: Pick<Template, 'type' | 'tasks' | 'docs' | 'lists' | 'spaces'>): TemplateKind {
  if (template.type) return template.type;
  if (template.spaces?.length) return 'space';
  if (template.docs?.length) return 'doc';
  if (template.lists?.length) return 'list';
  if (template.tasks?.length === 1) return 'task';
  return 'list';
}

/** A space's states from the server, in board order. */
async function readStates(client: ApolloClient, spaceId: string): Promise<StateProject[]> {
  const { data } = await client.query({ query: GET_STATES_PROJECT, variables: { project: spaceId }, fetchPolicy: 'network-only' });
  const states = ((data as { getStatesProject?: StateProject[] | null } | undefined)?.getStatesProject ?? []) as StateProject[];
  return [...states].sort((a, b) => (a.position ?? 0) - (b.position ?? 0));
}

/**
 * Makes a space's states the wanted ones, in order: the first ones renamed and re-iconed in place, the
 * missing ones created, the extra ones deleted; then read once more so the cache holds the final list.
 */
export async function syncSpaceStates(client: ApolloClient, spaceId: string, wanted: readonly TemplateState[]): Promise<void> {
  const current = await readStates(client, spaceId);
  const jobs: Promise<unknown>[] = wanted.map(async (state, i) => {
    const position = i + 1;
    const existing = current[i];
    if (existing) {
      await client.mutate({ mutation: UPDATE_STATE, variables: { state: existing.id, value: state.name, icon: state.icon, position } });
      return;
    }
    const made = await client.mutate({ mutation: CREATE_STATE, variables: { project: spaceId, value: state.name, position } });
    const id = made.data?.createState?.id;
    if (id) await client.mutate({ mutation: UPDATE_STATE, variables: { state: id, icon: state.icon } });
  });
  for (const extra of current.slice(wanted.length)) jobs.push(client.mutate({ mutation: DELETE_STATE, variables: { state: extra.id } }));
  await Promise.allSettled(jobs);
  await readStates(client, spaceId);
}

/** The templates of the team and every operation on them. */
export function useTemplates({ skipQuery = false }: { skipQuery?: boolean } = {}) {
  const { t } = useTranslation();
  const client = useApolloClient();
  const { setProject } = useSpaceCreate();
  const { data, loading } = useQuery(GET_TEMPLATES, { fetchPolicy: 'cache-and-network', skip: skipQuery });
  const templates = ((data as { getTemplates?: Template[] | null } | undefined)?.getTemplates ?? NONE) as Template[];
  const [setTemplate, { loading: settingTemplate }] = useMutation(SET_TEMPLATE, { errorPolicy: 'all' });
  const [ediTemplate, { loading: editingTemplate }] = useMutation(EDI_TEMPLATE, { errorPolicy: 'all' });
  const [delTemplate] = useMutation(DEL_TEMPLATE, { errorPolicy: 'all' });
  const [savingSpace, setSavingSpace] = useState<'create' | 'edit' | null>(null);

  const toast = useCallback((key: string, text: string) => showToast({ variant: 'success', title: t(key, text) }), [t]);

  const createTemplate = useCallback(
    async (variables: SetTemplateVariables) => {
      const result = await setTemplate({
        variables,
        update: (cache, { data: answer }) => {
          if (answer?.setTemplate) updateTemplateListCache(cache, answer.setTemplate);
        },
      });
      if (!result.error && result.data?.setTemplate) toast('templates.created', 'Template created');
      return result;
    },
    [setTemplate, toast],
  );

  const editTemplate = useCallback(
    async (variables: EdiTemplateVariables) => {
      const result = await ediTemplate({
        variables,
        update: (cache, { data: answer }) => {
          if (answer?.ediTemplate) updateTemplateListCache(cache, answer.ediTemplate);
        },
      });
      if (!result.error && result.data?.ediTemplate) toast('templates.updated', 'Template updated');
      return result;
    },
    [ediTemplate, toast],
  );

  const deleteTemplate = useCallback(
    async (id: string) => {
      const result = await delTemplate({
        variables: { id },
        update: (cache, { data: answer }) => {
          if (answer?.delTemplate?.id) removeTemplateFromCache(cache, answer.delTemplate.id);
        },
      });
      if (!result.error && result.data?.delTemplate) toast('templates.deleted', 'Template deleted');
      return result;
    },
    [delTemplate, toast],
  );

  const getSpaceStates = useCallback(
    async (spaceId: string): Promise<TemplateState[]> =>
      (await readStates(client, spaceId)).map((s) => ({ name: s.value ?? '', icon: s.icon ?? 6 })),
    [client],
  );

  const applySpaceStates = useCallback(
    async (spaceId: string, states: readonly TemplateState[]) => {
      const wanted = states.map((s) => ({ ...s, name: s.name.trim() })).filter((s) => s.name);
      if (!wanted.length) return;
      await syncSpaceStates(client, spaceId, wanted);
    },
    [client],
  );

  const createSpaceTemplate = useCallback(
    async (name: string, states: readonly TemplateState[]) => {
      setSavingSpace('create');
      try {
        const made = await setProject({ variables: { name } });
        const spaceId = made.data?.setProject?.id;
        if (!spaceId || made.error) return undefined;
        await syncSpaceStates(client, spaceId, states);
        return await createTemplate({ name, type: 'space', spaces: [spaceId] });
      } finally {
        setSavingSpace(null);
      }
    },
    [client, setProject, createTemplate],
  );

  const editSpaceTemplate = useCallback(
    async ({ id, spaceId, name, states }: { id: string; spaceId?: string | null; name: string; states: readonly TemplateState[] }) => {
      setSavingSpace('edit');
      try {
        if (spaceId) await syncSpaceStates(client, spaceId, states);
        return await editTemplate({ id, name, ...(spaceId ? { spaces: [spaceId] } : {}) });
      } finally {
        setSavingSpace(null);
      }
    },
    [client, editTemplate],
  );

  return {
    templates,
    loading,
    creating: settingTemplate || savingSpace !== null,
    editing: editingTemplate || savingSpace !== null,
    createTemplate,
    editTemplate,
    createSpaceTemplate,
    editSpaceTemplate,
    getSpaceStates,
    applySpaceStates,
    deleteTemplate,
  };
}
