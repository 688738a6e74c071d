import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { SET_SETTING, type SetSettingVariables } from '../../js/graphql/settings';
import { getStateSetting, type UserSetting } from '../../js/utils';
import { appendToRecordList } from '../../utils/cache-update/update-utils';
import { EventNames } from '../../utils/tracking/event-names';
import { track } from '../../utils/tracking/tracker';
import { useCurrentUser } from './use-current-user';

export const CHANNELS = ['desktop', 'email', 'mobile'] as const;
export type Channel = (typeof CHANNELS)[number];

/** A channel's master switch, or that channel's switch for one kind of notification. */
export const settingName = (channel: string, kind?: string) => (kind ? `${channel}_${kind}` : channel);

/**
 * Creations of settings still in flight, by name: a change made meanwhile waits for the first answer's id instead of
 * sending the optimistic answer's temporary one, which the server does not know.
 */
const creating = new Map<string, Promise<string | undefined>>();

const isTemporary = (id: unknown) => typeof id === 'string' && id.startsWith('temp-');

/** The user's switches: read by the default rule, written one setting at a time. */
export function useUserSettings() {
  const { user } = useCurrentUser();
  const [mutate] = useMutation(SET_SETTING);
  const list = user?.settings as UserSetting[] | null | undefined;

  const send = useCallback(
    (name: string, active: boolean, id: string | undefined) => {
      const variables: SetSettingVariables = { id, name, active };
      return mutate({
        variables,
        optimisticResponse: { setSetting: { __typename: 'Setting', id: id ?? `temp-${name}`, name, active } },
        update: (cache, { data }) => {
          const answer = data?.setSetting;
          if (!answer || !user?.id) return;
          // A stored setting changes in place; a new one joins the user's list.
          appendToRecordList(cache, 'User', user.id, 'settings', answer);
          if (answer.name === 'darkmode') {
            try {
              localStorage.setItem('darkmode', answer.active ? 'true' : 'false');
            } catch {
              // the page keeps its theme
            }
          }
        },
      }).then((result) => {
        track(EventNames.USER_SETTING_UPDATED, { ...variables });
        return result;
      });
    },
    [mutate, user?.id],
  );

  const setSetting = useCallback(
    (name: string, active: boolean) => {
      const stored = list?.find((s) => s.name === name);
      const known = isTemporary(stored?.id) ? undefined : (stored?.id as string | undefined);
      const first = creating.get(name);
      if (first && !known) return first.then((id) => send(name, active, id));
      const sent = send(name, active, known);
      if (!known) {
        const id = sent.then((r) => (r.data as { setSetting?: { id?: string } } | undefined)?.setSetting?.id, () => undefined);
        creating.set(name, id);
        void id.finally(() => creating.get(name) === id && creating.delete(name));
      }
      return sent;
    },
    [list, send],
  );

  const getSetting = useCallback(
    (channel: string, kind?: string) => (list ? !!getStateSetting(list, settingName(channel, kind)).active : false),
    [list],
  );

  const handleSetting = useCallback(
    (channel: string, kind: string | undefined, active: boolean) => setSetting(settingName(channel, kind), active),
    [setSetting],
  );

  const handleDarkMode = useCallback(
    (reverse = false) => {
      const active = !!getStateSetting(list, 'darkmode').active;
      document.documentElement.setAttribute('data-theme', active === reverse ? 'dark' : 'light');
      return setSetting('darkmode', !active);
    },
    [list, setSetting],
  );

  return { getSetting, handleSetting, handleDarkMode, settingsLoaded: !!list };
}
