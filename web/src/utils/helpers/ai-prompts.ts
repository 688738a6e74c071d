import type { ChatItemType, Project } from '../../js/types';

/** Where the message a prompt is built from lives; every field optional. */
export interface PromptContext {
  spaceId?: string;
  spaceName?: string;
  taskId?: string;
  taskName?: string;
  isPrivate?: boolean;
}

const named = (name: string | undefined) => (name ? `"${name}"` : 'the current');
const withId = (id: string | undefined) => (id ? ` (id: ${id})` : '');

/** Tells the assistant where the message comes from, so what it creates is filed there; empty without context. */
export function buildContextPrefix(context?: PromptContext | null): string {
  if (!context) return '';
  const lines: string[] = [];
  if (context.spaceName || context.spaceId) lines.push(`This message belongs to the ${named(context.spaceName)} space${withId(context.spaceId)}.`);
  if (context.taskName || context.taskId) lines.push(`It's part of the ${named(context.taskName)} task${withId(context.taskId)}.`);
  if (context.isPrivate) lines.push('This is a private chat — any task, doc, or meeting you create should stay visible only to me.');
  if (!lines.length) return '';
  lines.push('Use this context when deciding where to file what you create.');
  return `${lines.join(' ')}\n\n`;
}

type SpaceLike = Pick<Project, 'id'> & { name?: string | null };

/** The context a conversation gives its messages: its space, its task, or that it is private. */
export function buildChatPromptContext(
  chat: Pick<ChatItemType, 'id' | 'type' | 'name'> & { project?: SpaceLike | null },
  space?: SpaceLike | null,
): PromptContext | undefined {
  const text = (value?: string | null) => value || undefined;
  switch (chat.type) {
    case 'space':
    case 'project':
      return { spaceId: chat.id, spaceName: text(space?.name) ?? text(chat.name) };
    case 'task': {
      const taskSpace = space ?? chat.project ?? undefined;
      return { taskId: chat.id, taskName: text(chat.name), spaceId: taskSpace?.id, spaceName: text(taskSpace?.name) };
    }
    case 'private':
      return { isPrivate: true };
    default:
      return undefined;
  }
}

function prompt(instructions: string[], label: string) {
  return (message: string, context?: PromptContext | null) =>
    buildContextPrefix(context) + [...instructions, '', label, message].join('\n');
}

export const buildTaskPrompt = prompt(
  [
    'Create a task from the message below.',
    '- Title: a short, imperative phrase (max ~80 chars, no trailing punctuation).',
    '- Description: one or two concise paragraphs covering the goal, relevant context, and any constraints. Use markdown where it helps.',
    '- Acceptance criteria: a bullet list of objectively verifiable conditions — each one should be testable on its own.',
    'Keep the wording and terminology from the source. Skip greetings, restatement, or filler.',
  ],
  'Source message:',
);

export const buildDocPrompt = prompt(
  [
    'Create a document from the message below.',
    '- Start with a clear, specific title.',
    '- Organize the content into logical sections with markdown headings (H2 / H3).',
    '- When relevant, include sections for Goals, Decisions, Action items, and Open questions.',
    '- Keep the tone concise and team-ready. No fluff, no meta-commentary.',
  ],
  'Source message:',
);

export const buildMeetingPrompt = prompt(
  [
    'Schedule a meeting from the message below.',
    '- Title: a short, descriptive phrase.',
    '- Purpose: one sentence explaining why we are meeting.',
    '- Agenda: 3–6 bullet points with a time estimate per item.',
    '- Attendees: infer from the source when possible; otherwise list the roles that should attend.',
    '- Desired outcomes: 1–3 concrete results we need to leave with.',
    '- Pre-reading: any links, docs, or context to review beforehand.',
    'Skip any section that does not apply.',
  ],
  'Source message:',
);

export const buildResearchInternetPrompt = prompt(
  [
    'Research the topic below using the latest public information.',
    '- Summarize the key findings in plain language.',
    '- Cite sources inline with links.',
    '- Flag anything that looks outdated, contested, or uncertain.',
  ],
  'Topic:',
);

export const buildSearchTessarunePrompt = prompt(
  [
    'Search my Tessarune workspaces, tasks, docs, and conversations for the topic below.',
    '- Surface the most relevant items with a one-line summary each.',
    '- Include links when available.',
    '- If nothing clearly matches, say so rather than guessing.',
  ],
  'Topic:',
);

export const buildTranslatePrompt = prompt(
  [
    'Translate the text below into the most useful languages for my team.',
    '- Default to English and Spanish, plus one more you infer from the conversation.',
    '- Preserve tone, formatting, and inline code.',
  ],
  'Text:',
);
