import { clsx, type ClassValue } from "clsx";
import { extendTailwindMerge } from "tailwind-merge";

// The kit's own utility names must be known to the merger, else a caller's
// `rounded-md` would sit beside the component's `rounded-xsmall` instead of replacing it.
const twMerge = extendTailwindMerge({
  extend: {
    theme: {
      radius: ["xsmall", "small", "modal"],
      shadow: ["primary", "secondary", "popup", "dialog", "input", "inputActive"],
      spacing: ["xsmall", "small", "medium", "large", "xlarge", "2xlarge"],
      leading: ["body"],
      animate: [
        "slideDown",
        "slideUp",
        "collapseDown",
        "collapseUp",
        "slideRight",
        "slideLeft",
        "fadeIn",
        "fadeOut",
        "pulse-custom",
        "jump",
        "jumpOffset15",
        "jumpOffset25",
        "jumpOffset35",
        "shrink",
        "shrinkOffset15",
        "shrinkOffset25",
        "shrinkOffset35",
        "waveFloat",
        "waveShadow",
        "cradleLeftBall",
        "cradleRightBall",
        "scale",
        "initialLoading",
        "loadingOrbit",
        "loadingPulse",
        "loadingGlow",
      ],
    },
    classGroups: {
      z: [{ z: ["toolbar", "overlay", "dropdown"] }],
      "grid-rows": [{ "grid-rows": ["calendar-grid"] }],
    },
  },
});

/** Joins class names; of two utilities for one property the later one wins. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}
