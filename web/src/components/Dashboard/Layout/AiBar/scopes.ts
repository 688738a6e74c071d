import {
  qvBiAskAiMono,
  qvBiCalendarMono,
  qvBiDocMono,
  qvBiFileMono,
  qvBiHomeMono,
  qvBiMeetMono,
  qvBiTaskMono,
  qvClock,
  qvCopy,
  qvFlag,
  qvFolder,
  qvImprove,
  qvListCheck,
  qvPen,
  qvSearch,
  qvSettings2,
  qvShort,
  qvSimplify,
  qvSpell,
  qvSubtask,
  qvSummarize,
  qvUsers,
  qvWorkspace,
  qvWorld,
} from '../../../../vestrel';

export type AiBarSection = 'workspace' | 'tasks' | 'docs' | 'files' | 'meets' | 'settings';
export type AiBarTargetKind = 'workspace' | 'space' | 'task' | 'doc' | 'event' | 'file' | 'selection' | 'meeting';
export type AiBarScopeId = AiBarSection | 'task' | 'doc' | 'event' | 'file' | 'selection' | 'meeting';
type IconDrawing = typeof qvPen;

export interface AiBarTarget {
  kind: AiBarTargetKind;
  label: string;
  spaceId?: string;
  itemId?: string;
  editorId?: string;
}

export interface AiBarAction {
  id: string;
  label: string;
  icon: IconDrawing;
  prompt: string;
  /** 'send' asks at once; 'fill' puts the prompt in the input for the user to finish. */
  mode: 'send' | 'fill';
}

export interface AiBarScope {
  id: AiBarScopeId;
  placeholder: string;
  actions: AiBarAction[];
}

export type Translate = (key: string, options: { defaultValue: string } & Record<string, unknown>) => string;

/**
 * How a selection action's prompt is made: plain text; the text with the selection attached; or a rewrite, whose
 * answer must be the rewritten text alone.
 */
type Attach = 'none' | 'selection' | 'rewrite';
type ActionDef = [id: string, label: string, icon: IconDrawing, mode: 'send' | 'fill', prompt: string, attach?: Attach];
type ScopeDef = { placeholder: string; actions: ActionDef[] };

