import { describe, expect, it } from 'vitest';
import {
  buildChatPromptContext,
  buildContextPrefix,
  buildDocPrompt,
  buildMeetingPrompt,
  buildResearchInternetPrompt,
  buildSearchTessarunePrompt,
  buildTaskPrompt,
  buildTranslatePrompt,
  type PromptContext,
} from './ai-prompts';

const FILING = 'Use this context when deciding where to file what you create.';

describe('context prefix', () => {
  it.each<[string, PromptContext | undefined, string]>([
    ['none', undefined, ''],
    ['an empty context', {}, ''],
    ['a named space with its id', { spaceId: 's1', spaceName: 'Design' }, `This message belongs to the "Design" space (id: s1). ${FILING}\n\n`],
    ['a space known only by id', { spaceId: 's1' }, `This message belongs to the the current space (id: s1). ${FILING}\n\n`],
    ['a task without a space', { taskId: 't1', taskName: 'Fix login' }, `It's part of the "Fix login" task (id: t1). ${FILING}\n\n`],
    [
      'a private chat',
      { isPrivate: true },
      `This is a private chat — any task, doc, or meeting you create should stay visible only to me. ${FILING}\n\n`,
    ],
    [
      'a task in a space',
      { spaceName: 'Design', taskName: 'Fix login' },
      `This message belongs to the "Design" space. It's part of the "Fix login" task. ${FILING}\n\n`,
    ],
  ])('%s', (_name, context, expected) => {
    expect(buildContextPrefix(context)).toBe(expected);
  });
});

describe('context of a chat', () => {
  it.each([
    ['a space chat', { id: 's1', type: 'space' as const, name: 'Chat name' }, { id: 's1', name: 'Design' }, { spaceId: 's1', spaceName: 'Design' }],
    ['a project chat without a resolved space', { id: 's1', type: 'project' as const, name: 'Design' }, undefined, { spaceId: 's1', spaceName: 'Design' }],
    [
      'a task chat with its space',
      { id: 't1', type: 'task' as const, name: 'Fix login', project: { id: 's2', name: 'Web' } },
      undefined,
      { taskId: 't1', taskName: 'Fix login', spaceId: 's2', spaceName: 'Web' },
    ],
    ['a task chat without a space', { id: 't1', type: 'task' as const, name: 'Fix login' }, undefined, { taskId: 't1', taskName: 'Fix login', spaceId: undefined, spaceName: undefined }],
    ['a private chat', { id: 'p1', type: 'private' as const }, undefined, { isPrivate: true }],
    ['a meeting room', { id: 'm1', type: 'meetingroom' as const, name: 'Standup' }, undefined, undefined],
    ['an AI chat', { id: 'a1', type: 'ai' as const }, undefined, undefined],
  ])('%s', (_name, chat, space, expected) => {
    expect(buildChatPromptContext(chat, space)).toEqual(expected);
  });

  it('a task prompt from a private chat begins with the private sentence and the filing sentence', () => {
    const prompt = buildTaskPrompt('Ship it', buildChatPromptContext({ id: 'p1', type: 'private' }));
    expect(prompt.startsWith(`This is a private chat — any task, doc, or meeting you create should stay visible only to me. ${FILING}\n\nCreate a task`)).toBe(true);
  });

  it('a chat of another kind adds no prefix', () => {
    expect(buildDocPrompt('Notes', buildChatPromptContext({ id: 'm1', type: 'meetingroom' }))).toMatch(/^Create a document from the message below\./);
  });
});

describe('prompts', () => {
  const context = { spaceName: 'Web' };
  const prefix = `This message belongs to the "Web" space. ${FILING}\n\n`;
  it.each([
    [
      buildTaskPrompt,
      [
        'Create a task from the message below.',
        '- Title: a short, imperative phrase (max ~80 chars, no trailing punctuation).',
        '- Description: one or two concise paragraphs covering the goal, relevant context, and any constraints. Use markdown where it helps.',
        '- Acceptance criteria: a bullet list of objectively verifiable conditions — each one should be testable on its own.',
        'Keep the wording and terminology from the source. Skip greetings, restatement, or filler.',
        '',
        'Source message:',
      ],
    ],
    [
      buildDocPrompt,
      [
        'Create a document from the message below.',
        '- Start with a clear, specific title.',
        '- Organize the content into logical sections with markdown headings (H2 / H3).',
        '- When relevant, include sections for Goals, Decisions, Action items, and Open questions.',
        '- Keep the tone concise and team-ready. No fluff, no meta-commentary.',
        '',
        'Source message:',
      ],
    ],
    [
      buildMeetingPrompt,
      [
        'Schedule a meeting from the message below.',
        '- Title: a short, descriptive phrase.',
        '- Purpose: one sentence explaining why we are meeting.',
        '- Agenda: 3–6 bullet points with a time estimate per item.',
        '- Attendees: infer from the source when possible; otherwise list the roles that should attend.',
        '- Desired outcomes: 1–3 concrete results we need to leave with.',
        '- Pre-reading: any links, docs, or context to review beforehand.',
        'Skip any section that does not apply.',
        '',
        'Source message:',
      ],
    ],
    [
      buildResearchInternetPrompt,
      [
        'Research the topic below using the latest public information.',
        '- Summarize the key findings in plain language.',
        '- Cite sources inline with links.',
        '- Flag anything that looks outdated, contested, or uncertain.',
        '',
        'Topic:',
      ],
    ],
    [
      buildSearchTessarunePrompt,
      [
        'Search my Tessarune workspaces, tasks, docs, and conversations for the topic below.',
        '- Surface the most relevant items with a one-line summary each.',
        '- Include links when available.',
        '- If nothing clearly matches, say so rather than guessing.',
        '',
        'Topic:',
      ],
    ],
    [
      buildTranslatePrompt,
      [
        'Translate the text below into the most useful languages for my team.',
        '- Default to English and Spanish, plus one more you infer from the conversation.',
        '- Preserve tone, formatting, and inline code.',
        '',
        'Text:',
      ],
    ],
  ])('%o: prefix, instructions, blank line, label, message', (build, lines) => {
    expect(build('the message\nline 2', context)).toBe(`${prefix}${[...lines, 'the message\nline 2'].join('\n')}`);
    expect(build('m')).toBe([...lines, 'm'].join('\n'));
  });
});
