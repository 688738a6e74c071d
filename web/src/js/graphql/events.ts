import { gql, type TypedDocumentNode } from "@apollo/client";
import type { EventType } from "../types";
import { eventData } from "../types/field-lists";

// The events reader's documents: the user's events, one event, and the two calendar-item feeds.

/** A page of the user's events; a window keeps the events and series that can fall in it. */
export const GET_EVENTS = gql`
  query GetEvents($limit: Int, $offset: Int, $startDate: DateTime, $endDate: DateTime) {
    getEvents(limit: $limit, offset: $offset, startDate: $startDate, endDate: $endDate) {
      ...eventData
    }
  }
  ${eventData}
`;

export const GET_EVENT = gql`
  query GetEvent($id: ID, $meet: ID) {
    getEvent(id: $id, meet: $meet) {
      ...eventData
    }
  }
  ${eventData}
`;

/** A calendar item's fields, shared by both feeds. */
const calendarItemData = gql`
  fragment calendarItemData on EventCalendar {
    title
    description
    start
    end
    location
    calendar
  }
`;

/** Items of the user's selected external calendars. */
export const GET_EVENTS_CALENDAR = gql`
  query GetEventsCalendar {
    getEventsCalendar {
      ...calendarItemData
    }
  }
  ${calendarItemData}
`;

/** One item per task with a deadline: `calendar` "tasks", `location` the task's id. */
export const GET_EVENTS_TASKS = gql`
  query GetEventsTasks {
    getEventsTasks {
      ...calendarItemData
      project {
        id
      }
    }
  }
  ${calendarItemData}
`;

// The event mutations: create, change (also how members answer), delete.

export interface SetEventVariables {
  id?: string | null;
  title: string;
  description: string;
  startDate: string;
  endDate: string;
  type: string;
  recurring: string;
  invited?: string[] | null;
  guests?: string[] | null;
  meeting?: string | null;
}

export interface EdiEventVariables extends Partial<Omit<SetEventVariables, "id">> {
  id: string;
  accepted?: string[] | null;
  rejected?: string[] | null;
}

export const SET_EVENT: TypedDocumentNode<{ setEvent: EventType | null }, SetEventVariables> = gql`
  mutation SetEvent(
    $id: ID
    $title: String!
    $description: String!
    $startDate: DateTime!
    $endDate: DateTime!
    $type: String!
    $recurring: String!
    $invited: [ID]
    $guests: [String]
    $meeting: ID
  ) {
    setEvent(
      id: $id
      title: $title
      description: $description
      startDate: $startDate
      endDate: $endDate
      type: $type
      recurring: $recurring
      invited: $invited
      guests: $guests
      meeting: $meeting
    ) {
      ...eventData
    }
  }
  ${eventData}
`;

export const EDI_EVENT: TypedDocumentNode<{ ediEvent: EventType | null }, EdiEventVariables> = gql`
  mutation ediEvent(
    $id: ID!
    $title: String
    $description: String
    $startDate: DateTime
    $endDate: DateTime
    $type: String
    $recurring: String
    $invited: [ID]
    $accepted: [ID]
    $rejected: [ID]
    $guests: [String]
    $meeting: ID
  ) {
    ediEvent(
      id: $id
      title: $title
      description: $description
      startDate: $startDate
      endDate: $endDate
      type: $type
      recurring: $recurring
      invited: $invited
      accepted: $accepted
      rejected: $rejected
      guests: $guests
      meeting: $meeting
    ) {
      ...eventData
    }
  }
  ${eventData}
`;

export const DEL_EVENT: TypedDocumentNode<{ delEvent: { id: string } | null }, { id: string }> = gql`
  mutation DelEvent($id: ID!) {
    delEvent(id: $id) {
      id
    }
  }
`;