export const SCOPES: Record<AiBarScopeId, ScopeDef> = {
  workspace: {
    placeholder: 'Ask anything about your workspace',
    actions: [
      ['catch-up', 'Catch me up', qvClock, 'send', 'Catch me up on what changed in {{where}} since yesterday.'],
      ['plan-day', 'Plan my day', qvListCheck, 'send', 'Plan my day using my open tasks and meetings in {{where}}.'],
      ['find', 'Find something', qvSearch, 'fill', 'Find in my workspace '],
      ['draft-message', 'Draft a message', qvPen, 'fill', 'Draft a message to my team about '],
    ],
  },
  tasks: {
    placeholder: 'Ask about your tasks',
    actions: [
      ['create-task', 'Create a task', qvBiTaskMono, 'fill', 'Create a task in {{where}} to '],
      ['blocked', "What's blocked", qvFlag, 'send', 'Which tasks in {{where}} are overdue or blocked, and who owns them?'],
      ['summarize-board', 'Summarize board', qvSummarize, 'send', 'Summarize the state of the task board in {{where}}.'],
      ['split-task', 'Break down work', qvSubtask, 'fill', 'Break this down into subtasks: '],
      ['my-tasks', "What's on me", qvUsers, 'send', 'What is assigned to me in {{where}}, most urgent first?'],
      ['draft-standup', 'Draft standup', qvPen, 'send', 'Draft my standup update from my task activity in {{where}}.'],
    ],
  },
  docs: {
    placeholder: 'Ask about your docs',
    actions: [
      ['write-doc', 'Write a doc', qvPen, 'fill', 'Write a doc in {{where}} about '],
      ['find-doc', 'Find a doc', qvSearch, 'fill', 'Find a doc in {{where}} about '],
      ['summarize-docs', 'Summarize recent', qvSummarize, 'send', 'Summarize the docs updated recently in {{where}}.'],
      ['docs-to-tasks', 'Turn into tasks', qvBiTaskMono, 'send', 'Turn the action items in my recent docs in {{where}} into tasks.'],
    ],
  },
  files: {
    placeholder: 'Ask about your files',
    actions: [
      ['find-file', 'Find a file', qvSearch, 'fill', 'Find a file in {{where}} called '],
      ['summarize-file', 'Summarize a file', qvSummarize, 'fill', 'Summarize the file '],
      ['organize-files', 'Organize', qvFolder, 'send', 'Suggest a folder structure for the files in {{where}}.'],
      ['recent-files', 'Recent uploads', qvClock, 'send', 'What was uploaded recently in {{where}}, and by whom?'],
      ['duplicate-files', 'Find duplicates', qvCopy, 'send', 'Find duplicate or near-duplicate files in {{where}}.'],
      ['files-to-tasks', 'Turn into tasks', qvBiTaskMono, 'send', 'Turn the follow-ups in my recent files in {{where}} into tasks.'],
    ],
  },
  meets: {
    placeholder: 'Ask about your meetings',
    actions: [
      ['prepare-meeting', 'Prepare me', qvListCheck, 'fill', 'Prepare me for my meeting about '],
      ['summarize-meeting', 'Summarize last', qvSummarize, 'send', 'Summarize my most recent meeting recording.'],
      ['meeting-action-items', 'Action items', qvBiTaskMono, 'send', 'List the action items from my recent meetings and who owns each one.'],
      ['schedule-meeting', 'Schedule', qvBiCalendarMono, 'fill', 'Schedule a meeting about '],
      ['open-follow-ups', 'Open follow-ups', qvFlag, 'send', 'Which action items from my recent meetings are still open?'],
      ['weekly-recap', 'Weekly recap', qvClock, 'send', 'Recap the meetings I had this week and what was decided in each.'],
    ],
  },
  settings: {
    placeholder: 'Ask about your workspace setup',
    actions: [
      ['explain-setting', 'Explain a setting', qvBiAskAiMono, 'fill', 'Explain what this setting does: '],
      ['team-activity', 'Team activity', qvUsers, 'send', 'Report on how my team used the workspace this week.'],
      ['agents', 'AI agents', qvBiAskAiMono, 'send', 'Which AI agents can I enable, and what does each one do?'],
    ],
  },
  task: {
    placeholder: 'Ask about this task',
    actions: [
      ['summarize-task', 'Summarize', qvSummarize, 'send', 'Summarize {{where}}, including its comments and current status.'],
      ['task-subtasks', 'Break down', qvSubtask, 'send', 'Break {{where}} into subtasks.'],
      ['task-update', 'Draft update', qvPen, 'send', 'Draft a status update for {{where}} that I can post to the team.'],
      ['task-next-step', 'Next step', qvListCheck, 'send', 'What is the next step on {{where}}, and what is blocking it?'],
    ],
  },
  doc: {
    placeholder: 'Ask about this doc',
    actions: [
      ['summarize-doc', 'Summarize', qvSummarize, 'send', 'Summarize {{where}}.'],
      ['doc-action-items', 'Action items', qvListCheck, 'send', 'Pull the action items out of {{where}} and create tasks for them.'],
      ['improve-doc', 'Improve writing', qvImprove, 'send', 'Improve the writing in {{where}} without changing its meaning.'],
      ['continue-doc', 'Continue writing', qvPen, 'fill', 'Continue writing {{where}}, covering '],
    ],
  },
  event: {
    placeholder: 'Ask about this event',
    actions: [
      ['event-agenda', 'Draft agenda', qvListCheck, 'send', 'Draft an agenda for {{where}}.'],
      ['event-prepare', 'Prepare me', qvSummarize, 'send', 'Prepare me for {{where}}: context, open questions and decisions to make.'],
      ['event-note', 'Draft invite note', qvPen, 'send', 'Write a short description to send with the invite for {{where}}.'],
    ],
  },
  // Fixes first, reading aids last.
  selection: {
    placeholder: 'Ask about the selected text',
    actions: [
      ['selection-spelling', 'Fix spelling', qvSpell, 'send', 'Fix the spelling and grammar in this text, changing nothing else.', 'rewrite'],
      ['selection-improve', 'Improve', qvImprove, 'send', 'Improve the writing of this text without changing its meaning.', 'rewrite'],
      // The selection is attached when the finished sentence is sent.
      ['selection-translate', 'Translate', qvWorld, 'fill', 'Translate this text into '],
      ['selection-shorter', 'Make shorter', qvShort, 'send', 'Rewrite this text more concisely, keeping every key point.', 'rewrite'],
      ['selection-simplify', 'Simplify', qvSimplify, 'send', 'Rewrite this text in plain, simple language.', 'rewrite'],
      ['selection-summarize', 'Summarize', qvSummarize, 'send', 'Summarize this text.', 'selection'],
      ['selection-explain', 'Explain', qvBiAskAiMono, 'send', 'Explain what this text means.', 'selection'],
    ],
  },
  file: {
    placeholder: 'Ask about this file',
    actions: [
      ['summarize-single-file', 'Summarize', qvSummarize, 'send', 'Summarize {{where}}.'],
      ['file-key-points', 'Key points', qvListCheck, 'send', 'List the key points in {{where}}.'],
      ['file-to-doc', 'Turn into a doc', qvBiDocMono, 'send', 'Turn {{where}} into a structured doc.'],
    ],
  },
  meeting: {
    placeholder: 'Ask about this meeting',
    actions: [
      ['meeting-catch-up', 'Catch me up', qvClock, 'send', 'Catch me up on what has been discussed so far in {{where}}.'],
      ['meeting-summary', 'Summarize', qvSummarize, 'send', 'Summarize {{where}} so far.'],
      ['meeting-actions', 'Action items', qvBiTaskMono, 'send', 'List the action items agreed in {{where}} and who owns each one.'],
      ['meeting-note', 'Draft notes', qvPen, 'send', 'Draft shareable notes for {{where}}.'],
    ],
  },
};

