import { createElement, useCallback, useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { useMutation, useQuery } from '@apollo/client/react';
import {
  ADD_USER_TEAM,
  GET_TEAMS,
  LEAVE_TEAM,
  REMOVE_USER_TEAM,
  SET_TEAM,
  UPDATE_TEAM,
  type UpdateTeamVariables,
} from '../../js/graphql/workspace';
import type { Team, User } from '../../js/types';
import { removeItemFromCache, updateTeamCache } from '../../utils/cache-update';
import optimisticResponses, { mergedOver } from '../../utils/optimistic';
import { EventNames } from '../../utils/tracking/event-names';
import { track, updateTeam as trackTeam } from '../../utils/tracking/tracker';
import { Icon, openDialog, qvWorkspace, showToast } from '../../vestrel';
import { useParams } from '../use-params-wrapper';
import { useCurrentUser, type ReadPolicy } from '../users/use-current-user';
import { loadHere, loadTeamHost, refuseTeamHost, teamOrigin } from './team-host';
import { useTeamCurrent } from './use-team-current';

const userRef = (id: string): User => ({ __typename: 'User', id });

function uniqueUsers(list: ReadonlyArray<User | null | undefined>): User[] {
  const seen = new Set<string>();
  return list.filter((u): u is User => !!u?.id && !seen.has(u.id) && !!seen.add(u.id));
}

/**
 * What an update of team `variables.team` is merged over: that team from the
 * list, overlaid by the variables given, under the current team's id, with the
 * current user among its members.
 */
export function updateTeamBase(
  variables: UpdateTeamVariables,
  teams: readonly Team[] | null | undefined,
  currentTeamId: string,
  userId: string | undefined,
) {
  const named = teams?.find((t) => t.id === variables.team);
  return {
    ...mergedOver(named, variables),
    id: currentTeamId,
    users: uniqueUsers([...(named?.users ?? []), ...(userId ? [userRef(userId)] : [])]),
    invited: named?.invited ?? [],
  };
}

// Team-list hand-offs to the tracker happen once per page per combination.
const trackedTeamLists = new Set<string>();

export function useTeam(fetchPolicy: ReadPolicy = 'cache-first') {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const location = useLocation();
  const params = useParams();
  const { user } = useCurrentUser(fetchPolicy);
  const { team } = useTeamCurrent({ fetchPolicy });
  const { data, refetch } = useQuery(GET_TEAMS, { fetchPolicy });
  const teams = data?.getTeams ?? undefined;
  const userId = user?.id;

  const [setTeam] = useMutation(SET_TEAM);
  const [updateTeamMutation, { loading: updating }] = useMutation(UPDATE_TEAM);
  const [leaveTeam] = useMutation(LEAVE_TEAM);
  const [addUserTeamMutation, { loading: adding }] = useMutation(ADD_USER_TEAM);
  const [removeUserTeamMutation] = useMutation(REMOVE_USER_TEAM);

  useEffect(() => {
    if (!teams?.length || !user?.id) return;
    const key = `${teams.map((x) => x.id).sort().join(',')}|${user.id}`;
    if (trackedTeamLists.has(key)) return;
    trackedTeamLists.add(key);
    const current = teams.find((x) => x.id === team.id) ?? teams[0];
    trackTeam(current, teams, user);
  }, [teams, user, team.id]);

  /** Every team update: optimistic answer, list upkeep, usage events; null when it failed. */
  const runUpdateTeam = useCallback(
    async (variables: UpdateTeamVariables): Promise<Team | null> => {
      if (!team.id) return null;
      try {
        const result = await updateTeamMutation({
          variables,
          optimisticResponse: optimisticResponses.updateTeam(updateTeamBase(variables, teams, team.id, userId)),
          update: (cache, { data: answer }) => updateTeamCache(cache, answer?.updateTeam, userId),
        });
        const answer = result.data?.updateTeam;
        if (!answer) return null;
        track(EventNames.TEAM_UPDATED, { ...variables });
        trackTeam(answer, (teams ?? []).map((x) => (x.id === answer.id ? answer : x)), user ?? undefined);
        return answer;
      } catch {
        // the error link has shown the server's message; the optimistic layer is gone
        return null;
      }
    },
    [team.id, teams, userId, user, updateTeamMutation],
  );

  const handleCreate = useCallback(() => {
    openDialog({
      variant: 'creation',
      imageHeader: createElement(Icon, { icon: qvWorkspace }),
      title: t('general.create_team'),
      description: t('placeholders.workspacename'),
      primaryButton: {
        text: t('general.create'),
        onClick: ({ primaryValue }) => {
          const me = userId ? [userRef(userId)] : [];
          void setTeam({
            variables: { name: primaryValue },
            optimisticResponse: optimisticResponses.setTeam({ name: primaryValue, users: me, invited: me }),
            update: (cache, { data: answer }) => updateTeamCache(cache, answer?.setTeam, userId),
          }).then(
            (result) => {
              track(EventNames.TEAM_CREATED);
              // The server has made the new team current: the client, cache and socket start anew for it.
              const created = result.data?.setTeam;
              if (created) loadTeamHost(created.url, '/overview');
            },
            () => undefined,
          );
        },
      },
      secondaryButton: { text: t('general.discard') },
    });
  }, [t, userId, setTeam]);

  const handleLeave = useCallback(async () => {
    if (!team.id) return;
    if (!teams || teams.length <= 1) {
      showToast({ variant: 'warning', title: t('toasts.team'), description: t('toasts.last_team_leave') });
      return;
    }
    const listed = teams.find((x) => x.id === team.id);
    const others = (list: ReadonlyArray<User | null> | null | undefined) => (list ?? []).filter((u): u is User => !!u && u.id !== userId);
    try {
      await leaveTeam({
        variables: { team: team.id },
        optimisticResponse: optimisticResponses.leaveTeam({
          ...(listed ?? team),
          id: team.id,
          users: others(listed?.users ?? team.users),
          invited: others(team.invited),
        }),
        update: (cache, { data: answer }) => updateTeamCache(cache, answer?.leaveTeam, userId),
      });
    } catch {
      // shown by the error link
      return;
    }
    showToast({ variant: 'success', title: t('toasts.team'), description: t('toasts.left_team_success') });
    track(EventNames.TEAM_LEFT);
    // The server has moved the user to another team; the next page moves on to its host.
    loadHere('/overview');
  }, [team, teams, userId, leaveTeam, t]);

  /** Updates the team; `then` runs after a successful update, before a changed address moves the page. Null when it failed. */
  const handleSubmit = useCallback(
    async (name: string, url: string, logo?: string, then?: (answer: Team) => Promise<unknown>): Promise<Team | null> => {
      if (!team.id) return null;
      const urlChanged = url !== team.url;
      const answer = await runUpdateTeam({ team: team.id, name, url, logo, ...(urlChanged && userId ? { user: userId } : {}) });
      if (answer && then) await then(answer);
      if (answer && urlChanged) loadTeamHost(answer.url, `/overview${location.search}`);
      return answer;
    },
    [team.id, team.url, userId, runUpdateTeam, location.search],
  );

  const handleUpdateSettings = useCallback(
    (switches: Pick<UpdateTeamVariables, 'ambientAnswers' | 'brainMention' | 'reportsAi' | 'meetingAssistant'>) => {
      if (!team.id) return Promise.resolve(null);
      return runUpdateTeam({ team: team.id, ...switches });
    },
    [team.id, runUpdateTeam],
  );

  const changeTeam = useCallback(
    async (chosen: Pick<Team, 'id' | 'url'>) => {
      if (!userId) return;
      // Refuse before the server switches: a bad address must leave the current team as it is.
      if (chosen.url != null && !teamOrigin(chosen.url)) {
        refuseTeamHost();
        return;
      }
      const answer = await runUpdateTeam({ team: chosen.id, user: userId });
      if (!answer) return;
      const category = params.category ? `/${params.category}` : '';
      loadTeamHost(chosen.url ?? answer.url, `/overview${category}${location.search}`);
    },
    [userId, runUpdateTeam, params.category, location.search],
  );

  const addUserTeam = useCallback(
    async ({ variables }: { variables: { email: string; text?: string; id?: string; type?: string } }) => {
      const invitedUser: User = { __typename: 'User', id: `temp-user-${Date.now()}`, email: variables.email, firstname: '', lastname: '' };
      const result = await addUserTeamMutation({
        variables,
        optimisticResponse: optimisticResponses.addUserTeam({ ...team, invited: [...team.invited, invitedUser] }),
        update: (cache, { data: answer }) => updateTeamCache(cache, answer?.addUserTeam, userId),
      });
      track(EventNames.TEAM_USER_ADDED, { ...variables });
      return result;
    },
    [team, userId, addUserTeamMutation],
  );

  const removeUserTeam = useCallback(
    ({ variables }: { variables: { team: string; user: string } }) =>
      removeUserTeamMutation({
        variables,
        optimisticResponse: optimisticResponses.removeUserTeam({
          ...team,
          id: variables.team,
          users: (team.users ?? []).filter((u) => u?.id !== variables.user),
          invited: team.invited.filter((u) => u.id !== variables.user),
        }),
        update: (cache, { data: answer }) => {
          updateTeamCache(cache, answer?.removeUserTeam, userId);
          // The member list follows the current team; the person's record stays for what they made.
          if (variables.team === team.id && !answer?.removeUserTeam?.users?.some((u) => u?.id === variables.user)) {
            removeItemFromCache(cache, variables.user, 'getUsers');
          }
        },
      }),
    [team, userId, removeUserTeamMutation],
  );

  const navigateToTeam = useCallback(() => {
    navigate(`/${params.project ?? 'overview'}/profile/team-settings`);
  }, [navigate, params.project]);

  return {
    team,
    teams,
    refetch,
    loading: updating || adding,
    handleCreate,
    handleLeave,
    handleSubmit,
    handleUpdateSettings,
    changeTeam,
    addUserTeam,
    removeUserTeam,
    navigateToTeam,
  };
}
