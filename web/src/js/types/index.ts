// Server records as the client sees them. Field lists select subsets, so every
// field but the identity is optional; relations often arrive as `{ id }` only.

export type DateTime = string;
export type Maybe<T> = T | null;

export interface Ref {
  id: string;
}

export interface TeamOnboarding {
  role?: Maybe<string>;
  teamSize?: Maybe<string>;
  workType?: Maybe<string[]>;
  currentTools?: Maybe<string[]>;
  interestedFeatures?: Maybe<string[]>;
  setupWorkspace?: Maybe<boolean>;
  configureWorkspace?: Maybe<boolean>;
  initialModal?: Maybe<boolean>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

export interface Team {
  __typename?: "Team";
  id: string;
  logo?: Maybe<string>;
  url?: Maybe<string>;
  name?: Maybe<string>;
  users?: Maybe<User[]>;
  invited?: Maybe<User[]>;
  author?: Maybe<User>;
  storage?: Maybe<number>;
  createdAt?: Maybe<DateTime>;
  ambientAnswers?: Maybe<boolean>;
  brainMention?: Maybe<boolean>;
  reportsAi?: Maybe<boolean>;
  meetingAssistant?: Maybe<boolean>;
  onboarding?: Maybe<TeamOnboarding>;
}

export interface OnboardingChecklist {
  learnBasics?: Maybe<boolean>;
  inviteTeam?: Maybe<boolean>;
  joinCommunity?: Maybe<boolean>;
  checkoutAiAgents?: Maybe<boolean>;
  askAiForHelp?: Maybe<boolean>;
  downloadApp?: Maybe<boolean>;
  personalizePlatform?: Maybe<boolean>;
  dismissed?: Maybe<boolean>;
}

export interface User {
  __typename?: "User";
  id: string;
  isAuth?: Maybe<boolean>;
  firstname?: Maybe<string>;
  lastname?: Maybe<string>;
  email?: Maybe<string>;
  profileImg?: Maybe<string>;
  description?: Maybe<string>;
  linkedin?: Maybe<string>;
  role?: Maybe<string>;
  rate?: Maybe<number>;
  currency?: Maybe<string>;
  language?: Maybe<string>;
  theme?: Maybe<string>;
  logged?: Maybe<boolean>;
  login?: Maybe<string>;
  /** Only ever sent. */
  password?: Maybe<string>;
  deviceId?: Maybe<string>;
  browserId?: Maybe<string>;
  dark?: Maybe<boolean>;
  connection?: Maybe<string>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
  settings?: Maybe<Setting[]>;
  team?: Maybe<Team>;
  onboardingChecklist?: Maybe<OnboardingChecklist>;
}

export interface Setting {
  __typename?: "Setting";
  id: string;
  name?: Maybe<string>;
  active?: Maybe<boolean>;
  user?: Maybe<User>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

export interface Project {
  __typename?: "Project";
  id: string;
  name?: Maybe<string>;
  isPersonal?: Maybe<boolean>;
  key?: Maybe<string>;
  logo?: Maybe<string>;
  color?: Maybe<string>;
  position?: Maybe<number>;
  users?: Maybe<User[]>;
  updated?: Maybe<DateTime>;
  lastMessage?: Maybe<DateTime>;
  unread?: Maybe<number>;
  messages?: Maybe<Message[]>;
  createdAt?: Maybe<DateTime>;
  deletedAt?: Maybe<DateTime>;
}

export interface Length {
  minutes?: Maybe<number>;
  hours?: Maybe<number>;
  days?: Maybe<number>;
  weeks?: Maybe<number>;
}

export interface GithubLink {
  __typename?: "GithubLink";
  id: string;
  type?: Maybe<"PR" | "COMMIT" | "LINK">;
  githubId?: Maybe<string>;
  number?: Maybe<number>;
  title?: Maybe<string>;
  url?: Maybe<string>;
  branch?: Maybe<string>;
  state?: Maybe<string>;
  metadata?: unknown;
  createdAt?: Maybe<DateTime>;
}

export interface TrackingTime {
  __typename?: "TrackingTime";
  id: string;
  duration?: Maybe<number>;
  startTime?: Maybe<DateTime>;
  user?: Maybe<User>;
  description?: Maybe<string>;
  createdAt?: Maybe<DateTime>;
}
export type TimeEntry = TrackingTime;

export interface StateProject {
  __typename?: "StateProject";
  id: string;
  value?: Maybe<string>;
  icon?: Maybe<number>;
  position?: Maybe<number>;
  // Client-only view fields of a board column.
  date?: Date;
  tasks?: Task[];
  users?: User[];
  ids?: string[];
  empty?: boolean;
  color?: string;
}

export interface Task {
  __typename?: "Task";
  id: string;
  idCode?: Maybe<string>;
  name?: Maybe<string>;
  /** Client only. */
  letter?: string;
  logo?: Maybe<string>;
  color?: Maybe<string>;
  cover?: Maybe<string>;
  description?: Maybe<string>;
  preview?: Maybe<string>;
  yjsState?: Maybe<string>;
  wall?: Maybe<Wall>;
  state?: Maybe<StateProject>;
  stateProject?: Maybe<StateProject>;
  position?: Maybe<number>;
  positionSection?: Maybe<number>;
  positionAsignee?: Maybe<number>;
  positionDuedate?: Maybe<number>;
  userPosition?: Maybe<number>;
  priority?: Maybe<number>;
  deadline?: Maybe<DateTime>;
  completedAt?: Maybe<DateTime>;
  length?: Maybe<Length>;
  users?: Maybe<User[]>;
  followers?: Maybe<User[]>;
  author?: Maybe<User>;
  tags?: Maybe<Tag[]>;
  sprint?: Maybe<Tag>;
  project?: Maybe<Project>;
  parentTask?: Maybe<Task>;
  subtasks?: Maybe<Task[]>;
  files?: Maybe<File[]>;
  messages?: Maybe<Message[]>;
  lastMessage?: Maybe<DateTime>;
  updated?: Maybe<DateTime>;
  unread?: Maybe<number>;
  isUpdated?: Maybe<boolean>;
  recurrentFrequency?: Maybe<string>;
  recurrentAmount?: Maybe<number>;
  location?: Maybe<string>;
  route?: Maybe<string>;
  trackingTimes?: Maybe<TrackingTime[]>;
  /** Client only: seconds. */
  totalTrackedTime?: number;
  githubLinks?: Maybe<GithubLink[]>;
  isTemplate?: Maybe<boolean>;
  updatedAt?: Maybe<DateTime>;
  createdAt?: Maybe<DateTime>;
  deletedAt?: Maybe<DateTime>;
}

export interface Tag {
  __typename?: "Tag";
  id: string;
  name?: Maybe<string>;
  color?: Maybe<string>;
  isSprint?: Maybe<boolean>;
  tasks?: Maybe<Task[]>;
  project?: Maybe<Project>;
  deletedAt?: Maybe<DateTime>;
}

export interface Template {
  __typename?: "Template";
  id: string;
  name?: Maybe<string>;
  type?: Maybe<"task" | "doc" | "list" | "space">;
  tasks?: Maybe<Task[]>;
  docs?: Maybe<Pick<Wall, "id" | "title" | "emoji">[]>;
  lists?: Maybe<Pick<Tag, "id" | "name" | "color" | "isSprint">[]>;
  spaces?: Maybe<Pick<Project, "id" | "name" | "color" | "logo">[]>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
  deletedAt?: Maybe<DateTime>;
}

export interface Wall {
  __typename?: "Wall";
  id: string;
  title?: Maybe<string>;
  emoji?: Maybe<string>;
  cover?: Maybe<string>;
  description?: Maybe<string>;
  preview?: Maybe<string>;
  shared?: Maybe<boolean>;
  project?: Maybe<Project>;
  folder?: Maybe<Folder>;
  task?: Maybe<Task>;
  live?: Maybe<User[]>;
  author?: Maybe<User>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
  deletedAt?: Maybe<DateTime>;
}

export interface Folder {
  __typename?: "Folder";
  id: string;
  name?: Maybe<string>;
  type?: Maybe<"files" | "docs">;
  category?: Maybe<string>;
  level?: Maybe<number>;
  upfolder?: Maybe<Folder>;
  downfolders?: Maybe<Folder[]>;
  files?: Maybe<File[]>;
  walls?: Maybe<Wall[]>;
  task?: Maybe<Task>;
  author?: Maybe<User>;
  project?: Maybe<Project>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
  deletedAt?: Maybe<DateTime>;
}

export interface File {
  __typename?: "File";
  id: string;
  name?: Maybe<string>;
  type?: Maybe<string>;
  size?: Maybe<number>;
  url?: Maybe<string>;
  location?: Maybe<string>;
  base64?: Maybe<string>;
  duration?: Maybe<number>;
  category?: Maybe<string>;
  code?: Maybe<string>;
  shared?: Maybe<boolean>;
  author?: Maybe<User>;
  folder?: Maybe<Folder>;
  project?: Maybe<Project>;
  task?: Maybe<Task>;
  privat?: Maybe<Privat>;
  meetingroom?: Maybe<Meetingroom>;
  report?: Maybe<string>;
  transcription?: Maybe<string>;
  createdAt?: Maybe<DateTime>;
  deletedAt?: Maybe<DateTime>;
}

/** A file with the fields the client fills while uploading. */
export interface ExtendedFile extends File {
  progress?: number;
  gif?: boolean;
  available?: boolean;
}

export interface Entity {
  __typename?: "Entity";
  id: string;
  type?: Maybe<string>;
  idMention?: Maybe<string>;
  start?: Maybe<number>;
  end?: Maybe<number>;
  label?: Maybe<string>;
}

export interface Reaction {
  __typename?: "Reaction";
  id: string;
  emoji?: Maybe<string>;
  user?: Maybe<User>;
  message?: Maybe<Message>;
  createdAt?: Maybe<DateTime>;
  deletedAt?: Maybe<DateTime>;
}

export interface Message {
  __typename?: "Message";
  id: string;
  body?: Maybe<string>;
  type?: Maybe<string>;
  author?: Maybe<User>;
  file?: Maybe<File>;
  project?: Maybe<Project>;
  task?: Maybe<Task>;
  privat?: Maybe<Privat>;
  meetingroom?: Maybe<Meetingroom>;
  entities?: Maybe<Entity[]>;
  reactions?: Maybe<Reaction[]>;
  parent?: Maybe<Message>;
  parentId?: Maybe<string>;
  replies?: Maybe<Message[]>;
  createdAt?: Maybe<DateTime>;
  deletedAt?: Maybe<DateTime>;
  /** Client only, in optimistic answers. */
  deleted?: boolean;
}

export interface Privat {
  __typename?: "Privat";
  id: string;
  name?: Maybe<string>;
  logo?: Maybe<string>;
  users?: Maybe<User[]>;
  lastMessage?: Maybe<DateTime>;
  updated?: Maybe<DateTime>;
  unread?: Maybe<number>;
  messages?: Maybe<Message[]>;
  files?: Maybe<File[]>;
}

export interface Invited {
  __typename?: "Invited";
  id: string;
  name?: Maybe<string>;
  state?: Maybe<"pending" | "accepted" | "rejected">;
  createdAt?: Maybe<DateTime>;
}
export type InvitedUser = Invited;

export interface Meetingroom {
  __typename?: "Meetingroom";
  id: string;
  name?: Maybe<string>;
  author?: Maybe<User>;
  project?: Maybe<Project>;
  team?: Maybe<Team>;
  users?: Maybe<User[]>;
  videousers?: Maybe<User[]>;
  invited?: Maybe<Invited[]>;
  videocall?: Maybe<Videocall>;
  notifications?: Maybe<Notification[]>;
  lastMessage?: Maybe<DateTime>;
  updated?: Maybe<DateTime>;
  lastviewed?: Maybe<DateTime>;
  unread?: Maybe<number>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

export interface MediaPlacement {
  audioHostUrl?: Maybe<string>;
  screenDataUrl?: Maybe<string>;
  screenSharingUrl?: Maybe<string>;
  screenViewingUrl?: Maybe<string>;
  signalingUrl?: Maybe<string>;
  turnControlUrl?: Maybe<string>;
}

export interface Meeting {
  meetingId?: Maybe<string>;
  externalMeetingId?: Maybe<string>;
  mediaRegion?: Maybe<string>;
  mediaPlacement?: Maybe<MediaPlacement>;
}

export interface Attendee {
  attendeeId?: Maybe<string>;
  joinToken?: Maybe<string>;
  externalUserId?: Maybe<string>;
}

export interface Videocall {
  __typename?: "Videocall";
  id: string;
  name?: Maybe<string>;
  meetingroom?: Maybe<Meetingroom>;
  project?: Maybe<Project>;
  task?: Maybe<Task>;
  privat?: Maybe<Privat>;
  users?: Maybe<User[]>;
  ambientAnswers?: Maybe<boolean>;
  generateReport?: Maybe<boolean>;
  shouldRecord?: Maybe<boolean>;
  recordingStartedAt?: Maybe<DateTime>;
  finishedAt?: Maybe<DateTime>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
  meeting?: Maybe<Meeting>;
  attendee?: Maybe<Attendee>;
}

export interface Event {
  __typename?: "Event";
  id: string;
  title?: Maybe<string>;
  description?: Maybe<string>;
  startDate?: Maybe<DateTime>;
  endDate?: Maybe<DateTime>;
  type?: Maybe<string>;
  recurring?: Maybe<string>;
  meet?: Maybe<Meetingroom>;
  author?: Maybe<User>;
  usersInvited?: Maybe<User[]>;
  usersAccepted?: Maybe<User[]>;
  usersRejected?: Maybe<User[]>;
  /** E-mail addresses; only sent. */
  guests?: Maybe<string[]>;
  location?: Maybe<string>;
  calendar?: Maybe<string>;
  project?: Maybe<Project>;
  team?: Maybe<Team>;
  date?: Maybe<DateTime>;
  day?: Maybe<number>;
  week?: Maybe<number>;
  month?: Maybe<number>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
  deletedAt?: Maybe<DateTime>;
  // Client only: series dates on occurrence copies, and view bounds.
  baseStartDate?: DateTime;
  baseEndDate?: DateTime;
  start?: Date | DateTime;
  end?: Date | DateTime;
}

/** An event or meeting as the calendar reads it; occurrences of a series carry their number and the series' dates. */
export type EventType = Event;

export interface Notification {
  __typename?: "Notification";
  id: string;
  type?: Maybe<string>;
  description?: Maybe<string>;
  read?: Maybe<boolean>;
  marked?: Maybe<boolean>;
  author?: Maybe<User>;
  project?: Maybe<Project>;
  privat?: Maybe<Privat>;
  task?: Maybe<Task>;
  meetingroom?: Maybe<Meetingroom>;
  file?: Maybe<File>;
  doc?: Maybe<Wall>;
  event?: Maybe<Event>;
  createdAt?: Maybe<DateTime>;
}

export type DeletedItemKind = "task" | "doc" | "file" | "folder" | "event" | "space" | "list" | "template";

export interface DeletedItem {
  __typename?: "DeletedItem";
  id: string;
  type?: Maybe<DeletedItemKind>;
  name?: Maybe<string>;
  deletedAt?: Maybe<DateTime>;
  expiresAt?: Maybe<DateTime>;
  project?: Maybe<Pick<Project, "id" | "name" | "color" | "logo">>;
}

export interface GithubRepository {
  id: string;
  fullName?: Maybe<string>;
  htmlUrl?: Maybe<string>;
  project?: Maybe<Pick<Project, "id" | "name">>;
}

export interface GithubInstallation {
  __typename?: "GithubInstallation";
  id: string;
  installationId?: Maybe<number>;
  accountLogin?: Maybe<string>;
  accountId?: Maybe<number>;
  targetType?: Maybe<string>;
  syncPrStatus?: Maybe<boolean>;
  autoLinkByTaskId?: Maybe<boolean>;
  createTasksFromIssues?: Maybe<boolean>;
  issuesProjectId?: Maybe<string>;
  repositories?: Maybe<GithubRepository[]>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

export interface ConversationAi {
  __typename?: "ConversationAi";
  id: string;
  name?: Maybe<string>;
  type?: Maybe<string>;
  createdAt?: Maybe<DateTime>;
  lastMessage?: Maybe<DateTime>;
}

export interface MessageAI {
  __typename?: "MessageAI";
  id: string;
  body?: Maybe<string>;
  type?: Maybe<string>;
  createdAt?: Maybe<DateTime>;
  spaceId?: Maybe<string>;
  category?: Maybe<string>;
  itemId?: Maybe<string>;
  action?: Maybe<string>;
}

// Shared view types whose behaviour belongs to their features.

/** The five kinds of conversation; `project` is a synonym of `space` that callers holding a space pass. */
export type ChatKind = "private" | "space" | "project" | "task" | "meetingroom" | "ai";

/** A conversation as the screens name it: its kind and the id of its record. */
export interface ChatInfoType {
  id: string;
  type: ChatKind;
}

/** A place by kind: the kind's name (`task`, `privat`, `folder`, ...) to the id of its record. */
export type ChatValues = Record<string, string>;

/** One entry of the chat list, whatever kind of conversation it stands for. */
export interface ChatItemType {
  id: string;
  name?: Maybe<string>;
  logo?: Maybe<string>;
  color?: Maybe<string>;
  type: ChatKind;
  /** The conversation's last update as the server gives it (for the user: when they last viewed it). */
  update?: Maybe<DateTime>;
  unread?: Maybe<number>;
  /** Time of the newest message, ISO text. */
  lastMessage?: Maybe<DateTime>;
  /** Meeting rooms: creation time. */
  created?: Maybe<DateTime>;
  /** Task and meeting-room entries: the space. */
  project?: Maybe<Project>;
  /** Meeting rooms: the space's name and personal flag. */
  nameProject?: Maybe<string>;
  isPersonal?: Maybe<boolean>;
  /** Written by an optimistic answer and not yet confirmed. */
  isOptimistic?: boolean;
  /** AI only: no message yet. */
  isEmpty?: boolean;
  files?: File[];
  inactive?: boolean;
}


export interface DocumentVersionType {
  id: string;
  createdAt: DateTime;
  kind: "edit" | "ai";
  authors: string[];
  content: string;
}

export interface CalendarAccount {
  __typename?: "CalendarAccount";
  id: string;
  type: "google" | "feature";
  email?: string;
  name?: string;
  picture?: string;
  feature?: "tasks" | "meetings";
  active?: boolean;
}

/** A synced calendar as the client keeps it: `account` is its account's id, `title` its name. */
export interface Calendar {
  id: string;
  selected?: boolean;
  account?: string;
  googleid?: string;
  title?: string;
  description?: string;
  backgroundColor?: string;
}

export interface EventCalendar {
  title?: string;
  description?: string;
  recurring?: "Daily" | "Monthly" | "Weekly" | "Weekdays";
  start?: Date | string;
  startDate?: Date | string;
  end?: Date | string;
  endDate?: Date | string;
  type?: string;
  project?: string;
  day?: number;
  week?: number;
  month?: number;
  location?: string;
  calendar?: string;
}

export interface ReportType {
  id: string;
  content?: string;
  /** None for the user's own report. */
  space?: Pick<Project, "id" | "name" | "logo" | "color"> | null;
  dateStart?: DateTime;
  dateEnd?: DateTime;
}
export type Report = ReportType;

export interface Stats {
  teamTasks?: unknown;
}

export interface SearchType {
  id: string;
  type: string;
  logo?: string;
  color?: string;
  title?: string;
  emoji?: string;
  createdAt?: DateTime;
  description?: string;
  project?: string;
  projectTitle?: string;
  projectLogo?: string;
  projectColor?: string;
  messageId?: string;
  messageType?: string;
  link?: string;
}

export interface FilterType {
  search?: string;
  grid?: boolean;
  filter?: Record<string, unknown>;
  group?: "section" | "duedate" | "assignee";
  order?: string;
  asc?: boolean;
  completed?: boolean;
}

export interface EmbedType {
  doc?: string;
  sheet?: string;
  slide?: string;
  url?: string;
}

export interface PositionTask {
  positionSection?: Maybe<number>;
  positionAsignee?: Maybe<number>;
  positionDuedate?: Maybe<number>;
}

export interface BlockType {
  id: string;
  type: string;
  content?: unknown;
  children?: BlockType[];
}

export type Author = Pick<User, "id" | "firstname" | "lastname" | "profileImg">;

/** A record counts as deleted when `deletedAt` is set or a payload carries `delete`. */
export function isSoftDeleted(record: { deletedAt?: unknown; delete?: unknown } | null | undefined): boolean {
  if (!record) return false;
  return record.delete === true || (record.deletedAt !== undefined && record.deletedAt !== null && record.deletedAt !== "" && record.deletedAt !== false);
}
