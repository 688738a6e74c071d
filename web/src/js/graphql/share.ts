import { gql } from "@apollo/client";

/** The team behind a shared file or document or a meeting room: what its public pages show in their header. */
export const GET_TEAM_DATA = gql`
  query GetTeamData($file: ID, $doc: ID, $meetingroom: ID) {
    getTeamData(file: $file, doc: $doc, meetingroom: $meetingroom) {
      id
      logo
      name
    }
  }
`;
