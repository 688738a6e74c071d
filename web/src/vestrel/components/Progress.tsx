import type { HTMLAttributes, MouseEventHandler, ReactNode } from "react";
import { Progress as ProgressPrimitive } from "radix-ui";
import { cn } from "../utils/cn";

function Root({ className, onClick, children }: { className?: string; onClick?: MouseEventHandler<HTMLDivElement>; children?: ReactNode }) {
  return (
    <div className={cn(className)} onClick={onClick}>
      {children}
    </div>
  );
}

function Bar({ value = 50, max = 100, className }: { value?: number; max?: number; className?: string }) {
  // Not clamped: a value above max draws past the clipped track.
  const width = max > 0 ? (value / max) * 100 : 0;
  return (
    <ProgressPrimitive.Root
      value={Math.min(Math.max(value, 0), max)}
      max={max}
      className={cn("relative h-4 w-full overflow-hidden rounded-full bg-[#e5e7eb]", className)}
    >
      <ProgressPrimitive.Indicator
        className="h-full bg-blue transition-[width] duration-300 ease-linear"
        style={{ width: `${width}%` }}
      />
    </ProgressPrimitive.Root>
  );
}

const BALLS = [
  ["bg-yellow", "animate-jump"],
  ["bg-red", "animate-jumpOffset15"],
  ["bg-green", "animate-jumpOffset25"],
  ["bg-blue", "animate-jumpOffset35"],
] as const;

function Balls({ className }: { className?: string }) {
  return (
    <div className={cn("flex h-20 items-center justify-center gap-0.5", className)} role="progressbar" aria-busy="true">
      {BALLS.map(([color, anim]) => (
        <span key={color} className={cn("block h-2.5 w-2.5 rounded-full motion-reduce:animate-none", color, anim)} />
      ))}
    </div>
  );
}

export interface ProgressRingProps extends Omit<HTMLAttributes<HTMLDivElement>, "color"> {
  value?: number;
  max?: number;
  size?: number;
  strokeWidth?: number;
  color?: string;
  percent?: boolean;
}

export function ringGeometry(value: number, max: number, size: number, strokeWidth: number) {
  const ratio = max > 0 ? value / max : 0;
  const percentage = Math.min(Math.max(Number.isFinite(ratio) ? ratio : 0, 0), 1) * 100;
  const radius = (size - strokeWidth) / 2;
  const circumference = 2 * Math.PI * radius;
  return { percentage, radius, circumference, offset: circumference * (1 - percentage / 100) };
}

function Ring({
  value = 0,
  max = 100,
  size = 80,
  strokeWidth = 6,
  color = "text-primaryBorder",
  percent = true,
  className,
  ...rest
}: ProgressRingProps) {
  const { percentage, radius, circumference, offset } = ringGeometry(value, max, size, strokeWidth);
  return (
    <div
      role="progressbar"
      aria-valuenow={Math.round(percentage)}
      aria-valuemin={0}
      aria-valuemax={100}
      className={cn("relative inline-flex items-center justify-center", color, className)}
      style={{ width: size, height: size }}
      {...rest}
    >
      <svg width={size} height={size} viewBox={`0 0 ${size} ${size}`} className="-rotate-90">
        <circle
          cx={size / 2}
          cy={size / 2}
          r={radius}
          fill="none"
          stroke="currentColor"
          strokeWidth={strokeWidth}
          strokeLinecap="round"
          strokeDasharray={circumference}
          strokeDashoffset={offset}
          style={{ transition: "stroke-dashoffset 300ms linear" }}
        />
      </svg>
      {percent && (
        <span className={cn("absolute font-medium", size < 40 ? "text-xs" : "text-sm")}>{Math.round(percentage)}%</span>
      )}
    </div>
  );
}

export const Progress = Object.assign(Root, { Bar, Balls, Ring });
