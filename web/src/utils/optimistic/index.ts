import type { MessageAI, Project, Team, User } from "../../js/types";
import { settings } from "../settings";
import { hexId, tempId, uuidV4 } from "./generate-cuid";

export { generateCuid, hexId, isTempId, tempId, uuidV4 } from "./generate-cuid";

type Vars = Record<string, any>;
type Rec = Record<string, any>;

const now = () => new Date().toISOString();
const text = (v: unknown): string => (v === undefined || v === null ? "" : (v as string));
const list = (v: unknown) => (Array.isArray(v) ? v : []);
const orNull = (v: unknown) => (v === undefined ? null : v);
const given = (v: unknown) => v !== undefined && v !== null;
const pick = (value: unknown, cached: unknown, fallback: unknown) => (given(value) ? value : given(cached) ? cached : fallback);

/** An id becomes a record of `typename` with that id; an object stays; anything else is null. */
const relation = (value: unknown, typename: string) => {
  if (value && typeof value === "object") return { __typename: typename, ...(value as Rec) };
  if (typeof value === "string" && value) return { __typename: typename, id: value };
  return null;
};

/** Variables merged over a cached record, as the builders of existing records take them: a variable left undefined keeps the record's value. */
export function mergedOver(record: object | null | undefined, variables: object): Vars {
  return { ...(record ?? {}), ...Object.fromEntries(Object.entries(variables).filter(([, v]) => v !== undefined)) };
}


/** The empty body of a block-editor document: one empty paragraph. */
export const EMPTY_DOCUMENT = JSON.stringify([
  { id: "temp", type: "paragraph", props: { textColor: "default", backgroundColor: "default", textAlignment: "left" }, content: [], children: [] },
]);

const EMPTY_LENGTH = { __typename: "Length", minutes: 0, hours: 0, days: 0, weeks: 0 };
const CHECKLIST = ["learnBasics", "inviteTeam", "joinCommunity", "checkoutAiAgents", "askAiForHelp", "downloadApp", "personalizePlatform", "dismissed"];

function team(v: Vars, defaults: Rec): Team {
  return {
    __typename: "Team",
    id: v.id ?? v.team ?? tempId("team"),
    users: list(v.users),
    invited: list(v.invited),
    name: text(v.name),
    url: v.url ?? "app",
    logo: v.logo || settings.defaultTeamLogo(),
    storage: v.storage ?? 0,
    createdAt: v.createdAt ?? now(),
    ...defaults,
  };
}

// A new team carries every field of its field list, so lists that hold it read complete.
const NEW_TEAM_FIELDS = { ambientAnswers: false, brainMention: false, reportsAi: false, meetingAssistant: false, onboarding: null };

function length(v: unknown) {
  const l = (v ?? {}) as Rec;
  return { ...EMPTY_LENGTH, minutes: l.minutes ?? 0, hours: l.hours ?? 0, days: l.days ?? 0, weeks: l.weeks ?? 0 };
}

function setTaskRecord(v: Vars): Rec {
  const at = now();
  const name = text(v.name) as string;
  return {
    __typename: "Task",
    id: v.id ?? tempId("task"),
    idCode: text(v.idCode),
    name,
    route: text(v.route),
    letter: name.slice(0, 2),
    color: v.color ?? "#D5E1E4",
    positionSection: v.positionSection ?? 0,
    positionDuedate: v.positionDuedate ?? 0,
    positionAsignee: v.positionAsignee ?? 0,
    userPosition: v.userPosition ?? 0,
    recurrentFrequency: orNull(v.recurrentFrequency),
    recurrentAmount: orNull(v.recurrentAmount),
    trackingTimes: [],
    totalTrackedTime: 0,
    updated: at,
    updatedAt: at,
    lastMessage: at,
    createdAt: at,
    unread: 0,
    cover: null,
    logo: orNull(v.logo),
    description: v.description ?? EMPTY_DOCUMENT,
    length: length(v.length),
    deadline: v.deadline ? new Date(v.deadline).toISOString() : null,
    tags: list(v.tags),
    users: list(v.users),
    followers: list(v.followers),
    githubLinks: list(v.githubLinks),
    messages: [],
    files: [],
    parentTask: relation(v.parentTask, "Task"),
    project: relation(v.project, "Project"),
    sprint: orNull(v.sprint),
    priority: orNull(v.priority),
    completedAt: orNull(v.completedAt),
    state: orNull(v.state),
    stateProject: orNull(v.stateProject),
    isTemplate: orNull(v.isTemplate),
    deletedAt: null,
  };
}

