import { useEffect, useRef } from 'react';
import { clsx } from 'clsx';
import { Icon, qvCheck } from '../../vestrel';

export interface CheckboxProps {
  checked?: boolean;
  indeterminate?: boolean;
  onCheckedChange?: (checked: boolean) => void;
  disabled?: boolean;
  className?: string;
}

/** A small round checkbox: a hidden native box for the keyboard and screen readers, and a drawn one. */
export function Checkbox({ checked = false, indeterminate = false, onCheckedChange, disabled = false, className }: CheckboxProps) {
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (input.current) input.current.indeterminate = indeterminate;
  }, [indeterminate]);

  return (
    <span className={clsx('relative inline-flex shrink-0', className)}>
      <input
        ref={input}
        type="checkbox"
        className="peer sr-only"
        checked={checked}
        disabled={disabled}
        onChange={(event) => {
          // The row around the box must not take the change as its own.
          event.stopPropagation();
          if (!disabled) onCheckedChange?.(event.target.checked);
        }}
      />
      <span
        aria-hidden
        data-testid="checkbox-box"
        className={clsx(
          'flex h-4 w-4 items-center justify-center rounded-[8px] border transition-colors peer-focus-visible:ring-2 peer-focus-visible:ring-blue/30',
          checked ? 'border-blue bg-blue' : 'border-primaryBorder bg-secondary',
          !checked && !disabled && 'hover:bg-secondary-hover',
          disabled ? 'cursor-not-allowed opacity-50' : 'cursor-pointer',
        )}
        onClick={() => {
          if (!disabled) input.current?.click();
        }}
      >
        {checked ? (
          <Icon icon={qvCheck} size="xsmall" color="white" />
        ) : (
          indeterminate && <span data-testid="checkbox-bar" className="h-0.5 w-2 rounded-full bg-blue" />
        )}
      </span>
    </span>
  );
}

export default Checkbox;
