import { describe, expect, it } from 'vitest';
import i18n from '../../../../utils/i18n';
import en from '../../../../locales/en/ai-bar.json';
import {
  SCOPES,
  getAiBarScope,
  getSectionLabel,
  getTargetPhrase,
  isDocumentEditAction,
  resolveScopeId,
  resolveSection,
  withSelection,
  type AiBarScopeId,
  type AiBarTarget,
} from './scopes';

const t = i18n.getFixedT('en');
/** The prompts a scope offers, for a target, as [id, mode, prompt]. */
const prompts = (scopeId: AiBarScopeId, target: Pick<AiBarTarget, 'kind' | 'label'>, selectedText = '') =>
  getAiBarScope({ translate: t, scopeId, targetPhrase: getTargetPhrase(t, target), selectedText }).actions.map((a) => [a.id, a.mode, a.prompt]);

const FENCE = (text: string) => `\n\nApply this to the selected text below, and only to it:\n"""\n${text}\n"""`;
const REWRITE = ' Reply with the rewritten text only, with no explanation or preamble.';

describe('canned actions per scope and target', () => {
  it.each<[AiBarScopeId, Pick<AiBarTarget, 'kind' | 'label'>, string[][]]>([
    [
      'workspace',
      { kind: 'workspace', label: 'All spaces' },
      [
        ['catch-up', 'send', 'Catch me up on what changed in all my spaces since yesterday.'],
        ['plan-day', 'send', 'Plan my day using my open tasks and meetings in all my spaces.'],
        ['find', 'fill', 'Find in my workspace '],
        ['draft-message', 'fill', 'Draft a message to my team about '],
      ],
    ],
    [
      'tasks',
      { kind: 'space', label: 'Web' },
      [
        ['create-task', 'fill', 'Create a task in the Web space to '],
        ['blocked', 'send', 'Which tasks in the Web space are overdue or blocked, and who owns them?'],
        ['summarize-board', 'send', 'Summarize the state of the task board in the Web space.'],
        ['split-task', 'fill', 'Break this down into subtasks: '],
        ['my-tasks', 'send', 'What is assigned to me in the Web space, most urgent first?'],
        ['draft-standup', 'send', 'Draft my standup update from my task activity in the Web space.'],
      ],
    ],
    [
      'docs',
      { kind: 'space', label: 'Web' },
      [
        ['write-doc', 'fill', 'Write a doc in the Web space about '],
        ['find-doc', 'fill', 'Find a doc in the Web space about '],
        ['summarize-docs', 'send', 'Summarize the docs updated recently in the Web space.'],
        ['docs-to-tasks', 'send', 'Turn the action items in my recent docs in the Web space into tasks.'],
      ],
    ],
    [
      'files',
      { kind: 'workspace', label: 'All spaces' },
      [
        ['find-file', 'fill', 'Find a file in all my spaces called '],
        ['summarize-file', 'fill', 'Summarize the file '],
        ['organize-files', 'send', 'Suggest a folder structure for the files in all my spaces.'],
        ['recent-files', 'send', 'What was uploaded recently in all my spaces, and by whom?'],
        ['duplicate-files', 'send', 'Find duplicate or near-duplicate files in all my spaces.'],
        ['files-to-tasks', 'send', 'Turn the follow-ups in my recent files in all my spaces into tasks.'],
      ],
    ],
    [
      'meets',
      { kind: 'space', label: 'Web' },
      [
        ['prepare-meeting', 'fill', 'Prepare me for my meeting about '],
        ['summarize-meeting', 'send', 'Summarize my most recent meeting recording.'],
        ['meeting-action-items', 'send', 'List the action items from my recent meetings and who owns each one.'],
        ['schedule-meeting', 'fill', 'Schedule a meeting about '],
        ['open-follow-ups', 'send', 'Which action items from my recent meetings are still open?'],
        ['weekly-recap', 'send', 'Recap the meetings I had this week and what was decided in each.'],
      ],
    ],
    [
      'settings',
      { kind: 'workspace', label: 'All spaces' },
      [
        ['explain-setting', 'fill', 'Explain what this setting does: '],
        ['team-activity', 'send', 'Report on how my team used the workspace this week.'],
        ['agents', 'send', 'Which AI agents can I enable, and what does each one do?'],
      ],
    ],
    [
      'task',
      { kind: 'task', label: 'Fix login' },
      [
        ['summarize-task', 'send', 'Summarize the "Fix login" task, including its comments and current status.'],
        ['task-subtasks', 'send', 'Break the "Fix login" task into subtasks.'],
        ['task-update', 'send', 'Draft a status update for the "Fix login" task that I can post to the team.'],
        ['task-next-step', 'send', 'What is the next step on the "Fix login" task, and what is blocking it?'],
      ],
    ],
    [
      'doc',
      { kind: 'doc', label: 'Roadmap' },
      [
        ['summarize-doc', 'send', 'Summarize the "Roadmap" doc.'],
        ['doc-action-items', 'send', 'Pull the action items out of the "Roadmap" doc and create tasks for them.'],
        ['improve-doc', 'send', 'Improve the writing in the "Roadmap" doc without changing its meaning.'],
        ['continue-doc', 'fill', 'Continue writing the "Roadmap" doc, covering '],
      ],
    ],
    [
      'event',
      { kind: 'event', label: 'Review' },
      [
        ['event-agenda', 'send', 'Draft an agenda for the "Review" event.'],
        ['event-prepare', 'send', 'Prepare me for the "Review" event: context, open questions and decisions to make.'],
        ['event-note', 'send', 'Write a short description to send with the invite for the "Review" event.'],
      ],
    ],
    [
      'file',
      { kind: 'file', label: 'deck.pdf' },
      [
        ['summarize-single-file', 'send', 'Summarize the "deck.pdf" file.'],
        ['file-key-points', 'send', 'List the key points in the "deck.pdf" file.'],
        ['file-to-doc', 'send', 'Turn the "deck.pdf" file into a structured doc.'],
      ],
    ],
    [
      'meeting',
      { kind: 'meeting', label: 'Standup' },
      [
        ['meeting-catch-up', 'send', 'Catch me up on what has been discussed so far in the "Standup" meeting.'],
        ['meeting-summary', 'send', 'Summarize the "Standup" meeting so far.'],
        ['meeting-actions', 'send', 'List the action items agreed in the "Standup" meeting and who owns each one.'],
        ['meeting-note', 'send', 'Draft shareable notes for the "Standup" meeting.'],
      ],
    ],
    [
      'selection',
      { kind: 'selection', label: 'teh plan' },
      [
        ['selection-spelling', 'send', `Fix the spelling and grammar in this text, changing nothing else.${REWRITE}${FENCE('teh plan')}`],
        ['selection-improve', 'send', `Improve the writing of this text without changing its meaning.${REWRITE}${FENCE('teh plan')}`],
        ['selection-translate', 'fill', 'Translate this text into '],
        ['selection-shorter', 'send', `Rewrite this text more concisely, keeping every key point.${REWRITE}${FENCE('teh plan')}`],
        ['selection-simplify', 'send', `Rewrite this text in plain, simple language.${REWRITE}${FENCE('teh plan')}`],
        ['selection-summarize', 'send', `Summarize this text.${FENCE('teh plan')}`],
        ['selection-explain', 'send', `Explain what this text means.${FENCE('teh plan')}`],
      ],
    ],
  ])('%s for %j', (scopeId, target, expected) => {
    expect(prompts(scopeId, target, 'teh plan')).toEqual(expected);
  });

  it('a selection of 3000 characters sends only its first 2000', () => {
    const text = 'a'.repeat(1999) + 'bc' + 'd'.repeat(999);
    const [, , prompt] = prompts('selection', { kind: 'selection', label: 'x' }, text)[0];
    expect(prompt.endsWith(`\n${'a'.repeat(1999)}b\n"""`)).toBe(true);
    expect(withSelection('Go.', text).split('"""\n')[1]).toBe(`${'a'.repeat(1999)}b\n"""`);
  });

  it('texts come from the translation table of the language', () => {
    const de = i18n.getFixedT('de');
    const scope = getAiBarScope({ translate: de, scopeId: 'doc', targetPhrase: getTargetPhrase(de, { kind: 'doc', label: 'Plan' }), selectedText: '' });
    expect(scope.placeholder).toBe('Frag zu diesem Dokument');
    expect(scope.actions[0].prompt).toBe('Fasse das Dokument „Plan“ zusammen.');
  });

  it('the defaults in code are the English table', () => {
    const ids = Object.values(SCOPES).flatMap((s) => s.actions.map(([id, label, , , prompt]) => [id.replace(/-/g, '_'), label, prompt]));
    for (const [key, label, prompt] of ids) {
      expect(en.ai_bar.action[key as keyof typeof en.ai_bar.action], key).toBe(label);
      expect(en.ai_bar.prompt[key as keyof typeof en.ai_bar.prompt], key).toBe(prompt);
    }
    for (const [scope, def] of Object.entries(SCOPES)) expect(en.ai_bar.placeholder[scope as keyof typeof en.ai_bar.placeholder]).toBe(def.placeholder);
  });
});

