import type { WheelEvent as ReactWheelEvent } from "react";

/** Lets a panel floating over a modal dialog scroll with the wheel despite the dialog's scroll lock. */
export function wheelThroughDialogLock(event: ReactWheelEvent<HTMLElement> | WheelEvent): void {
  const boundary = event.currentTarget as HTMLElement | null;
  for (let el = event.target as HTMLElement | null; el; el = el.parentElement) {
    const overflowY = getComputedStyle(el).overflowY;
    if (el.scrollHeight - el.clientHeight > 1 && (overflowY === "auto" || overflowY === "scroll")) {
      el.scrollTop += event.deltaY;
      return;
    }
    if (el === boundary) return;
  }
}
