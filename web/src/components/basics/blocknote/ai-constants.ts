import { qvCheck, qvClose, qvImprove, qvInsert, qvLong, qvPen, qvPencil, qvShort, qvSimplify, qvSpell, qvSummarize, qvTone, qvWorld } from '../../../vestrel';

/** What an editor request carries as its action; `custom` is the writer's own question. */
export type ActionType =
  | 'writedescription'
  | 'writearticle'
  | 'writedocumentation'
  | 'writeemail'
  | 'writeletter'
  | 'writereport'
  | 'writesocialmediapost'
  | 'shorter'
  | 'longer'
  | 'improve'
  | 'spelling'
  | 'simplify'
  | 'summarize'
  | 'translate'
  | 'changetone'
  | 'replace'
  | 'insert'
  | 'continue'
  | 'discard'
  | 'custom';

export type ActionKind = 'task-generative' | 'doc-generative' | 'creative' | 'interactive';

export interface AiToolAction {
  value: Exclude<ActionType, 'custom'>;
  label: string;
  icon: typeof qvPen;
  kind: ActionKind;
}

/** The editor's AI actions in the order the menu lists them; labels are under `aitool.<value>`. */
export const actions: AiToolAction[] = [
  { value: 'writedescription', label: 'Write a description about this task', icon: qvPencil, kind: 'task-generative' },
  { value: 'writearticle', label: 'Write an article about title', icon: qvPencil, kind: 'doc-generative' },
  { value: 'writedocumentation', label: 'Write documentation about title', icon: qvPencil, kind: 'doc-generative' },
  { value: 'writeemail', label: 'Write an email about title', icon: qvPencil, kind: 'doc-generative' },
  { value: 'writeletter', label: 'Write a letter about title', icon: qvPencil, kind: 'doc-generative' },
  { value: 'writereport', label: 'Write a report about title', icon: qvPencil, kind: 'doc-generative' },
  { value: 'writesocialmediapost', label: 'Write a social media post about title', icon: qvPencil, kind: 'doc-generative' },
  { value: 'shorter', label: 'Make shorter', icon: qvShort, kind: 'creative' },
  { value: 'longer', label: 'Make longer', icon: qvLong, kind: 'creative' },
  { value: 'improve', label: 'Improve writing', icon: qvImprove, kind: 'creative' },
  { value: 'spelling', label: 'Fix spelling', icon: qvSpell, kind: 'creative' },
  { value: 'simplify', label: 'Simplify language', icon: qvSimplify, kind: 'creative' },
  { value: 'summarize', label: 'Summarize', icon: qvSummarize, kind: 'creative' },
  { value: 'translate', label: 'Translate', icon: qvWorld, kind: 'creative' },
  { value: 'changetone', label: 'Change tone', icon: qvTone, kind: 'creative' },
  { value: 'replace', label: 'Replace', icon: qvCheck, kind: 'interactive' },
  { value: 'insert', label: 'Insert below', icon: qvInsert, kind: 'interactive' },
  { value: 'continue', label: 'Continue', icon: qvPen, kind: 'interactive' },
  { value: 'discard', label: 'Cancel', icon: qvClose, kind: 'interactive' },
];

/** Languages of `translate`, with their flags; labels under `aitool.<name>`. */
export const LANGUAGES = [
  ['chinese', '🇨🇳', 'Chinese'],
  ['dutch', '🇳🇱', 'Dutch'],
  ['english', '🇬🇧', 'English'],
  ['french', '🇫🇷', 'French'],
  ['german', '🇩🇪', 'German'],
  ['italian', '🇮🇹', 'Italian'],
  ['japanese', '🇯🇵', 'Japanese'],
  ['korean', '🇰🇷', 'Korean'],
  ['spanish', '🇪🇸', 'Spanish'],
  ['portuguese', '🇵🇹', 'Portuguese'],
  ['russian', '🇷🇺', 'Russian'],
  ['turkish', '🇹🇷', 'Turkish'],
] as const;

/** Tones of `changetone`. */
export const TONES = [
  ['professional', 'Professional'],
  ['friendly', 'Friendly'],
  ['casual', 'Casual'],
  ['formal', 'Formal'],
] as const;
