import { lazy, Suspense, useRef, useState, type ReactElement, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Smile } from 'lucide-react';
import { cn, Popover } from '../../../../vestrel';
import { lazyWithRetry } from '../../../../utils/lazy-with-retry';
import type { PickedEmoji } from './Picker';

export type { PickedEmoji } from './Picker';

const Picker = lazy(lazyWithRetry(() => import('./Picker')));

const SIZES = {
  xsmall: 'h-6 w-6 text-sm',
  small: 'h-7 w-7 text-base',
  medium: 'h-8 w-8 text-xl',
  large: 'h-10 w-10 text-[28px]',
} as const;

export interface EmojiPopoverProps {
  handleEmoji: (emoji: PickedEmoji) => void;
  emoji?: string | null;
  remove?: () => void;
  size?: keyof typeof SIZES;
  className?: string;
  /** The trigger; without one, a button showing the emoji or the fallback icon. */
  children?: ReactElement;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  fallbackIcon?: ReactNode;
}

/** An emoji picker in a popover; the picker and its emoji data load the first time it opens. */
export function EmojiPopover({ handleEmoji, emoji, remove, size = 'xsmall', className, children, open, onOpenChange, fallbackIcon }: EmojiPopoverProps) {
  const { t } = useTranslation();
  const [ownOpen, setOwnOpen] = useState(false);
  const shown = open ?? ownOpen;
  // After a pick the caller usually moves focus (into an editor); the popover must not pull it back to its trigger.
  const chose = useRef(false);
  const setShown = (next: boolean) => {
    if (open === undefined) setOwnOpen(next);
    onOpenChange?.(next);
  };
  const pick = (picked: PickedEmoji) => {
    chose.current = true;
    setShown(false);
    handleEmoji(picked);
  };
  return (
    <Popover open={shown} onOpenChange={setShown}>
      <Popover.Trigger>
        {children ?? (
          <button
            type="button"
            title={t('emoji_popover.emoji')}
            aria-label={t('emoji_popover.emoji')}
            className={cn('flex shrink-0 items-center justify-center rounded-sm text-secondaryText hover:bg-secondary', SIZES[size], className)}
          >
            {emoji || fallbackIcon || <Smile className="h-4 w-4" />}
          </button>
        )}
      </Popover.Trigger>
      <Popover.Content
        sideOffset={6}
        className="z-[60] w-[320px] overflow-hidden"
        onClick={(e) => e.stopPropagation()}
        onOpenAutoFocus={() => (chose.current = false)}
        onCloseAutoFocus={(e) => chose.current && e.preventDefault()}
      >
        <Suspense fallback={<div className="flex h-[340px] items-center justify-center text-sm text-tertiaryText">{t('general.loading')}</div>}>
          <Picker onPick={pick} />
        </Suspense>
        {remove && (
          <button
            type="button"
            className="w-full border-t border-primaryBorder px-3 py-2 text-sm text-secondaryText hover:bg-secondary"
            onClick={() => {
              chose.current = true;
              setShown(false);
              remove();
            }}
          >
            {t('general.remove')}
          </button>
        )}
      </Popover.Content>
    </Popover>
  );
}
