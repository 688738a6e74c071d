import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { cn } from '../../vestrel';
import { usePendingEdit } from './pending-edits';

export interface ResponsiveInputProps {
  text: string;
  updateText: (text: string) => void;
  onBlur?: () => void;
  className?: string;
  placeholder?: string;
  debounceMs?: number;
}

/** A one-row text area that grows with its text and reports it a moment after the last keystroke, or on leaving. */
export function ResponsiveInput({ text, updateText, onBlur, className, placeholder, debounceMs = 500 }: ResponsiveInputProps) {
  const [value, setValue] = useState(text);
  const ref = useRef<HTMLTextAreaElement>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const report = useRef(updateText);
  report.current = updateText;

  useEffect(() => setValue(text), [text]);
  useEffect(() => () => clearTimeout(timer.current), []);
  // A form that closes hands over what was typed since the last pause.
  usePendingEdit(() => {
    if (timer.current === undefined) return;
    clearTimeout(timer.current);
    timer.current = undefined;
    report.current(ref.current?.value ?? value);
  });

  useLayoutEffect(() => {
    const area = ref.current;
    if (!area) return;
    area.style.height = 'auto';
    area.style.height = `${area.scrollHeight}px`;
  }, [value]);

  // An empty title asks to be typed.
  const emptyAtStart = useRef(!text);
  useEffect(() => {
    if (!emptyAtStart.current) return;
    const focus = setTimeout(() => ref.current?.focus(), 100);
    return () => clearTimeout(focus);
  }, []);

  return (
    <textarea
      ref={ref}
      id="text-area"
      rows={1}
      spellCheck={false}
      value={value}
      placeholder={placeholder}
      className={cn('w-full resize-none overflow-hidden bg-transparent outline-none placeholder:text-tertiaryText', className)}
      onChange={(e) => {
        const next = e.target.value;
        setValue(next);
        clearTimeout(timer.current);
        timer.current = setTimeout(() => {
          timer.current = undefined;
          report.current(next);
        }, debounceMs);
      }}
      onBlur={() => {
        clearTimeout(timer.current);
        timer.current = undefined;
        if (value !== text) report.current(value);
        onBlur?.();
      }}
    />
  );
}

export default ResponsiveInput;
