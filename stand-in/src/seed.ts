import { hashPassword, Store, type Rec } from "./store.ts";
import type { FileStore } from "./file-store.ts";
import { pdf, png, storyVideo, stripes } from "./sample-files.ts";
import { GITHUB_ACCOUNTS, installationRecord } from "./github.ts";

/** Seed ids are fixed so tests and demos can address records directly. */
const seedId = (n: number) => "5eed" + n.toString(16).padStart(20, "0");

export const SEED = {
  team: seedId(1),
  /** A second team of the demo user (and Alex), so a change of team can be tried. */
  secondTeam: seedId(2),
  /** Noor's own team: Noor is a signed-in stranger to the demo team's meeting rooms. */
  otherTeam: seedId(3),
  users: { demo: seedId(10), alex: seedId(11), sam: seedId(12), priya: seedId(13), invited: seedId(14), noor: seedId(15) },
  spaces: { engineering: seedId(20), marketing: seedId(21), personal: seedId(22) },
  privat: seedId(30),
  /** Dana and Sam: a short history with a thread and a hidden reaction notice. */
  privatSam: seedId(31),
  meetingroom: seedId(40),
  aiConversation: seedId(50),
};

export const DEMO_EMAIL = "demo@tessarune.test";

/** A message body as the block editor stores it: a JSON list of blocks. */
export function blockBody(text: string): string {
  return JSON.stringify([
    { id: "b1", type: "paragraph", props: {}, content: [{ type: "text", text, styles: {} }], children: [] },
  ]);
}

let counter = 0x1000;
const uniqIds = (xs: string[]) => [...new Set(xs)];
const nextId = () => seedId(counter++);

