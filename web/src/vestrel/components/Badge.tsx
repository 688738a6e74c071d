import type { HTMLAttributes, Ref } from "react";
import { clsx } from "clsx";

export type BadgeVariant = "blue" | "red" | "grey" | "green" | "yellow" | "default";
export type BadgeSize = "2xsmall" | "xsmall" | "small" | "medium" | "large";

export interface BadgeProps extends HTMLAttributes<HTMLSpanElement> {
  ref?: Ref<HTMLSpanElement>;
  variant?: BadgeVariant;
  size?: BadgeSize;
}

const variants: Record<BadgeVariant, string> = {
  blue: "text-white bg-blue hover:bg-blue-hover",
  red: "text-white bg-red hover:bg-red-hover",
  grey: "text-white bg-grey hover:bg-grey-hover",
  green: "text-white bg-green",
  yellow: "text-black bg-yellow",
  default: "text-primaryText bg-primary border border-primaryBorder hover:bg-primary-hover",
};

const sizes: Record<BadgeSize, string> = {
  "2xsmall": "py-0.5 px-2 text-xs",
  xsmall: "py-1 px-2 text-xs",
  small: "py-1 px-3 text-base",
  medium: "py-1.5 px-3 text-md",
  large: "py-2 px-4 text-lg",
};

/** Appends the caller's classes; the stylesheet's order decides a conflict. */
export function Badge({ ref, variant = "default", size = "medium", className, ...rest }: BadgeProps) {
  return (
    <span
      ref={ref}
      className={clsx(
        "inline-flex items-center justify-center font-medium rounded-xsmall",
        variants[variant],
        sizes[size],
        className,
      )}
      {...rest}
    />
  );
}
