type Translate = (key: string) => string;

/** The server's English texts, tried in this order; the first match's fixed text is replaced by its translation. */
export const TEXT_PATTERNS: readonly (readonly [key: string, pattern: RegExp, fixed: string])[] = [
  ['INVITATION_PROJECT', /Invited you to (.+) 🚀/u, 'Invited you to'],
  ['INVITATION_TASK', /Assign you to (.+) 🆕/u, 'Assign you to'],
  ['NEW_FILE', /Shared a New File (.+)/u, 'Shared a New File'],
  ['TASK_UPDATED', /Updated (.+) 🔄/u, 'Updated'],
  ['NEW_STORY', /Shared a New Story (.+) 💻/u, 'Shared a New Story'],
  ['CONSULT_CREATED', /New Consult Created (.+) 💡/u, 'New Consult Created'],
  ['ANSWER_CREATED', /New Answer Created (.+) 🙋/u, 'New Answer Created'],
  ['USEFUL_CREATED', /Found Useful your Consult (.+) 👍/u, 'Found Useful your Consult'],
  ['OFFER_CREATED', /Sent you a New Offer (.+) 💼/u, 'Sent you a New Offer'],
  ['OFFER_UPDATED', /Updated the (.+) 🔄/u, 'Updated the'],
  ['DEAL_UPDATE', /Made some Updates in the (.+) 🔄/u, 'Made some Updates in the'],
  ['TASK_STATE', /(.+) was Moved to (.+) 🚥/u, 'was Moved to'],
  ['TASK_MOVE', /(.+) was Moved to (.+)/u, 'was Moved to'],
  ['TASK_REMOVED', /Removed the Task (.+) 🗑️/u, 'Removed the Task'],
  ['INVITATION_MEETINGROOM', /Initiate a Meeting 🎥/u, 'Initiate a Meeting'],
  ['INVITATION_PVIDEOCALL', /Initiate a Project videocall 🎥/u, 'Initiate a Project videocall'],
  ['INVITATION_TVIDEOCALL', /Initiate a Task videocall 🎥/u, 'Initiate a Task videocall'],
];

/** A notification's text in the user's language; a text no pattern knows is shown as it came. */
export function translateDescription(description: string | null | undefined, t: Translate): string {
  const text = description ?? '';
  const match = TEXT_PATTERNS.find(([, pattern]) => pattern.test(text));
  if (!match) return text;
  const [key, , fixed] = match;
  // A function replacement, so a translation's "$" is never read as a pattern.
  return text.replace(fixed, () => t(`templates.${key}`));
}