describe('sections, scopes and edit actions', () => {
  it.each([
    ['tasks', 'tasks'],
    ['docs', 'docs'],
    ['files', 'files'],
    ['meets', 'meets'],
    ['profile', 'settings'],
    ['chats', 'workspace'],
    [undefined, 'workspace'],
  ])('the route category %s is the section %s', (category, section) => {
    expect(resolveSection(category)).toBe(section);
  });

  it.each([
    ['tasks', 'workspace', 'tasks'],
    ['tasks', 'space', 'tasks'],
    ['docs', 'doc', 'doc'],
    ['docs', 'selection', 'selection'],
    ['workspace', 'task', 'task'],
  ] as const)('section %s with target %s uses the %s scope', (section, targetKind, scope) => {
    expect(resolveScopeId({ section, targetKind })).toBe(scope);
  });

  it('inside a meeting the section reads Meeting', () => {
    expect(getSectionLabel(t, 'tasks')).toBe('Tasks');
    expect(getSectionLabel(t, 'tasks', true)).toBe('Meeting');
  });

  it.each([
    ['selection-improve', true],
    ['selection-translate', true],
    ['improve-doc', true],
    ['continue-doc', true],
    ['selection-summarize', false],
    ['summarize-doc', false],
    [undefined, false],
  ])('%s changes a document: %s', (action, expected) => {
    expect(isDocumentEditAction(action)).toBe(expected);
  });
});