function setEventRecord(v: Vars): Rec {
  const at = now();
  return {
    __typename: "Event",
    id: v.id,
    title: text(v.title),
    description: text(v.description),
    type: text(v.type),
    recurring: text(v.recurring),
    guests: list(v.guests),
    startDate: v.startDate,
    endDate: v.endDate,
    author: v.author,
    createdAt: at,
    updatedAt: at,
    meet: v.meeting ? { __typename: "Meetingroom", id: v.meeting } : null,
    usersInvited: list(v.usersInvited),
    usersAccepted: list(v.usersAccepted),
    usersRejected: list(v.usersRejected),
    location: v.location ?? null,
    deletedAt: null,
  };
}

const placeholderCall = (v: Vars, user?: Rec | null): Rec => ({
  __typename: "Videocall",
  id: v.videocall ?? tempId("videocall"),
  name: "",
  createdAt: now(),
  updatedAt: now(),
  finishedAt: null,
  recordingStartedAt: null,
  shouldRecord: false,
  generateReport: false,
  ambientAnswers: false,
  meetingroom: relation(v.meetingroom, "Meetingroom"),
  project: relation(v.project, "Project"),
  task: relation(v.task, "Task"),
  privat: relation(v.privat, "Privat"),
  meeting: {
    __typename: "Meeting",
    meetingId: "temp-meeting-id",
    externalMeetingId: "temp-external-meeting-id",
    mediaRegion: "us-east-1",
    mediaPlacement: {
      __typename: "MediaPlacement",
      audioHostUrl: "",
      screenDataUrl: "",
      screenSharingUrl: "",
      screenViewingUrl: "",
      signalingUrl: "",
      turnControlUrl: "",
    },
  },
  attendee: { __typename: "Attendee", attendeeId: "temp-attendee-id", joinToken: "temp-join-token", externalUserId: user?.id ?? "temp-user-id" },
  users: user ? [{ __typename: "User", id: user.id, firstname: user.firstname ?? "", lastname: user.lastname ?? "", profileImg: user.profileImg ?? null }] : [],
});

const conversationPart = (value: unknown, emptyLogo: string | null) => {
  if (value && typeof value === "object") {
    const v = value as Rec;
    return { id: v.id, logo: v.logo ?? emptyLogo, name: v.name ?? "", color: v.color ?? "" };
  }
  if (typeof value === "string" && value) return { id: value, name: "", color: "", logo: emptyLogo };
  return null;
};

