import type { LucideIcon } from "lucide-react";
import type { ReactNode, Ref, SVGProps } from "react";
import type { MonoSvgProps } from "./bicolor/mono-icon-classes";

/** Attributes every drawing accepts; the extras only matter to the drawings that use them. */
export interface IconDrawingProps extends Omit<SVGProps<SVGSVGElement>, "ref">, MonoSvgProps {
  ref?: Ref<SVGSVGElement>;
  alternateColor?: boolean;
  specificColor?: string;
  filled?: boolean;
}

export type IconDrawing = ((props: IconDrawingProps) => ReactNode) & { displayName?: string };

/** Drops the kit-only properties so they never land on the DOM as unknown attributes. */
export function svgAttributes(props: IconDrawingProps): Omit<SVGProps<SVGSVGElement>, "ref"> & { ref?: Ref<SVGSVGElement> } {
  const {
    alternateColor: _alternateColor,
    specificColor: _specificColor,
    filled: _filled,
    ...rest
  } = props;
  return rest;
}

/** An outline drawing of the open-licence set, optionally with a fixed stroke colour. */
export function lucideDrawing(Glyph: LucideIcon, name: string, fixedColor?: string): IconDrawing {
  function Drawing(props: IconDrawingProps) {
    const rest = svgAttributes(props);
    return <Glyph aria-hidden {...(rest as object)} color={fixedColor ?? "currentColor"} />;
  }
  Drawing.displayName = name;
  return Drawing;
}

/** A drawing of our own: outline style on the 24 grid unless `kind` is "glyph" (painted, own grid). */
export function svgDrawing(
  name: string,
  body: ReactNode,
  options: { kind?: "outline" | "glyph"; viewBox?: string } = {},
): IconDrawing {
  const { kind = "outline", viewBox = "0 0 24 24" } = options;
  const base: SVGProps<SVGSVGElement> =
    kind === "outline"
      ? { fill: "none", stroke: "currentColor", strokeWidth: 2, strokeLinecap: "round", strokeLinejoin: "round" }
      : { fill: "currentColor" };
  function Drawing(props: IconDrawingProps) {
    const rest = svgAttributes(props);
    return (
      <svg xmlns="http://www.w3.org/2000/svg" viewBox={viewBox} width={24} height={24} aria-hidden {...base} {...rest}>
        {body}
      </svg>
    );
  }
  Drawing.displayName = name;
  return Drawing;
}
