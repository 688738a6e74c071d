import { useEffect, useRef } from "react";

/**
 * Enter anywhere on the page (fields included) runs `onEnter` with the form's latest values. Buttons and links
 * keep Enter for themselves, so one key press never acts twice.
 */
export function useEnterAnywhere(onEnter: () => void, enabled = true): void {
  const latest = useRef(onEnter);
  latest.current = onEnter;
  useEffect(() => {
    if (!enabled) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Enter" || event.isComposing || event.defaultPrevented) return;
      const target = event.target as Element | null;
      if (target?.closest?.("button, a, textarea, [role='button'], [role='link']")) return;
      event.preventDefault();
      latest.current();
    };
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, [enabled]);
}