/** Optimistic answers per mutation, keyed by the mutation's root field. */
const optimisticResponses = {
  ediUser: (v: Vars) => {
    const checklist = (v.onboardingChecklist ?? {}) as Rec;
    return {
      ediUser: {
        __typename: "User",
        id: v.id,
        email: text(v.email),
        language: text(v.language),
        theme: text(v.theme),
        firstname: text(v.firstname),
        lastname: text(v.lastname),
        role: text(v.role),
        settings: list(v.settings),
        profileImg: orNull(v.profileImg),
        login: orNull(v.login),
        deviceId: orNull(v.deviceId),
        logged: v.logged ?? false,
        createdAt: v.createdAt ?? now(),
        onboardingChecklist: {
          __typename: "OnboardingChecklist",
          ...Object.fromEntries(CHECKLIST.map((k) => [k, checklist[k] ?? false])),
        },
      } as User,
    };
  },
  configureWorkspace: (v: Vars) => {
    const o = (v.onboarding ?? {}) as Rec;
    return {
      configureWorkspace: {
        ...team({ ...v, id: v.team ?? v.id, logo: v.logo ?? "" }, {}),
        logo: text(v.logo),
        ambientAnswers: v.ambientAnswers ?? false,
        brainMention: v.brainMention ?? false,
        reportsAi: v.reportsAi ?? false,
        onboarding: {
          __typename: "TeamOnboarding",
          role: text(o.role),
          teamSize: text(o.teamSize),
          workType: list(o.workType),
          currentTools: list(o.currentTools),
          interestedFeatures: list(o.interestedFeatures),
          setupWorkspace: o.setupWorkspace ?? false,
          configureWorkspace: o.configureWorkspace ?? false,
          initialModal: o.initialModal ?? false,
          createdAt: o.createdAt ?? now(),
          updatedAt: now(),
        },
      } as Team,
    };
  },
  setTeam: (v: Vars) => ({ setTeam: team(v, NEW_TEAM_FIELDS) }),
  updateTeam: (v: Vars) => ({
    updateTeam: {
      ...team(v, {}),
      ambientAnswers: v.ambientAnswers,
      brainMention: v.brainMention,
      reportsAi: v.reportsAi,
      meetingAssistant: v.meetingAssistant,
    },
  }),
  // The team's own fields, when passed, stay: only the members change.
  leaveTeam: (v: Vars) => ({ leaveTeam: team(v, {}) }),
  removeUserTeam: (v: Vars) => ({ removeUserTeam: team(v, {}) }),
  addUserTeam: (v: Vars) => ({ addUserTeam: team(v, {}) }),
  initiateMeetingroom: (v: Vars) => ({
    initiateMeetingroom: {
      __typename: "Meetingroom",
      id: v.id,
      author: v.author,
      lastMessage: null,
      name: v.name ?? `Meeting with ${v.author?.firstname ?? ""}`,
      unread: 0,
      updated: now(),
      createdAt: now(),
      updatedAt: now(),
    },
  }),
  setMessage: (v: Vars) => ({
    setMessage: {
      __typename: "Message",
      id: v.id ?? tempId(),
      body: v.body,
      type: v.type ?? "text",
      deleted: false,
      entities: list(v.entities).map((e: Rec) => ({ ...e, __typename: "Entity", id: uuidV4() })),
      file: v.file ?? null,
      createdAt: now(),
      author: v.author ? { ...v.author, __typename: "User" } : null,
      privat: v.privat ? { __typename: "Privat", id: v.privat } : null,
      meetingroom: v.meetingroom ? { __typename: "Meetingroom", id: v.meetingroom } : null,
      project: relation(conversationPart(v.project, ""), "Project"),
      task: relation(conversationPart(v.task, null), "Task"),
      parent: v.parent ?? null,
      parentId: v.parentId ?? null,
      replies: [],
      reactions: [],
    },
  }),
  delMessage: (v: Vars) => ({
    delMessage: {
      __typename: "Message",
      id: v.id,
      body: "",
      type: "text",
      author: { __typename: "User", id: "", firstname: "", lastname: "", profileImg: null },
      file: null,
      createdAt: now(),
      deleted: true,
    },
  }),
  setTask: (v: Vars) => ({ setTask: setTaskRecord(v) }),
  ediTask: (v: Vars, cached: Rec = {}) => {
    const base = setTaskRecord({});
    const out: Rec = { __typename: "Task" };
    for (const key of Object.keys(base)) out[key] = pick(v[key], cached[key], base[key]);
    const name = given(v.name) ? String(v.name) : undefined;
    return {
      ediTask: {
        ...out,
        id: v.id ?? cached.id,
        letter: name !== undefined ? name.slice(0, 2) : (cached.letter ?? base.letter),
        updated: now(),
        updatedAt: now(),
        unread: 0,
        lastMessage: cached.lastMessage ?? "1970-01-01T00:00:00.000Z",
        length: length({ ...(cached.length ?? {}), ...(v.length ?? {}) }),
        deadline: out.deadline ? new Date(out.deadline as string).toISOString() : null,
        parentTask: "parentTask" in v ? relation(v.parentTask, "Task") : (cached.parentTask ?? null),
        sprint: "sprint" in v ? v.sprint : (cached.sprint ?? null),
        messages: list(cached.messages),
        files: [],
        isTemplate: v.isTemplate ?? null,
      },
    };
  },
  duplicateTask: (v: Vars, cached: Rec = {}) => ({
    duplicateTask: {
      ...cached,
      __typename: "Task",
      id: v.id,
      positionSection: (cached.positionSection ?? 0) + 0.00001,
      positionDuedate: (cached.positionDuedate ?? 0) + 0.00001,
      positionAsignee: (cached.positionAsignee ?? 0) + 0.00001,
      messages: [],
      files: [],
      unread: 0,
      updated: now(),
      updatedAt: now(),
    },
  }),
  delTask: (v: Vars) => ({ delTask: { __typename: "Task", id: v.task, parentTask: v.parentTask ?? null } }),
  followTask: (_v: Vars, cached: Rec = {}) => ({ followTask: { ...cached, __typename: "Task", followers: list(cached.followers) } }),
  unfollowTask: (_v: Vars, cached: Rec = {}) => ({ unfollowTask: { ...cached, __typename: "Task", followers: list(cached.followers) } }),
  ediProject: (v: Vars) => ({ ediProject: { __typename: "Project", id: v.id } as Project }),
  delProject: (v: Vars) => ({ delProject: { __typename: "Project", id: v.project } as Project }),
  setDoc: (v: Vars) => ({
    setWorkspace: {
      __typename: "Wall",
      id: v.id,
      title: text(v.title),
      emoji: text(v.emoji),
      cover: null,
      shared: false,
      description: orNull(v.description),
      folder: relation(v.folder, "Folder"),
      project: relation(v.project, "Project"),
      author: null,
      updatedAt: now(),
      deletedAt: null,
    },
  }),
  ediDoc: (v: Vars) => ({
    updateWall: {
      __typename: "Wall",
      id: v.id ?? v.wall,
      title: v.title,
      shared: v.shared,
      description: v.description,
      emoji: v.emoji,
      cover: v.cover,
      folder: relation(v.folder, "Folder"),
      project: relation(v.project, "Project"),
      author: v.author ?? null,
      updatedAt: now(),
      deletedAt: orNull(v.deletedAt),
    },
  }),
  delDoc: (v: Vars) => ({ delWorkspace: { __typename: "Wall", id: v.wall } }),
  duplicateDoc: (v: Vars, cached: Rec = {}) => ({
    duplicateWorkspace: {
      __typename: "Wall",
      id: v.id,
      title: `${text(cached.title) || "Untitled"} copy`,
      emoji: orNull(cached.emoji),
      cover: orNull(cached.cover),
      shared: cached.shared ?? false,
      description: orNull(cached.description),
      folder: cached.folder?.id ? relation(cached.folder.id, "Folder") : null,
      project: cached.project?.id ? relation(cached.project.id, "Project") : null,
      author: null,
      updatedAt: now(),
      deletedAt: null,
    },
  }),
  ediFile: (v: Vars) => ({
    ediFile: {
      __typename: "File",
      id: v.file ?? v.id ?? "temp-file",
      name: v.name,
      type: v.type,
      size: v.size,
      shared: v.shared,
      location: v.location,
      createdAt: v.createdAt,
      base64: v.base64,
      url: v.url,
      category: v.category,
      duration: v.duration,
      author: v.author
        ? { __typename: "User", id: v.author.id, firstname: v.author.firstname ?? "", lastname: v.author.lastname ?? "", profileImg: v.author.profileImg ?? null }
        : null,
      folder: relation(v.folder, "Folder"),
      project: relation(v.project, "Project"),
      privat: relation(v.privat, "Privat"),
      task: relation(v.task, "Task"),
      updatedAt: now(),
    },
  }),
  delFile: (v: Vars) => ({
    delFile: {
      __typename: "File",
      id: v.file,
      name: "",
      type: "",
      url: "",
      location: "",
      category: "",
      base64: "",
      shared: false,
      author: null,
      folder: null,
      project: null,
      duration: 0,
      createdAt: now(),
      size: v.size,
    },
  }),
  setEvent: (v: Vars) => ({ setEvent: setEventRecord(v) }),
  ediEvent: (v: Vars, cached: Rec = {}) => {
    const base = setEventRecord({});
    const out: Rec = { __typename: "Event" };
    for (const key of Object.keys(base)) out[key] = pick(v[key], cached[key], base[key]);
    return {
      ediEvent: {
        ...out,
        id: v.id ?? cached.id,
        createdAt: cached.createdAt ?? now(),
        updatedAt: now(),
        meet: v.meeting ? { __typename: "Meetingroom", id: v.meeting } : "meeting" in v ? null : (cached.meet ?? null),
        location: text(pick(v.location, cached.location, "")),
        project: orNull(pick(v.project, cached.project, null)),
        day: pick(v.day, cached.day, null),
      },
    };
  },
  setTag: (v: Vars) => ({
    setTag: { __typename: "Tag", id: tempId("tag"), name: v.name, color: v.color, isSprint: v.isSprint ?? false, tasks: [], project: relation(v.project, "Project"), deletedAt: null },
  }),
  ediTag: (v: Vars, cached: Rec = {}) => ({
    ediTag: {
      __typename: "Tag",
      id: v.id,
      name: pick(v.name, cached.name, ""),
      color: pick(v.color, cached.color, ""),
      isSprint: pick(v.isSprint, cached.isSprint, false),
      tasks: Array.isArray(v.tasks) ? v.tasks.map((id: string) => ({ __typename: "Task", id })) : list(cached.tasks),
      project: cached.project ?? null,
    },
  }),
  delTag: (v: Vars) => ({ delTag: { __typename: "Tag", id: v.id, name: "", color: "", isSprint: false, tasks: [], project: null } }),
  joinVideocall: (v: Vars, user?: Rec | null) => ({ joinVideocall: placeholderCall(v, user) }),
  leaveVideocall: (v: Vars, cached: Rec = {}, user?: Rec | null) => {
    const base = placeholderCall({}, null);
    return {
      leaveVideocall: {
        ...base,
        ...cached,
        __typename: "Videocall",
        id: v.videocall ?? cached.id ?? "temp-videocall",
        updatedAt: now(),
        users: list(cached.users).filter((u: Rec) => u?.id !== user?.id),
      },
    };
  },
  setReaction: (v: Vars, user?: Rec | null) => ({
    setReaction: {
      __typename: "Reaction",
      id: tempId(),
      emoji: v.emoji,
      createdAt: now(),
      deletedAt: null,
      user: { __typename: "User", id: user?.id ?? "", firstname: user?.firstname ?? "", lastname: user?.lastname ?? "", profileImg: user?.profileImg ?? "" },
      message: { __typename: "Message", id: v.messageId },
    },
  }),
  // A question or an answer of the assistant: the client makes its id, the scope is kept as given.
  setAiMessage: (v: Vars) => ({
    setAiMessage: {
      __typename: "MessageAI",
      id: hexId(),
      body: v.body,
      type: v.type ?? "text",
      createdAt: now(),
      spaceId: orNull(v.spaceId),
      category: orNull(v.category),
      itemId: orNull(v.itemId),
      action: orNull(v.action),
    } as MessageAI,
  }),
  delReaction: (v: Vars) => ({ delReaction: { __typename: "Reaction", id: v.id, message: { __typename: "Message", id: "" } } }),
};

export default optimisticResponses;
