/** Extra attributes of the two-tone "mono" drawings. */
export interface MonoSvgProps {
  "data-accent"?: boolean | "" | "true" | "false";
  "data-mono-gradient"?: boolean | "" | "true" | "false";
  "data-main-color"?: "white" | "secondaryText";
}

const isOn = (v: unknown) => v === true || v === "" || v === "true";

export interface MonoState {
  accent: boolean;
  gradient: boolean;
  mainWhite: boolean;
  /** Paint of the main strokes. */
  main: string;
}

export function monoState(props: MonoSvgProps): MonoState {
  const mainWhite = props["data-main-color"] === "white";
  return {
    accent: isOn(props["data-accent"]),
    gradient: isOn(props["data-mono-gradient"]),
    mainWhite,
    main: mainWhite ? "#ffffff" : "currentColor",
  };
}

/**
 * Paint of the secondary part when accented: the page-set gradient, else the
 * drawing's brand gradient on a white main colour, else the main colour faded.
 */
export function secondaryPaint(
  state: MonoState,
  ids: { mono: string; brand: string },
): { fill: string; opacity: number } {
  if (state.gradient) return { fill: `url(#${ids.mono})`, opacity: 1 };
  if (state.mainWhite) return { fill: `url(#${ids.brand})`, opacity: 1 };
  return { fill: state.main, opacity: 0.3 };
}
