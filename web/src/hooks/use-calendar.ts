import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useMutation, useQuery } from '@apollo/client/react';
import {
  GET_CALENDAR_ACCOUNTS,
  GET_CALENDARS,
  REMOVE_CALENDAR_ACCOUNT,
  SELECT_CALENDAR,
  SET_FEATURE_CALENDAR,
} from '../js/graphql/calendars';
import type { Calendar, CalendarAccount } from '../js/types';
import { removeCalendarAccountFromCache, updateCalendarAccountCache, updateCalendarCache } from '../utils/cache-update';
import { getCookie, readUserCookie } from '../utils/cookies';
import { tempId } from '../utils/optimistic';
import { apiUrl } from '../utils/data-layer/config';
import { authPage, encodeState } from './auth/auth-helpers';

type CalendarRecord = {
  id: string;
  synced?: { id: string } | null;
  selected?: boolean | null;
  googleid?: string | null;
  summary?: string | null;
  description?: string | null;
  backgroundColor?: string | null;
};

const toCalendar = (c: CalendarRecord): Calendar => ({
  id: c.id,
  selected: !!c.selected,
  account: c.synced?.id ?? undefined,
  googleid: c.googleid ?? undefined,
  title: c.summary ?? undefined,
  description: c.description ?? undefined,
  backgroundColor: c.backgroundColor ?? undefined,
});

const firstGoogle = (accounts: readonly CalendarAccount[]) => accounts.find((a) => a.type === 'google')?.id;

/** The address that starts connecting a Google account, carrying the page to come back to and the user. */
export const googleConnectAddress = (redirectUri: string, userId: string | undefined) =>
  `${apiUrl()}api/oauth/google/start?state=${encodeState({ authType: 'calendar', redirectUri, userId })}`;

/** The tasks feature calendar: shown when its account is active, or when there is no such account. */
export function tasksInCalendar<A extends Pick<CalendarAccount, 'type' | 'feature' | 'active'>>(accounts: readonly A[]) {
  const account = accounts.find((a) => a.type === 'feature' && a.feature === 'tasks');
  return { account, shown: account ? !!account.active : true };
}

/** Connected calendar accounts, their calendars, and the changes to both. */
export function useCalendar() {
  const skip = getCookie('user') === null;
  const calendarsQuery = useQuery<{ getCalendars?: CalendarRecord[] | null }>(GET_CALENDARS, { skip });
  const accountsQuery = useQuery<{ getCalendarAccounts?: CalendarAccount[] | null }>(GET_CALENDAR_ACCOUNTS, { skip });
  const rawCalendars = calendarsQuery.data?.getCalendars;
  const rawAccounts = accountsQuery.data?.getCalendarAccounts;
  const calendars = useMemo(() => (rawCalendars ?? []).filter(Boolean).map(toCalendar), [rawCalendars]);
  const accounts = useMemo(() => (rawAccounts ?? []).filter(Boolean), [rawAccounts]);

  const [selectedAccount, setSelectedAccount] = useState<string | undefined>();
  // The first answer chooses the first Google account, unless one is chosen already.
  const answered = useRef(false);
  useEffect(() => {
    if (answered.current || !rawAccounts) return;
    answered.current = true;
    setSelectedAccount((chosen) => chosen ?? firstGoogle(rawAccounts.filter(Boolean)));
  }, [rawAccounts]);

  const [syncFeature] = useMutation<{ syncFeatureCalendar: CalendarAccount | null }>(SET_FEATURE_CALENDAR);
  const [select] = useMutation<{ selectCalendar: CalendarRecord | null }>(SELECT_CALENDAR);
  const [remove] = useMutation<{ removeCalendarAccount: Pick<CalendarAccount, 'id' | 'email' | 'picture'> | null }>(REMOVE_CALENDAR_ACCOUNT);

  const syncFeatureCalendar = useCallback(
    ({ sync, ...rest }: { sync?: string | null; feature: 'tasks' | 'meetings'; active: boolean }) =>
      syncFeature({
        // Without an account yet, `sync` is left out (the server makes one), never sent as null.
        variables: sync ? { ...rest, sync } : rest,
        optimisticResponse: {
          syncFeatureCalendar: { __typename: 'CalendarAccount', id: sync ?? tempId(), type: 'feature', email: null, picture: null, feature: rest.feature, active: rest.active } as unknown as CalendarAccount,
        },
        update: (cache, { data }) => data?.syncFeatureCalendar && updateCalendarAccountCache(cache, data.syncFeatureCalendar),
        refetchQueries: ['GetEventsCalendar'],
      }),
    [syncFeature],
  );

  const selectCalendar = useCallback(
    async (variables: { googleid: string; selected: boolean }) => {
      const cached = rawCalendars?.find((c) => c?.id === variables.googleid);
      try {
        await select({
          variables,
          ...(cached ? { optimisticResponse: { selectCalendar: { __typename: 'Calendar', ...cached, selected: variables.selected } as CalendarRecord } } : {}),
          update: (cache, { data }) => data?.selectCalendar && updateCalendarCache(cache, data.selectCalendar),
          refetchQueries: ['GetEventsCalendar'],
        });
      } catch (error) {
        console.error('Selecting the calendar failed:', error);
      }
    },
    [select, rawCalendars],
  );

  const removeCalendarAccount = useCallback(
    async (account: string) => {
      const cached = rawAccounts?.find((a) => a?.id === account);
      try {
        await remove({
          variables: { account },
          optimisticResponse: { removeCalendarAccount: { __typename: 'CalendarAccount', id: account, email: cached?.email ?? null, picture: cached?.picture ?? null } as never },
          update: (cache, { data }) => {
            const id = data?.removeCalendarAccount?.id;
            if (!id) return;
            removeCalendarAccountFromCache(cache, id);
            // The chosen account gone, the next Google account is chosen.
            setSelectedAccount((chosen) => (chosen === id ? firstGoogle((rawAccounts ?? []).filter((a) => a && a.id !== id)) : chosen));
          },
          refetchQueries: ['GetCalendars', 'GetEventsCalendar'],
        });
      } catch (error) {
        console.error('Removing the calendar account failed:', error);
      }
    },
    [remove, rawAccounts],
  );

  /** Leaves the page for the connection of a Google account; the server brings the browser back here. */
  const handleGoogleCalendar = useCallback(() => {
    authPage.assign(googleConnectAddress(window.location.href, readUserCookie()?.id));
  }, []);

  return { calendars, accounts, syncFeatureCalendar, selectedAccount, setSelectedAccount, handleGoogleCalendar, removeCalendarAccount, selectCalendar };
}
