import type { InputHTMLAttributes } from 'react';
import { cn } from '../../../vestrel';

/**
 * A text field inside a menu, focused when the menu opens. Its keys stay in the field (the menu's typeahead
 * and arrows would take the focus away); Escape still closes the menu.
 */
export function MenuSearchInput({ className, onKeyDown, ...rest }: InputHTMLAttributes<HTMLInputElement>) {
  return (
    <input
      autoFocus
      className={cn('h-8 w-full rounded-sm border border-primaryBorder bg-primary px-2 text-sm outline-none focus:border-blue', className)}
      onKeyDown={(e) => {
        if (e.key !== 'Escape') e.stopPropagation();
        onKeyDown?.(e);
      }}
      {...rest}
    />
  );
}