/** Seeds the demo team; the bytes of its files go into `objects` (the file store) when given. */
export function seedDemo(store: Store, demoPassword: string, objects?: Pick<FileStore, "put">): void {
  counter = 0x1000;
  const t0 = Date.now();
  const at = (minutesAgo: number) => new Date(t0 - minutesAgo * 60_000).toISOString();
  const inDays = (d: number) => new Date(t0 + d * 86_400_000).toISOString();
  const U = SEED.users;
  const S = SEED.spaces;
  const members = [U.demo, U.alex, U.sam, U.priya];

  store.put("Team", {
    id: SEED.team, name: "Tessarune Demo", url: "app", logo: null, users: [...members], invited: [U.invited],
    author: U.demo, storage: 5_400_000, createdAt: at(60 * 24 * 90), ambientAnswers: true, brainMention: true,
    reportsAi: false, meetingAssistant: true,
    onboarding: {
      role: "Engineering", teamSize: "2-10", workType: ["software"], currentTools: ["slack"], interestedFeatures: ["tasks"],
      // Left for the checklist's "Configure Workspace" panel to show.
      setupWorkspace: true, configureWorkspace: false, initialModal: true, createdAt: at(60 * 24 * 90), updatedAt: at(60 * 24 * 90),
    },
  });

  store.put("Team", {
    id: SEED.secondTeam, name: "Tessarune Labs", url: "labs", logo: null, users: [U.demo, U.alex], invited: [], author: U.alex,
    roles: [{ user: U.alex, role: "owner" }, { user: U.demo, role: "admin" }],
    storage: 0, createdAt: at(60 * 24 * 30), ambientAnswers: false, brainMention: false, reportsAi: false, meetingAssistant: false,
    // Its first-run dialog was seen long ago.
    onboarding: { role: "", teamSize: "", workType: [], currentTools: [], interestedFeatures: [], setupWorkspace: true, configureWorkspace: true, initialModal: true },
  });

  store.put("Team", {
    id: SEED.otherTeam, name: "Northwind Research", url: "northwind", logo: null, users: [U.noor], invited: [], author: U.noor,
    storage: 0, createdAt: at(60 * 24 * 30), ambientAnswers: false, brainMention: false, reportsAi: false, meetingAssistant: false,
    // Its first-run dialog was seen long ago.
    onboarding: { role: "", teamSize: "", workType: [], currentTools: [], interestedFeatures: [], setupWorkspace: true, configureWorkspace: true, initialModal: true },
  });

  const people: [string, string, string, string, string, string][] = [
    [U.demo, "Dana", "Demo", DEMO_EMAIL, "Product lead", SEED.team],
    [U.alex, "Alex", "Rivera", "alex@tessarune.test", "Engineer", SEED.team],
    [U.sam, "Sam", "Chen", "sam@tessarune.test", "Designer", SEED.team],
    [U.priya, "Priya", "Patel", "priya@tessarune.test", "Marketing", SEED.team],
    [U.noor, "Noor", "Haddad", "noor@tessarune.test", "Researcher", SEED.otherTeam],
  ];
  for (const [id, firstname, lastname, email, role, team] of people) {
    store.put("User", {
      id, firstname, lastname, email, role, isAuth: true, language: "en", theme: "default", logged: true, login: "email",
      profileImg: null, description: "", dark: false, team, settings: [], createdAt: at(60 * 24 * 80), updatedAt: at(60),
      onboardingChecklist: {
        learnBasics: false, inviteTeam: true, joinCommunity: false, checkoutAiAgents: false, askAiForHelp: false,
        // Hidden: the demo's pages stay clear of the corner; the profile's "Open" brings the checklist back.
        downloadApp: false, personalizePlatform: false, dismissed: true,
      },
    });
    store.passwords.set(id, hashPassword(demoPassword));
  }
  store.put("User", {
    id: U.invited, email: "guest@tessarune.test", isAuth: false, firstname: null, lastname: null, team: SEED.team,
    createdAt: at(60 * 24 * 2),
  });

  const spaces: [string, string, string, string, boolean, string[]][] = [
    [S.engineering, "Engineering", "ENG", "#0AC9EF", false, members],
    [S.marketing, "Marketing", "MKT", "#FD3F67", false, [U.demo, U.priya, U.sam]],
    [S.personal, "Dana's space", "DAN", "#FCB504", true, [U.demo]],
  ];
  spaces.forEach(([id, name, key, color, isPersonal, users], i) =>
    store.put("Project", {
      id, name, key, color, isPersonal, users, position: i + 1, logo: null, team: SEED.team, createdAt: at(60 * 24 * 60),
      lastMessage: null, deletedAt: null,
    }),
  );

  const states = new Map<string, string[]>();
  for (const [space] of spaces) {
    // Empty grey, half yellow, half blue, check green.
    const ids = ["To do", "In progress", "Review", "Done"].map((value, i) =>
      store.put("StateProject", { id: nextId(), value, position: i + 1, icon: [100, 113, 111, 132][i], project: space }).id,
    );
    states.set(space, ids);
  }

  const tagBug = store.put("Tag", { id: nextId(), name: "bug", color: "#FD3F67", isSprint: false, project: S.engineering, deletedAt: null });
  const tagUi = store.put("Tag", { id: nextId(), name: "ui", color: "#05D6A2", isSprint: false, project: S.engineering, deletedAt: null });
  const sprint = store.put("Tag", { id: nextId(), name: "Sprint 12", color: "#FCB504", isSprint: true, project: S.engineering, deletedAt: null });

  const tasks: [string, string, number, string[], number | null, number | null][] = [
    // space, name, state index, assignees, deadline in days, priority
    [S.engineering, "Set up the release pipeline", 1, [U.alex], 0, 2],
    [S.engineering, "Fix login redirect loop", 0, [U.demo, U.alex], -2, 1],
    [S.engineering, "Design the task board", 2, [U.sam], 3, 3],
    [S.engineering, "Write API docs", 0, [], 14, null],
    [S.engineering, "Upgrade the editor", 3, [U.alex], -10, 2],
    [S.marketing, "Plan the launch post", 0, [U.priya], 5, 2],
    [S.marketing, "Prepare the newsletter", 1, [U.demo], 1, null],
    [S.personal, "Read the onboarding guide", 0, [U.demo], null, null],
  ];
  // The release pipeline links its pull request (merged, with a deployment preview) and the runbook.
  const releaseLinks = [
    {
      id: "link-release-pr", type: "PR", githubId: "9f3c2ab71d", number: 128, title: "Release pipeline: build, sign and publish",
      url: "https://github.com/tessarune/web/pull/128", branch: "eng-1-release-pipeline", state: "merged",
      metadata: { previewUrl: "https://preview.tessarune.test/pr-128" }, createdAt: at(60 * 30),
    },
    {
      id: "link-release-runbook", type: "LINK", githubId: null, number: null, title: null, url: "https://docs.tessarune.test/runbooks/release",
      branch: null, state: null, metadata: {}, createdAt: at(60 * 29),
    },
  ];
  const taskIds: string[] = [];
  tasks.forEach(([space, name, st, users, due, priority], i) => {
    const stateId = states.get(space)![st];
    const created = at(60 * 24 * (20 - i));
    const task = store.put("Task", {
      id: nextId(), idCode: String(tasks.slice(0, i + 1).filter((x) => x[0] === space).length), name, color: null, project: space,
      stateProject: stateId, users, followers: [U.demo], author: U.demo, tags: space === S.engineering && i < 2 ? [tagBug.id] : i === 2 ? [tagUi.id] : [],
      sprint: space === S.engineering ? sprint.id : null, priority, deadline: due === null ? null : inDays(due),
      completedAt: st === 3 ? at(60 * 24 * 9) : null, positionSection: (i + 1) * 1000, positionAsignee: (i + 1) * 1000,
      positionDuedate: (i + 1) * 1000, userPosition: (i + 1) * 1000, files: [], length: { minutes: 0, hours: 4, days: 0, weeks: 0 },
      recurrentFrequency: null, recurrentAmount: null, isTemplate: false, description: "", preview: "",
      githubLinks: i === 0 ? releaseLinks : [], createdAt: created, updatedAt: at(60 * (i + 1)), lastMessage: created, deletedAt: null,
    });
    taskIds.push(task.id);
  });

  // The team's GitHub organisation, its web repository linked to Engineering; other accounts can be connected.
  store.put("GithubInstallation", { ...installationRecord(GITHUB_ACCOUNTS[0], SEED.team, { web: S.engineering }), createdAt: at(60 * 24 * 20) });

  store.put("Privat", { id: SEED.privat, name: null, logo: null, users: [U.demo, U.alex], team: SEED.team, lastMessage: null });
  store.put("Meetingroom", {
    id: SEED.meetingroom, name: "Weekly sync", author: U.demo, project: S.engineering, team: SEED.team, users: members,
    createdAt: at(60 * 24 * 7), updatedAt: at(60 * 24 * 7), lastMessage: null,
  });

  const say = (conv: Partial<Rec>, author: string, text: string, minutesAgo: number) => {
    const msg = store.put("Message", {
      id: nextId(), body: blockBody(text), type: "text", author, createdAt: at(minutesAgo), entities: [], reactions: [],
      project: null, task: null, privat: null, meetingroom: null, parentId: null, ...conv,
    });
    const [type, id] = conv.privat ? ["Privat", conv.privat] : conv.project ? ["Project", conv.project]
      : conv.task ? ["Task", conv.task] : ["Meetingroom", conv.meetingroom];
    store.put(type, { id, lastMessage: msg.createdAt });
    return msg;
  };
  // A history longer than one page of 20, so paging can be seen.
  for (let i = 0; i < 26; i++) {
    say({ privat: SEED.privat }, i % 2 ? U.demo : U.alex, `Message ${i + 1} about the release`, 60 * 24 - i * 30);
  }
  say({ project: S.engineering }, U.alex, "Morning all, the pipeline is green again.", 180);
  say({ project: S.engineering }, U.sam, "New board mock-ups are in the Design folder.", 120);
  say({ project: S.engineering }, U.demo, "Thanks! Let's review them at the sync.", 110);
  say({ project: S.engineering }, U.alex, "Release notes draft is in the Specs folder.", 30);
  say({ project: S.marketing }, U.priya, "Draft of the launch post is ready for comments.", 240);
  say({ task: taskIds[1] }, U.alex, "I can reproduce it with an expired session.", 300);
  say({ meetingroom: SEED.meetingroom }, U.demo, "Agenda: release, board, launch.", 60 * 24);
  // Dana has read everything up to an hour ago.
  for (const conv of [SEED.privat, S.engineering, S.marketing, taskIds[1], SEED.meetingroom]) {
    for (const u of members) store.views.set(`${u}:${conv}`, at(u === U.demo ? 100 : 0));
  }

  const docsFolder = store.put("Folder", {
    id: nextId(), name: "Specs", type: "docs", level: 0, upfolder: null, project: S.engineering, author: U.demo,
    createdAt: at(60 * 24 * 30), updatedAt: at(60 * 24 * 30), deletedAt: null,
  });
  const filesFolder = store.put("Folder", {
    id: nextId(), name: "Design", type: "files", level: 0, upfolder: null, project: S.engineering, author: U.sam,
    createdAt: at(60 * 24 * 30), updatedAt: at(60 * 24 * 30), deletedAt: null,
  });
  const docs: [string, string, string | null, string][] = [
    ["Release checklist", "🚀", docsFolder.id, S.engineering],
    ["Architecture overview", "🏗️", null, S.engineering],
    ["Launch messaging", "📣", null, S.marketing],
  ];
  docs.forEach(([title, emoji, folder, project], i) =>
    store.put("Wall", {
      // One doc shows a cover from the picture search.
      id: nextId(), title, emoji, folder, project, cover: title === "Launch messaging" ? "/pictures/sunrise-gradient.png" : null, shared: false, description: "", preview: `${title}…`,
      author: U.demo, createdAt: at(60 * 24 * (10 - i)), updatedAt: at(60 * (i + 2)), deletedAt: null,
    }),
  );
  /** A file record with its bytes in the store, under the route a files-page upload would use. */
  const putFile = (name: string, type: string, bytes: Buffer, project: string, folder: string | null, author: string, minutesAgo: number) => {
    const id = nextId();
    const code = `5eedf11e-0000-4000-8000-${id.slice(-12)}`;
    const location = `${SEED.team}/${project}/files/${code}`;
    objects?.put(location, bytes, type, at(minutesAgo));
    store.put("File", {
      id, name, type, size: bytes.length, folder, project, author, url: null, location, base64: null, duration: null,
      category: type.startsWith("image/") ? "media" : "document", code, shared: false, createdAt: at(minutesAgo), deletedAt: null,
    });
  };
  putFile("board-mockup.png", "image/png", png(640, 400, stripes([10, 201, 239], [240, 248, 252], 40)), S.engineering, filesFolder.id, U.sam, 60 * 24 * 5);
  putFile("roadmap.pdf", "application/pdf", pdf(["Roadmap", "Q1: release pipeline", "Q2: task board", "Q3: launch"]), S.engineering, null, U.sam, 60 * 24 * 4);

  const day = (d: number, h: number) => {
    const x = new Date(t0 + d * 86_400_000);
    x.setUTCHours(h, 0, 0, 0);
    return x.toISOString();
  };
  const events: [string, number, number, number, string[]][] = [
    ["Weekly sync", 0, 15, 16, [U.alex, U.sam, U.priya]],
    ["Design review", 1, 10, 11, [U.sam]],
    ["Launch planning", 3, 13, 14, [U.priya]],
  ];
  events.forEach(([title, d, from, to, invited], i) =>
    store.put("Event", {
      id: nextId(), title, description: "", startDate: day(d, from), endDate: day(d, to), type: i === 0 ? "meeting" : "event",
      recurring: i === 0 ? "Weekly" : "", meet: i === 0 ? SEED.meetingroom : null, author: U.demo, usersInvited: invited,
      usersAccepted: [], usersRejected: [], team: SEED.team, createdAt: at(60 * 24 * 3), updatedAt: at(60 * 24 * 3), deletedAt: null,
    }),
  );

  store.put("Notification", {
    id: nextId(), user: U.demo, type: "task", description: `Assign you to ${tasks[1][1]} 🆕`, read: false, marked: false,
    author: U.alex, project: S.engineering, task: taskIds[1], createdAt: at(200),
  });
  store.put("Notification", {
    id: nextId(), user: U.demo, type: "file", description: "Shared a New File board-mockup.png", read: true, marked: false,
    author: U.sam, project: S.engineering, createdAt: at(60 * 24),
  });

  store.put("ConversationAi", { id: SEED.aiConversation, user: U.demo, name: "Release notes", type: "chat", createdAt: at(600), lastMessage: at(590) });
  store.put("MessageAI", { id: nextId(), conversation: SEED.aiConversation, body: "Summarise this week's release work.", type: "user", createdAt: at(600) });
  store.put("MessageAI", { id: nextId(), conversation: SEED.aiConversation, body: "The pipeline was repaired and the board design is in review.", type: "ai", createdAt: at(590) });

  // More of the Engineering board, added last so the ids above stay as they were: "To do" runs past one page of ten,
  // every column has cards, one task has subtasks and one has tracked time.
  const eng = states.get(S.engineering)!;
  const more: [string, number, string[], number | null, number | null][] = [
    ["Triage the crash reports", 0, [U.alex], 1, 3],
    ["Add keyboard shortcuts", 0, [U.sam], 6, 1],
    ["Clean up the old feature flags", 0, [], null, 0],
    ["Localise the settings page", 0, [U.priya], 12, 1],
    ["Cache the avatar images", 0, [U.alex], null, null],
    ["Review the error texts", 0, [U.demo], 2, 1],
    ["Measure the start-up time", 0, [U.alex, U.sam], 4, 2],
    ["Draft the accessibility checklist", 0, [U.sam], 9, null],
    ["Remove the unused icons", 0, [], null, 0],
    ["Check the print layout", 0, [U.priya], 20, null],
    ["Speed up the search index", 1, [U.alex], 3, 2],
    ["Polish the empty states", 1, [U.sam], 5, 1],
    ["Audit the dependency licences", 2, [U.demo], 7, 1],
    ["Ship the new onboarding", 3, [U.demo, U.sam], -4, 2],
  ];
  let code = tasks.filter((x) => x[0] === S.engineering).length;
  const moreIds = more.map(([name, st, users, due, priority], i) => {
    const created = at(60 * 24 * 12 - i * 30);
    return store.put("Task", {
      id: nextId(), idCode: String(++code), name, color: null, project: S.engineering, stateProject: eng[st], users,
      followers: uniqIds([U.demo, ...users]), author: U.demo, tags: [], sprint: null, priority, deadline: due === null ? null : inDays(due),
      completedAt: st === 3 ? at(60 * 24 * 3) : null, positionSection: 10_000 + i * 1000, positionAsignee: 10_000 + i * 1000,
      positionDuedate: 10_000 + i * 1000, userPosition: 0, files: [], length: { minutes: 30, hours: 1, days: 0, weeks: 0 },
      recurrentFrequency: null, recurrentAmount: null, isTemplate: false, description: "", preview: "", githubLinks: [],
      createdAt: created, updatedAt: created, lastMessage: created, deletedAt: null,
    }).id;
  });
  // "Design the task board" has two subtasks, placed in order.
  ["Sketch the column header", "Pick the card colours"].forEach((name, i) =>
    store.put("Task", {
      id: nextId(), idCode: String(++code), name, color: null, project: S.engineering, stateProject: eng[i], users: [U.sam],
      followers: [U.sam], author: U.sam, tags: [], sprint: null, priority: null, deadline: null, completedAt: null,
      parentTask: taskIds[2], positionSection: 30_000 + i * 1000, positionAsignee: 30_000 + i * 1000, positionDuedate: 30_000 + i * 1000,
      userPosition: (i + 1) * 100, files: [], length: { minutes: 0, hours: 0, days: 0, weeks: 0 }, recurrentFrequency: null,
      recurrentAmount: null, isTemplate: false, description: "", preview: "", githubLinks: [], createdAt: at(60 * 24 * 4),
      updatedAt: at(60 * 24 * 4), lastMessage: at(60 * 24 * 4), deletedAt: null,
    }),
  );
  store.put("TrackingTime", {
    id: nextId(), task: moreIds[10], user: U.alex, duration: 5400, startTime: at(60 * 26), description: "Profiling", createdAt: at(60 * 24),
  });

  // More conversation history, added last for the same reason: a second private conversation with a thread, reactions,
  // activity notices and the hidden system notices that lists leave out.
  store.put("Privat", { id: SEED.privatSam, name: null, logo: null, users: [U.demo, U.sam], team: SEED.team, lastMessage: null });
  const notice = (conv: Partial<Rec>, author: string, type: string, text: string, minutesAgo: number) =>
    store.put("Message", {
      id: nextId(), body: text, type, author, createdAt: at(minutesAgo), entities: [], reactions: [],
      project: null, task: null, privat: null, meetingroom: null, parentId: null, ...conv,
    });
  const mockups = say({ privat: SEED.privatSam }, U.sam, "Can you look at the new card colours before the review?", 90);
  say({ privat: SEED.privatSam }, U.demo, "Yes, after lunch.", 80);
  say({ privat: SEED.privatSam, parentId: mockups.id }, U.demo, "The green reads better than the teal.", 75);
  say({ privat: SEED.privatSam }, U.sam, "Great, I'll switch them today.", 20);
  notice({ privat: SEED.privatSam }, U.sam, "reacted", "reacted 👍 to your message", 19);
  store.put("Reaction", { id: nextId(), emoji: "👍", user: U.sam, message: mockups.id, createdAt: at(70) });
  const release = store.list("Message", (m) => m.project === S.engineering && String(m.body).includes("Release notes draft"))[0];
  say({ project: S.engineering, parentId: release.id }, U.sam, "I added the screenshots to it.", 25);
  store.put("Reaction", { id: nextId(), emoji: "🎉", user: U.demo, message: release.id, createdAt: at(28) });
  notice({ project: S.engineering }, U.alex, "mentioned", "mentioned you in Release checklist", 26);
  notice({ task: taskIds[1] }, U.alex, "Activity", "moved this task to In progress", 290);
  say({ task: taskIds[1] }, U.demo, "Thanks, I'll take the fix.", 280);
  say({ project: S.marketing }, U.sam, "The hero image is in the Design folder.", 200);
  say({ project: S.marketing }, U.priya, "Perfect, scheduling it for Thursday.", 50);
  say({ meetingroom: SEED.meetingroom }, U.alex, "Adding the demo of the new board to the agenda.", 60 * 20);
  for (const u of members) store.views.set(`${u}:${SEED.privatSam}`, at(u === U.demo ? 85 : 0));

  // More folders and files, added last for the same reason: a sub-folder, a second space's folder, the personal space.
  const folder = (name: string, project: string, upfolder: string | null, author: string) =>
    store.put("Folder", {
      id: nextId(), name, type: "files", level: upfolder ? 1 : 0, upfolder, project, author,
      createdAt: at(60 * 24 * 20), updatedAt: at(60 * 24 * 20), deletedAt: null,
    }).id;
  const icons = folder("Icons", S.engineering, filesFolder.id, U.sam);
  putFile("icon-check.png", "image/png", png(96, 96, (x, y) => (Math.hypot(x - 48, y - 48) < 40 ? [5, 214, 162] : [255, 255, 255])), S.engineering, icons, U.sam, 60 * 24 * 3);
  putFile("release-notes.md", "text/markdown", Buffer.from("# Release notes\n\n- The release pipeline runs on every merge.\n- Sign-in keeps its session.\n"), S.engineering, null, U.alex, 60 * 30);
  const campaigns = folder("Campaigns", S.marketing, null, U.priya);
  putFile("launch-plan.csv", "text/csv", Buffer.from("week,channel,owner\n1,blog,Priya\n2,newsletter,Dana\n3,social,Sam\n"), S.marketing, campaigns, U.priya, 60 * 24 * 2);
  putFile("banner.png", "image/png", png(1200, 400, stripes([253, 63, 103], [252, 181, 4], 60)), S.marketing, campaigns, U.priya, 60 * 24);
  putFile("notes.txt", "text/plain", Buffer.from("Things to try this week:\n- upload a file\n- make a folder\n"), S.personal, null, U.demo, 60 * 5);

  // More events, added last for the same reason: a daily series that began three months ago, a past event the demo
  // user declined, and one that does not name the demo user at all.
  const laterEvents: { title: string; recurring: string; from: string; to: string; author: string; invited: string[]; accepted: string[]; rejected: string[] }[] = [
    { title: "Morning planning", recurring: "Daily", from: day(-90, 8), to: day(-90, 9), author: U.alex, invited: [U.sam], accepted: [U.demo], rejected: [] },
    { title: "Sprint retro", recurring: "", from: day(-1, 14), to: day(-1, 15), author: U.sam, invited: [], accepted: [U.priya], rejected: [U.demo] },
    { title: "Campaign review", recurring: "", from: day(2, 11), to: day(2, 12), author: U.priya, invited: [U.sam], accepted: [], rejected: [] },
  ];
  for (const e of laterEvents)
    store.put("Event", {
      id: nextId(), title: e.title, description: "", startDate: e.from, endDate: e.to, type: "Event", recurring: e.recurring, meet: null,
      author: e.author, usersInvited: e.invited, usersAccepted: e.accepted, usersRejected: e.rejected, team: SEED.team,
      createdAt: at(60 * 24 * 90), updatedAt: at(60 * 24 * 90), deletedAt: null,
    });

  // The AI's daily reports, added last for the same reason: two days of Engineering, one of Marketing, Dana's own.
  const report = (space: string | null, daysAgo: number, content: string) => {
    const start = new Date(t0 - daysAgo * 86_400_000);
    start.setHours(0, 0, 0, 0);
    store.put("Report", {
      id: nextId(), space, user: space ? null : U.demo, content, dateStart: start.toISOString(),
      dateEnd: new Date(start.getTime() + 86_400_000 - 1).toISOString(), createdAt: start.toISOString(), deletedAt: null,
    });
  };
  report(S.engineering, 1, "## Engineering\n\n- **Done**: the release pipeline is green again.\n- *In progress*: the task board design.\n");
  report(S.engineering, 0, "## Engineering\n\n- Alex is triaging the crash reports.\n- Sam added screenshots to the [release notes](https://example.com/notes).\n");
  report(S.marketing, 2, "## Marketing\n\n> The launch post is ready for comments.\n\n- The hero image is in the Design folder.\n");
  report(null, 1, "# Your day\n\n- Review the error texts.\n- Prepare the newsletter.\n");

  // The recording of last week's call in the weekly room, added last for the same reason: the meetings page lists it
  // with its AI report and transcription.
  const recording = nextId();
  const recordingCode = `5eedf11e-0000-4000-8000-${recording.slice(-12)}`;
  const recordingAt = day(-7, 16);
  const recordingBytes = Buffer.from("recording of the weekly sync");
  objects?.put(`${SEED.team}/meetingrooms/${SEED.meetingroom}/${recordingCode}`, recordingBytes, "video/webm", recordingAt);
  store.put("File", {
    id: recording, name: "Weekly sync recording.webm", type: "video/webm", size: recordingBytes.length, folder: null, project: S.engineering,
    meetingroom: SEED.meetingroom, author: U.alex, url: null, location: `${SEED.team}/meetingrooms/${SEED.meetingroom}/${recordingCode}`,
    base64: null, duration: 1860, category: "recordings", code: recordingCode, shared: false, createdAt: recordingAt, deletedAt: null,
    report: "## Weekly sync\n\n- Sam showed the new task board.\n- **Decision**: ship the board behind a flag next sprint.\n",
    transcription: "**Alex**: Let's start with the board.\n\n**Sam**: The columns now collapse, and the cards show their tags.\n\n**Dana**: Great, let's ship it behind a flag.\n",
  });

  // More notifications, added last for the same reason: an invitation to answer, a document and a mention.
  const roadmap = store.put("Event", {
    id: nextId(), title: "Roadmap walkthrough", description: "", startDate: day(4, 10), endDate: day(4, 11), type: "Event", recurring: "",
    meet: null, author: U.alex, usersInvited: [U.demo, U.priya], usersAccepted: [U.sam], usersRejected: [], team: SEED.team,
    createdAt: at(45), updatedAt: at(45), deletedAt: null,
  });
  const checklist = store.list("Wall", (w) => w.title === "Release checklist")[0];
  const notes: Record<string, unknown>[] = [
    { type: "EventCreated", description: "Invited you to Roadmap walkthrough 🚀", author: U.alex, event: roadmap.id, createdAt: at(45) },
    { type: "doc", description: "Updated Release checklist 🔄", author: U.sam, project: S.engineering, doc: checklist.id, createdAt: at(120) },
    { type: "mentions", description: "mentioned you in Release checklist", author: U.alex, project: S.engineering, createdAt: at(26) },
  ];
  for (const n of notes) store.put("Notification", { id: nextId(), user: U.demo, read: false, marked: false, ...n });

  // A backlog and a finished column on the Marketing board, added last for the same reason: the task statistics
  // count the tasks in states of exactly these names.
  const [backlog, completed] = [["Backlog", 5, 100], ["Completed", 6, 132]].map(([value, position, icon]) =>
    store.put("StateProject", { id: nextId(), value, position, icon, project: S.marketing }).id);
  const marketingCode = tasks.filter((x) => x[0] === S.marketing).length;
  ([["Collect launch quotes", backlog, [U.priya], 6, null], ["Send press kit", completed, [U.sam, U.priya], -1, at(60 * 20)]] as const)
    .forEach(([name, state, users, due, completedAt], i) => {
      const created = at(60 * 24 * (2 + i));
      store.put("Task", {
        id: nextId(), idCode: String(marketingCode + i + 1), name, color: null, project: S.marketing, stateProject: state, users: [...users],
        followers: [...users], author: U.priya, tags: [], sprint: null, priority: 1, deadline: inDays(due), completedAt,
        positionSection: 50_000 + i * 1000, positionAsignee: 50_000 + i * 1000, positionDuedate: 50_000 + i * 1000, userPosition: 0, files: [],
        length: { minutes: 0, hours: 2, days: 0, weeks: 0 }, recurrentFrequency: null, recurrentAmount: null, isTemplate: false, description: "",
        preview: "", githubLinks: [], createdAt: created, updatedAt: created, lastMessage: created, deletedAt: null,
      });
    });

  // The recycle bin: a task and a doc deleted a few days ago, added last so the ids above stay as they were.
  const binnedTask = store.list("Task", (x) => x.project === S.engineering && !x.parentTask)[0];
  store.put("Task", { ...binnedTask, id: nextId(), idCode: "0", name: "Retire the old wiki", users: [], followers: [U.demo], deletedAt: at(60 * 24 * 2) });
  store.put("Wall", { ...checklist, id: nextId(), title: "Old meeting notes", folder: null, deletedAt: at(60 * 24 * 5) });

  // Templates, added last for the same reason: a bug report task with its checklist of subtasks, and a list of the
  // tasks every sprint starts with. Template tasks belong to no space, so no board or count shows them.
  const templateTask = (name: string, priority: number | null, parentTask: string | null = null) =>
    store.put("Task", {
      id: nextId(), idCode: "0", name, color: null, project: null, team: SEED.team, stateProject: null, users: [], followers: [U.demo],
      author: U.demo, tags: [], sprint: null, priority, deadline: null, completedAt: null, parentTask, positionSection: 0,
      positionAsignee: 0, positionDuedate: 0, userPosition: 0, files: [], length: null, recurrentFrequency: null, recurrentAmount: null,
      isTemplate: true, description: "", preview: "", githubLinks: [], createdAt: at(60 * 24 * 6), updatedAt: at(60 * 24 * 6),
      lastMessage: null, deletedAt: null,
    }).id;
  const bug = templateTask("Bug report", 2);
  ["Steps to reproduce", "Expected and actual result", "Affected versions"].forEach((name) => templateTask(name, null, bug));
  const sprintTasks = ["Plan the sprint", "Groom the backlog", "Sprint review"].map((name) => templateTask(name, null));
  const template = (name: string, type: string, tasks: string[]) =>
    store.put("Template", {
      id: nextId(), name, type, tasks, docs: [], lists: [], spaces: [], team: SEED.team, author: U.demo,
      createdAt: at(60 * 24 * 6), updatedAt: at(60 * 24 * 6), deletedAt: null,
    });
  template("Bug report", "task", [bug]);
  template("Sprint kick-off", "list", sprintTasks);

  // A second AI conversation, so the chat panel's switcher has somewhere to go; added last for the same reason.
  const planning = store.put("ConversationAi", { id: nextId(), user: U.demo, name: "Sprint planning ideas", type: "chat", createdAt: at(400), lastMessage: at(390) });
  store.put("MessageAI", { id: nextId(), conversation: planning.id, body: "What should the next sprint focus on?", type: "user", createdAt: at(400) });
  store.put("MessageAI", { id: nextId(), conversation: planning.id, body: "Finish the board review, then the launch checklist.", type: "ai", createdAt: at(390) });

  // A video story Alex shared in the Engineering conversation, added last for the same reason; read before Dana's
  // last visit, so no unread count changes.
  const story = nextId();
  const storyCode = `5eedf11e-0000-4000-8000-${story.slice(-12)}`;
  const storyAt = at(150);
  const storyRoute = `${SEED.team}/projects/${S.engineering}/${storyCode}`;
  const storyBytes = storyVideo();
  objects?.put(storyRoute, storyBytes, "video/webm", storyAt);
  // Its still, which the chat's video box shows before it plays.
  objects?.put(`${storyRoute}_preview`, png(320, 180, stripes([16, 42, 46], [10, 201, 239], 64)), "image/png", storyAt);
  store.put("File", {
    id: story, name: `story_${storyAt.slice(0, 19)}.webm`, type: "video/webm", size: storyBytes.length, folder: null, project: S.engineering,
    author: U.alex, url: null, location: storyRoute, base64: `${storyRoute}_preview`, duration: 3, category: "story", code: storyCode, shared: false,
    createdAt: storyAt, deletedAt: null,
  });
  store.put("Message", {
    id: nextId(), body: "📹 Shared a Story", type: "file", file: story, author: U.alex, createdAt: storyAt, entities: [], reactions: [],
    project: S.engineering, task: null, privat: null, meetingroom: null, parentId: null,
  });
}
