import { useId, type ReactNode } from "react";
import { svgAttributes, type IconDrawing, type IconDrawingProps } from "../drawing";

export interface GlassSpec {
  back: string;
  front: string;
  /** Drawn over the frosted front (e.g. a check mark). */
  detail?: ReactNode;
  grey: [string, string];
  accent?: [string, string];
  /** Whether `specificColor` replaces the back gradient. */
  specific?: boolean;
}

/** Safe id fragment from React's generated id. */
export function useSvgId(): string {
  return `v${useId().replace(/[^a-zA-Z0-9_-]/g, "")}`;
}

/** Back shape in a gradient, partly behind a frosted front shape. */
export function glassDrawing(name: string, spec: GlassSpec): IconDrawing {
  function Drawing(props: IconDrawingProps) {
    const { alternateColor, specificColor } = props;
    const rest = svgAttributes(props);
    const base = useSvgId();
    const useSpecific = Boolean(specificColor && spec.specific);
    const useAccent = !useSpecific && Boolean(alternateColor && spec.accent);
    const [from, to] = useSpecific
      ? [specificColor as string, specificColor as string]
      : useAccent
        ? (spec.accent as [string, string])
        : spec.grey;
    // The colour choice is part of every id so two differently coloured copies never share a definition.
    const choice = useSpecific ? `s${(specificColor as string).replace(/[^a-zA-Z0-9]/g, "")}` : useAccent ? "a" : "g";
    const id = (k: string) => `${base}-${k}-${choice}`;
    const url = (k: string) => `url(#${id(k)})`;
    return (
      <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width={24} height={24} fill="none" aria-hidden {...rest}>
        <defs>
          <linearGradient id={id("back")} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0" stopColor={from} />
            <stop offset="1" stopColor={to} />
          </linearGradient>
          <linearGradient id={id("front")} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0" stopColor="#E3E3E5" stopOpacity={0.6} />
            <stop offset="1" stopColor="#BBBBC0" stopOpacity={0.6} />
          </linearGradient>
          <linearGradient id={id("shine")} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0" stopColor="#ffffff" stopOpacity={0.95} />
            <stop offset="1" stopColor="#ffffff" stopOpacity={0} />
          </linearGradient>
          <filter id={id("blur")} x="-30%" y="-30%" width="160%" height="160%">
            <feGaussianBlur stdDeviation={1.6} />
          </filter>
          <clipPath id={id("clip")}>
            <path d={spec.front} />
          </clipPath>
          <mask id={id("mask")} maskUnits="userSpaceOnUse" x="0" y="0" width="24" height="24">
            <path d={spec.front} stroke="#ffffff" strokeWidth={1} />
          </mask>
        </defs>
        <path d={spec.back} fill={url("back")} />
        <g clipPath={url("clip")}>
          <path d={spec.back} fill={url("back")} filter={url("blur")} />
        </g>
        <path d={spec.front} fill={url("front")} />
        <rect x="0" y="0" width="24" height="24" fill={url("shine")} mask={url("mask")} />
        {spec.detail}
      </svg>
    );
  }
  Drawing.displayName = name;
  return Drawing;
}
