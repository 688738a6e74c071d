import { gql } from "@apollo/client";

// Calendar synchronisation: the user's calendar accounts and synced calendars. None of these asks for a
// provider's access token: the client never holds one.

export const GET_CALENDARS = gql`
  query GetCalendars {
    getCalendars {
      id
      synced {
        id
      }
      selected
      googleid
      summary
      description
      backgroundColor
    }
  }
`;

const calendarAccountData = gql`
  fragment calendarAccountData on CalendarAccount {
    id
    email
    picture
    feature
    type
    active
  }
`;

export const GET_CALENDAR_ACCOUNTS = gql`
  query GetCalendarAccounts {
    getCalendarAccounts {
      ...calendarAccountData
    }
  }
  ${calendarAccountData}
`;

export const SET_FEATURE_CALENDAR = gql`
  mutation SyncFeatureCalendar($sync: ID, $feature: String!, $active: Boolean!) {
    syncFeatureCalendar(sync: $sync, feature: $feature, active: $active) {
      ...calendarAccountData
    }
  }
  ${calendarAccountData}
`;

export const SELECT_CALENDAR = gql`
  mutation SelectCalendar($googleid: String!, $selected: Boolean!) {
    selectCalendar(googleid: $googleid, selected: $selected) {
      id
      selected
      googleid
      summary
      synced {
        id
      }
      description
      backgroundColor
    }
  }
`;

export const REMOVE_CALENDAR_ACCOUNT = gql`
  mutation RemoveCalendarAccount($account: ID!) {
    removeCalendarAccount(account: $account) {
      id
      email
      picture
    }
  }
`;
