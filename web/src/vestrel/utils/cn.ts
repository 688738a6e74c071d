import { clsx, type ClassValue } from "clsx";
import { extendTailwindMerge } from "tailwind-merge";
import { defaultTheme } from "../theme/tokens";

// The kit's own utility names must be known to the merger, else a caller's
// `rounded-md` would sit beside the component's `rounded-xsmall` instead of replacing it.
// The names come from the token table; radius and leading list only those Tailwind lacks.
const twMerge = extendTailwindMerge({
  extend: {
    theme: {
      radius: ["xsmall", "small", "modal"],
      shadow: Object.keys(defaultTheme.boxShadow),
      spacing: Object.keys(defaultTheme.spacing),
      leading: ["body"],
      animate: Object.keys(defaultTheme.animation),
    },
    classGroups: {
      z: [{ z: Object.keys(defaultTheme.zIndex) }],
      "grid-rows": [{ "grid-rows": Object.keys(defaultTheme.gridTemplateRows) }],
    },
  },
});

/** Joins class names; of two utilities for one property the later one wins. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}
