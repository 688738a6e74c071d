import type { InputHTMLAttributes } from 'react';

/** The labelled, focused name field of the creation dialogs; Enter runs `onEnter`. */
export function NameField({ label, onEnter, ...rest }: { label: string; onEnter?: () => void } & InputHTMLAttributes<HTMLInputElement>) {
  return (
    <label className="flex w-full flex-col gap-1 text-sm font-medium">
      {label}
      <input
        autoFocus
        className="h-9 rounded-md border border-primaryBorder bg-primary px-2 text-sm outline-none focus:border-blue"
        onKeyDown={(e) => {
          if (onEnter && e.key === 'Enter' && !e.nativeEvent.isComposing) {
            e.preventDefault();
            onEnter();
          }
        }}
        {...rest}
      />
    </label>
  );
}
