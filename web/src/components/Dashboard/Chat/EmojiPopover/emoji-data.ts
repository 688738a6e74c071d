import type { EmojiData, EmojiDataResolver } from 'frimousse';

interface SourceEmoji {
  emoji: string;
  label: string;
  group?: number;
  version: number;
  tags?: string[];
}

// The skin-tone, hair and similar building blocks are not emoji a reader picks.
const COMPONENT_GROUP = 2;

// The data writes some emoji that are drawn as emoji anyway with a presentation selector (👍 + U+FE0F); other
// places (quick reactions, typed text) use the bare character, so the picker does too and the two compare equal.
const bare = (emoji: string) => (/^\p{Emoji_Presentation}\uFE0F$/u.test(emoji) ? emoji.slice(0, -1) : emoji);

const capitalise = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

let loaded: Promise<EmojiData> | undefined;

/** The picker's emoji, read from the copy bundled with the app (a chunk of its own), never from the network. */
export const resolveEmojiData: EmojiDataResolver = (locale) => {
  loaded ??= Promise.all([import('emojibase-data/en/data.json'), import('emojibase-data/en/messages.json')]).then(
    ([{ default: emojis }, { default: messages }]) => ({
      locale,
      emojis: (emojis as SourceEmoji[])
        .filter((e) => e.group !== undefined && e.group !== COMPONENT_GROUP)
        .map((e) => ({ emoji: bare(e.emoji), category: e.group!, version: e.version, label: capitalise(e.label), tags: e.tags ?? [] })),
      categories: messages.groups
        .filter((g) => g.order !== COMPONENT_GROUP)
        .map((g) => ({ index: g.order, label: capitalise(g.message) })),
      skinTones: Object.fromEntries(messages.skinTones.map((s) => [s.key, capitalise(s.message)])) as EmojiData['skinTones'],
    }),
  );
  loaded.catch(() => (loaded = undefined));
  return loaded;
};
