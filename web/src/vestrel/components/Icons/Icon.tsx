import { memo, type Ref } from "react";
import { cn } from "../../utils/cn";
import type { IconDrawing, IconDrawingProps } from "./drawing";

export const iconSizes = {
  "2xsmall": "w-[10px] h-[10px] min-w-[10px] min-h-[10px]",
  xsmall: "w-[12px] h-[12px] min-w-[12px] min-h-[12px]",
  small: "w-[14px] h-[14px] min-w-[14px] min-h-[14px]",
  medium: "w-[16px] h-[16px] min-w-[16px] min-h-[16px]",
  large: "w-[18px] h-[18px] min-w-[18px] min-h-[18px]",
  xlarge: "w-[21px] h-[21px] min-w-[21px] min-h-[21px]",
  "1xlarge": "w-[28px] h-[28px] min-w-[28px] min-h-[28px]",
  "2xlarge": "w-[30px] h-[30px] min-w-[30px] min-h-[30px]",
  "3xlarge": "w-[32px] h-[32px] min-w-[32px] min-h-[32px]",
} as const;

export const iconColors = {
  current: "",
  primaryText: "text-primaryText",
  secondaryText: "text-secondaryText",
  tertiaryText: "text-tertiaryText",
  grey: "text-grey",
  charcoal: "text-charcoal",
  blue: "text-blue",
  accent: "text-accent",
  white: "text-white",
  green: "text-green",
  red: "text-red",
  yellow: "text-yellow",
  purple: "text-purple",
} as const;

export type IconSize = keyof typeof iconSizes;
export type IconColor = keyof typeof iconColors;

export interface IconProps extends Omit<IconDrawingProps, "color"> {
  icon: IconDrawing;
  size?: IconSize;
  animate?: "none" | "spin";
  preventShrink?: boolean;
  color?: IconColor;
  ref?: Ref<SVGSVGElement>;
}

function IconImpl({
  icon: Drawing,
  size = "medium",
  animate = "none",
  preventShrink = false,
  color = "current",
  className,
  alternateColor,
  specificColor,
  filled,
  ...rest
}: IconProps) {
  // Drawing-specific switches reach the drawing only when the caller set them.
  const extras: Partial<IconDrawingProps> = {};
  if (alternateColor !== undefined) extras.alternateColor = alternateColor;
  if (specificColor !== undefined) extras.specificColor = specificColor;
  if (filled !== undefined) extras.filled = filled;
  return (
    <Drawing
      {...rest}
      {...extras}
      className={cn(
        iconSizes[size],
        iconColors[color],
        animate === "spin" && "animate-spin",
        preventShrink && "shrink-0",
        className,
      )}
    />
  );
}

/** Draws one of the kit's drawings at a fixed size and colour. */
export const Icon = memo(IconImpl);
Icon.displayName = "Icon";
