import { gql } from "@apollo/client";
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
