import { gql } from "@apollo/client";
import { meetingroomData, videocallData } from "../types/field-lists";

// Calls and meeting rooms: joining, leaving and the call's settings. A guest, who has no session,
// names itself in an update by its attendee id and join token, and joins a room by its accepted invitation.

export const SUB_VIDEOCALL = gql`
  subscription SubVideocall {
    subVideocall {
      ...videocallData
    }
  }
  ${videocallData}
`;

export const JOIN_VIDEOCALL = gql`
  mutation JoinVideocall(
    $privat: ID
    $project: ID
    $task: ID
    $meetingroom: ID
    $videocall: ID
    $externalUserName: String
    $invitation: ID
  ) {
    joinVideocall(
      privat: $privat
      project: $project
      task: $task
      meetingroom: $meetingroom
      videocall: $videocall
      externalUserName: $externalUserName
      invitation: $invitation
    ) {
      ...videocallData
      privat {
        id
      }
      project {
        id
      }
      task {
        id
      }
      meetingroom {
        id
      }
    }
  }
  ${videocallData}
`;

export const LEAVE_VIDEOCALL = gql`
  mutation LeaveVideocall($videocall: ID!) {
    leaveVideocall(videocall: $videocall) {
      ...videocallData
    }
  }
  ${videocallData}
`;

export const UPDATE_VIDEOCALL = gql`
  mutation UpdateVideocall(
    $videocall: ID!
    $ambientAnswers: Boolean
    $generateReport: Boolean
    $shouldRecord: Boolean
    $leave: Boolean
    $userId: ID
    $attendee: ID
    $joinToken: String
  ) {
    updateVideocall(
      videocall: $videocall
      ambientAnswers: $ambientAnswers
      generateReport: $generateReport
      shouldRecord: $shouldRecord
      leave: $leave
      userId: $userId
      attendee: $attendee
      joinToken: $joinToken
    ) {
      ...videocallData
    }
  }
  ${videocallData}
`;

export const INITIATE_MEETINGROOM = gql`
  mutation InitiateMeetingroom($id: ID!, $project: ID!) {
    initiateMeetingroom(id: $id, project: $project) {
      ...meetingroomData
    }
  }
  ${meetingroomData}
`;

/** A room's page: its team and its current call's settings and people. */
export const GET_MEETINGROOM = gql`
  query GetMeetingroom($meetingroom: ID!) {
    getMeetingroom(meetingroom: $meetingroom) {
      id
      team {
        id
      }
      videocall {
        id
        ambientAnswers
        generateReport
        shouldRecord
        recordingStartedAt
        users {
          id
        }
      }
    }
  }
`;

const invitedData = gql`
  fragment invitedData on Invited {
    id
    name
    state
    createdAt
  }
`;

/** A room's invitations; a guest names the one it holds and reads only that. */
export const GET_INVITED = gql`
  query GetInvited($meetingroom: ID!, $invitation: ID) {
    getInvited(meetingroom: $meetingroom, invitation: $invitation) {
      ...invitedData
    }
  }
  ${invitedData}
`;

export const SET_INVITED = gql`
  mutation SetInvited($meetingroom: ID!, $name: String!) {
    setInvited(meetingroom: $meetingroom, name: $name) {
      ...invitedData
    }
  }
  ${invitedData}
`;

export const EDI_INVITED = gql`
  mutation EdiInvited($id: ID!, $state: String!) {
    ediInvited(id: $id, state: $state) {
      ...invitedData
    }
  }
  ${invitedData}
`;

export const SUB_INVITED = gql`
  subscription SubInvited($meetingroom: ID!) {
    subInvited(meetingroom: $meetingroom) {
      ...invitedData
    }
  }
  ${invitedData}
`;
