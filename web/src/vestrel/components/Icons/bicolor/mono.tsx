import type { ReactNode } from "react";
import { svgAttributes, type IconDrawing, type IconDrawingProps } from "../drawing";
import { useSvgId } from "./glass";
import { MonoIconGradientDefs } from "./mono-gradient-defs";
import { monoState, secondaryPaint, type MonoState } from "./mono-icon-classes";

export interface MonoPart {
  d: string;
  /** A stroke-only part (lines), painted by stroke when accented. */
  line?: boolean;
  transform?: string;
}

export interface MonoSpec {
  main: MonoPart[];
  secondary: MonoPart[];
  brand: [string, string];
  strokeWidth?: number;
  /** The secondary part lies behind the main shape (masked by its whole area), not inside it (masked by its strokes). */
  behind?: boolean;
  /** Extra content drawn last, given the state. */
  extra?: (state: MonoState, ids: { mono: string; brand: string }) => ReactNode;
}

function BrandGradient({ id, stops }: { id: string; stops: [string, string] }) {
  return (
    <linearGradient id={id} x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stopColor={stops[0]} />
      <stop offset="1" stopColor={stops[1]} />
    </linearGradient>
  );
}

/** Thin outlines; the secondary part is masked where the main part lies over it. */
export function monoDrawing(name: string, spec: MonoSpec): IconDrawing {
  const width = spec.strokeWidth ?? 1.5;
  function Drawing(props: IconDrawingProps) {
    const state = monoState(props);
    const rest = svgAttributes(props);
    const base = useSvgId();
    const ids = { mono: `${base}-mono`, brand: `${base}-brand`, mask: `${base}-mask` };
    const paint = secondaryPaint(state, ids);
    /** A part drawn as a line in the main colour. */
    const outline = (p: MonoPart, i: number) => (
      <path
        key={i}
        d={p.d}
        transform={p.transform}
        stroke={state.main}
        strokeWidth={width}
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    );
    return (
      <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width={24} height={24} fill="none" aria-hidden {...rest}>
        <defs>
          <MonoIconGradientDefs id={ids.mono} />
          <BrandGradient id={ids.brand} stops={spec.brand} />
          <mask id={ids.mask} maskUnits="userSpaceOnUse" x="0" y="0" width="24" height="24">
            <rect x="0" y="0" width="24" height="24" fill="#ffffff" />
            {spec.main
              .filter((p) => !p.line)
              .map((p, i) => (
                <path
                  key={i}
                  d={p.d}
                  transform={p.transform}
                  fill={spec.behind === false ? "none" : "#000000"}
                  stroke="#000000"
                  strokeWidth={width + 2}
                />
              ))}
          </mask>
        </defs>
        <g mask={`url(#${ids.mask})`}>
          {spec.secondary.map((p, i) =>
            state.accent ? (
              <path
                key={i}
                d={p.d}
                transform={p.transform}
                fill={p.line ? "none" : paint.fill}
                stroke={p.line ? paint.fill : "none"}
                strokeWidth={width}
                strokeLinecap="round"
                opacity={paint.opacity}
              />
            ) : (
              outline(p, i)
            ),
          )}
        </g>
        {spec.main.map((p, i) => outline(p, i))}
        {spec.extra?.(state, ids)}
      </svg>
    );
  }
  Drawing.displayName = name;
  return Drawing;
}
