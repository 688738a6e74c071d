import { gql } from "@apollo/client";

// One selection per entity: every document about an entity spreads its list, so
// every answer and every pushed payload refreshes the same cached record fully.

export const teamData = gql`
  fragment teamData on Team {
    id
    logo
    url
    name
    storage
    ambientAnswers
    brainMention
    reportsAi
    meetingAssistant
    onboarding {
      role
      teamSize
      workType
      currentTools
      interestedFeatures
      setupWorkspace
      configureWorkspace
      initialModal
      createdAt
      updatedAt
    }
    users {
      id
    }
    createdAt
  }
`;

export const userData = gql`
  fragment userData on User {
    id
    email
    language
    theme
    settings {
      id
      name
      active
    }
    firstname
    lastname
    role
    profileImg
    logged
    login
    createdAt
    deviceId
    onboardingChecklist {
      learnBasics
      inviteTeam
      joinCommunity
      checkoutAiAgents
      askAiForHelp
      downloadApp
      personalizePlatform
      dismissed
    }
  }
`;

export const projectData = gql`
  fragment projectData on Project {
    id
    name
    isPersonal
    logo
    color
    position
    updated
    unread
    lastMessage
    createdAt
    deletedAt
    users {
      id
      isAuth
    }
  }
`;

export const trackingTimeData = gql`
  fragment trackingTimeData on TrackingTime {
    id
    duration
    startTime
    description
    createdAt
    user {
      id
    }
  }
`;

export const taskListData = gql`
  fragment taskListData on Task {
    id
    idCode
    name
    color
    logo
    cover
    length {
      minutes
      hours
      days
      weeks
    }
    positionSection
    positionDuedate
    positionAsignee
    userPosition
    updatedAt
    deadline
    parentTask {
      id
      name
    }
    sprint {
      id
    }
    tags {
      id
    }
    priority
    stateProject {
      id
      icon
      value
    }
    files {
      id
    }
    users {
      id
    }
    followers {
      id
    }
    project {
      id
    }
    completedAt
    recurrentFrequency
    recurrentAmount
    createdAt
    unread
    isTemplate
    deletedAt
    trackingTimes {
      ...trackingTimeData
    }
  }
  ${trackingTimeData}
`;

export const tagData = gql`
  fragment tagData on Tag {
    id
    name
    color
    isSprint
    deletedAt
  }
`;

export const templateData = gql`
  fragment templateData on Template {
    id
    name
    type
    createdAt
    updatedAt
    deletedAt
    tasks {
      ...taskListData
      preview
      subtasks {
        ...taskListData
      }
    }
    docs {
      id
      title
      emoji
    }
    lists {
      id
      name
      color
      isSprint
    }
    spaces {
      id
      name
      color
      logo
    }
  }
  ${taskListData}
`;

export const docData = gql`
  fragment docData on Wall {
    id
    title
    emoji
    cover
    shared
    description
    folder {
      id
    }
    project {
      id
    }
    author {
      id
      firstname
      lastname
      profileImg
    }
    updatedAt
    deletedAt
  }
`;

export const folderData = gql`
  fragment folderData on Folder {
    id
    type
    name
    upfolder {
      id
    }
    project {
      id
    }
    deletedAt
  }
`;

export const fileData = gql`
  fragment fileData on File {
    id
    name
    type
    shared
    size
    url
    base64
    duration
    location
    category
    folder {
      id
    }
    author {
      id
    }
    project {
      id
    }
    privat {
      id
    }
    task {
      id
    }
    meetingroom {
      id
    }
    report
    transcription
    createdAt
    deletedAt
  }
`;

export const messageData = gql`
  fragment messageData on Message {
    id
    body
    type
    author {
      id
    }
    file {
      id
      name
      base64
      duration
      createdAt
      location
      size
      type
    }
    createdAt
    privat {
      id
    }
    project {
      id
    }
    task {
      id
      logo
      name
      color
    }
    meetingroom {
      id
    }
    entities {
      id
      type
      idMention
      start
      end
      label
    }
    reactions {
      id
      emoji
      user {
        id
      }
    }
    parent {
      id
      body
      author {
        id
      }
    }
    replies {
      id
      createdAt
    }
  }
`;

export const reactionData = gql`
  fragment reactionData on Reaction {
    id
    emoji
    createdAt
    deletedAt
    user {
      id
    }
    message {
      id
    }
  }
`;

export const privatsData = gql`
  fragment privatsData on Privat {
    id
    logo
    name
    lastMessage
    updated
    unread
    users {
      id
    }
  }
`;

export const meetingroomData = gql`
  fragment meetingroomData on Meetingroom {
    id
    name
    author {
      id
    }
    lastMessage
    updated
    unread
    createdAt
    updatedAt
  }
`;

export const videocallData = gql`
  fragment videocallData on Videocall {
    id
    name
    createdAt
    updatedAt
    finishedAt
    ambientAnswers
    generateReport
    shouldRecord
    recordingStartedAt
    meetingroom {
      id
    }
    project {
      id
    }
    task {
      id
    }
    privat {
      id
    }
    meeting {
      meetingId
      externalMeetingId
      mediaRegion
      mediaPlacement {
        audioHostUrl
        screenDataUrl
        screenSharingUrl
        screenViewingUrl
        signalingUrl
        turnControlUrl
      }
    }
    attendee {
      attendeeId
      joinToken
      externalUserId
    }
    users {
      id
    }
  }
`;

export const eventData = gql`
  fragment eventData on Event {
    id
    title
    description
    startDate
    endDate
    type
    recurring
    meet {
      id
    }
    author {
      id
    }
    usersInvited {
      id
    }
    usersAccepted {
      id
    }
    usersRejected {
      id
    }
    location
    deletedAt
  }
`;

export const notificationData = gql`
  fragment notificationData on Notification {
    id
    type
    description
    read
    marked
    author {
      id
    }
    project {
      id
    }
    privat {
      id
    }
    task {
      id
      name
    }
    meetingroom {
      id
    }
    file {
      id
      name
    }
    doc {
      id
      title
      folder {
        id
      }
    }
    event {
      ...eventData
    }
    createdAt
  }
  ${eventData}
`;

export const deletedItemData = gql`
  fragment deletedItemData on DeletedItem {
    id
    type
    name
    deletedAt
    expiresAt
    project {
      id
      name
      color
      logo
    }
  }
`;

/** The 18 field lists by name. */
export const fieldLists = {
  teamData,
  userData,
  projectData,
  taskListData,
  trackingTimeData,
  tagData,
  templateData,
  docData,
  folderData,
  fileData,
  messageData,
  reactionData,
  privatsData,
  meetingroomData,
  videocallData,
  eventData,
  notificationData,
  deletedItemData,
} as const;
