import { useApolloClient } from '@apollo/client/react';
import { GET_FILES, GET_TASKS_CHAT, GET_WALLS } from '../../../js/graphql/lists';
import { GET_PROJECTS } from '../../../js/graphql/spaces';
import { GET_TEAM, GET_USERS } from '../../../js/graphql/workspace';
import type { File as FileRecord, Project, Task, Team, User, Wall } from '../../../js/types';
import { filterAndLimitMentionItems, getMentionMenuItems, type MentionEditor } from './MentionSuggestion';

/**
 * The "@" menu (members, headed by the assistant when the team allows it) and the "#" menu (tasks, spaces, docs and
 * files), each read anew on every query. `space` narrows the members, `addressSpace` the docs and files.
 */
export function useMentionMenus(editor: MentionEditor, space: string | undefined, addressSpace: string | undefined) {
  const client = useApolloClient();
  const query = <T,>(q: Parameters<typeof client.query>[0]) => client.query(q).then((r) => (r.data ?? {}) as T, () => ({}) as T);

  const peopleItems = async (text: string) => {
    const [{ getUsers }, { getTeam }] = await Promise.all([
      query<{ getUsers?: User[] }>({ query: GET_USERS, variables: { project: space } }),
      query<{ getTeam?: Team }>({ query: GET_TEAM }),
    ]);
    const items = getMentionMenuItems(editor, getUsers ?? [], [], [], [], [], 'user', !!getTeam?.brainMention);
    return filterAndLimitMentionItems(items, text);
  };

  const contentItems = async (text: string) => {
    const { getUsers } = await query<{ getUsers?: User[] }>({ query: GET_USERS, variables: { project: space } });
    const { getTasksNew } = await query<{ getTasksNew?: Task[] }>({ query: GET_TASKS_CHAT });
    const { getProjects } = await query<{ getProjects?: Project[] }>({ query: GET_PROJECTS });
    const { getWalls } = await query<{ getWalls?: Wall[] }>({ query: GET_WALLS, variables: { project: addressSpace } });
    const { getFiles } = await query<{ getFiles?: FileRecord[] }>({ query: GET_FILES, variables: { project: addressSpace } });
    const items = getMentionMenuItems(editor, getUsers, getTasksNew, getProjects, getWalls, getFiles, 'content', false);
    return filterAndLimitMentionItems(items, text);
  };

  return { peopleItems, contentItems };
}
