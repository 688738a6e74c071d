import type { CSSProperties } from "react";
import { Separator as SeparatorPrimitive } from "radix-ui";
import { cn } from "../utils/cn";

export interface SeparatorProps {
  orientation?: "horizontal" | "vertical";
  decorative?: boolean;
  thickness?: string;
  styles?: CSSProperties;
  color?: string;
  className?: string;
}

export function Separator({
  orientation = "horizontal",
  decorative = true,
  thickness = "1px",
  styles,
  color = "bg-primaryBorder",
  className,
}: SeparatorProps) {
  const horizontal = orientation === "horizontal";
  return (
    <SeparatorPrimitive.Root
      orientation={orientation}
      decorative={decorative}
      className={cn("shrink-0", horizontal ? "w-full" : "h-full", color, className)}
      style={{ ...(horizontal ? { minHeight: thickness } : { minWidth: thickness }), ...styles }}
    />
  );
}
