import type { HTMLAttributes } from "react";
import { clsx } from "clsx";

export interface SkeletonProps extends HTMLAttributes<HTMLDivElement> {
  width?: number;
  height?: number;
  fullWidth?: boolean;
  fullHeight?: boolean;
  version?: "squared" | "rounded";
}

/** A pulsing placeholder while data loads. */
export function Skeleton({ width, height, fullWidth, fullHeight, version = "squared", className, style, ...rest }: SkeletonProps) {
  return (
    <div
      className={clsx(
        "bg-primary-hover animate-[pulse_2s_cubic-bezier(0.4,0,0.6,1)_infinite]",
        version === "rounded" ? "rounded-full" : "rounded-xsmall",
        fullWidth && "w-full",
        fullHeight && "h-full",
        className,
      )}
      style={{
        ...(fullWidth || width === undefined ? {} : { width }),
        ...(fullHeight || height === undefined ? {} : { height }),
        ...style,
      }}
      {...rest}
    />
  );
}