/** Actions whose answer is reviewed as a change of the open document or task description rather than read. */
const DOCUMENT_EDIT_ACTIONS = new Set([
  'selection-improve',
  'selection-shorter',
  'selection-simplify',
  'selection-spelling',
  'selection-translate',
  'improve-doc',
  'continue-doc',
]);

/** A typed prompt (no action) never counts: only a canned rewrite may change a document. */
export const isDocumentEditAction = (action?: string | null): boolean => !!action && DOCUMENT_EDIT_ACTIONS.has(action);

export const SELECTION_LIMIT = 2000;
export const REWRITE_ONLY = 'Reply with the rewritten text only, with no explanation or preamble.';

/** The instruction with the selected passage fenced and named, so its contents cannot pass for more instructions. */
export function withSelection(instruction: string, selectedText: string): string {
  return `${instruction}\n\nApply this to the selected text below, and only to it:\n"""\n${selectedText.slice(0, SELECTION_LIMIT)}\n"""`;
}

const keyOf = (id: string) => id.replace(/-/g, '_');

const TARGET_PHRASES: Record<AiBarTargetKind, string> = {
  workspace: 'all my spaces',
  space: 'the {{name}} space',
  selection: 'the text I selected',
  task: 'the "{{name}}" task',
  doc: 'the "{{name}}" doc',
  event: 'the "{{name}}" event',
  file: 'the "{{name}}" file',
  meeting: 'the "{{name}}" meeting',
};

export function getTargetPhrase(translate: Translate, target: Pick<AiBarTarget, 'kind' | 'label'>): string {
  return translate(`ai_bar.target.${target.kind}`, { defaultValue: TARGET_PHRASES[target.kind], name: target.label });
}

/** The scope with its texts filled in for the target (and, for selection actions, the selected text). */
export function getAiBarScope({
  translate,
  scopeId,
  targetPhrase,
  selectedText = '',
}: {
  translate: Translate;
  scopeId: AiBarScopeId;
  targetPhrase: string;
  selectedText?: string;
}): AiBarScope {
  const def = SCOPES[scopeId];
  return {
    id: scopeId,
    placeholder: translate(`ai_bar.placeholder.${scopeId}`, { defaultValue: def.placeholder }),
    actions: def.actions.map(([id, label, icon, mode, prompt, attach = 'none']) => {
      let text = translate(`ai_bar.prompt.${keyOf(id)}`, { defaultValue: prompt, where: targetPhrase });
      if (attach === 'rewrite') text = `${text} ${translate('ai_bar.prompt.rewrite_only', { defaultValue: REWRITE_ONLY })}`;
      if (attach !== 'none') text = withSelection(text, selectedText);
      return { id, label: translate(`ai_bar.action.${keyOf(id)}`, { defaultValue: label }), icon, mode, prompt: text };
    }),
  };
}

/** The section's own scope for the broad targets, else the target's. */
export function resolveScopeId({ section, targetKind }: { section: AiBarSection; targetKind: AiBarTargetKind }): AiBarScopeId {
  return targetKind === 'workspace' || targetKind === 'space' ? section : targetKind;
}

export function resolveSection(category?: string | null): AiBarSection {
  switch (category) {
    case 'tasks':
    case 'docs':
    case 'files':
    case 'meets':
      return category;
    case 'profile':
      return 'settings';
    default:
      return 'workspace';
  }
}

const SECTION_LABELS: Record<AiBarSection, string> = {
  workspace: 'Workspace',
  tasks: 'Tasks',
  docs: 'Docs',
  files: 'Files',
  meets: 'Meetings',
  settings: 'Settings',
};

/** Inside a meeting the bar reads "Meeting" whatever the section. */
export function getSectionLabel(translate: Translate, section: AiBarSection, inMeeting = false): string {
  if (inMeeting) return translate('ai_bar.section.meeting', { defaultValue: 'Meeting' });
  return translate(`ai_bar.section.${section}`, { defaultValue: SECTION_LABELS[section] });
}

const SECTION_ICONS: Record<AiBarSection, IconDrawing> = {
  workspace: qvBiHomeMono,
  tasks: qvBiTaskMono,
  docs: qvBiDocMono,
  files: qvBiFileMono,
  meets: qvBiMeetMono,
  settings: qvSettings2,
};

export const getSectionIcon = (section: AiBarSection): IconDrawing => SECTION_ICONS[section];

export const TARGET_ICONS: Record<AiBarTargetKind, IconDrawing> = {
  workspace: qvBiHomeMono,
  space: qvWorkspace,
  task: qvBiTaskMono,
  doc: qvBiDocMono,
  event: qvBiCalendarMono,
  file: qvBiFileMono,
  selection: qvPen,
  meeting: qvBiMeetMono,
};
