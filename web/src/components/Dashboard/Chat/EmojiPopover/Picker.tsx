import { EmojiPicker } from 'frimousse';
import { useTranslation } from 'react-i18next';
import { resolveEmojiData } from './emoji-data';

export interface PickedEmoji {
  native: string;
  shortcodes: string;
  id: string;
  keywords: string[];
  unified: string;
}

/** What callers get for a chosen emoji: the character, with names made from its label. */
export function toPickedEmoji({ emoji, label }: { emoji: string; label: string }): PickedEmoji {
  const keywords = label.toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(Boolean);
  const id = keywords.join('_');
  return { native: emoji, shortcodes: `:${id}:`, id, keywords, unified: emoji };
}

/** The searchable grid of emoji; loaded only once a picker opens. */
export default function Picker({ onPick }: { onPick: (emoji: PickedEmoji) => void }) {
  const { t } = useTranslation();
  return (
    <EmojiPicker.Root
      data-testid="emoji-picker"
      className="isolate flex h-[340px] w-[320px] flex-col"
      columns={8}
      resolveEmojiData={resolveEmojiData}
      onEmojiSelect={(e) => onPick(toPickedEmoji(e))}
    >
      <EmojiPicker.Search
        placeholder={t('emoji_popover.search')}
        aria-label={t('emoji_popover.search')}
        className="m-2 rounded-md border border-primaryBorder bg-secondary px-2.5 py-1.5 text-sm outline-none"
      />
      <EmojiPicker.Viewport className="relative flex-1 outline-none">
        <EmojiPicker.Loading className="absolute inset-0 flex items-center justify-center text-sm text-tertiaryText">
          {t('general.loading')}
        </EmojiPicker.Loading>
        <EmojiPicker.Empty className="absolute inset-0 flex items-center justify-center text-sm text-tertiaryText">
          {t('emoji_popover.no_results')}
        </EmojiPicker.Empty>
        <EmojiPicker.List
          className="select-none pb-1.5"
          components={{
            CategoryHeader: ({ category, ...props }) => (
              <div className="bg-primary px-3 pb-1.5 pt-3 text-xs font-medium text-secondaryText" {...props}>
                {category.label}
              </div>
            ),
            Row: ({ children, ...props }) => (
              <div className="scroll-my-1.5 px-1.5" {...props}>
                {children}
              </div>
            ),
            Emoji: ({ emoji, ...props }) => (
              <button type="button" className="flex h-9 w-9 items-center justify-center rounded-md text-xl data-[active]:bg-secondary" {...props}>
                {emoji.emoji}
              </button>
            ),
          }}
        />
      </EmojiPicker.Viewport>
    </EmojiPicker.Root>
  );
}
