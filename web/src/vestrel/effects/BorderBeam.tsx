import {
  Children,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type AnimationEvent,
  type HTMLAttributes,
  type ReactElement,
  type Ref,
} from "react";
import { clsx } from "clsx";
import { useReducedMotion } from "motion/react";

type BeamSize = "sm" | "md" | "line";
type BeamTheme = "dark" | "light";
export type BeamPalette = "colorful" | "mono" | "ocean" | "sunset";

export interface BorderBeamProps extends Omit<HTMLAttributes<HTMLDivElement>, "children"> {
  ref?: Ref<HTMLDivElement>;
  children: ReactElement;
  size?: BeamSize;
  colorVariant?: BeamPalette;
  theme?: BeamTheme | "auto";
  staticColors?: boolean;
  duration?: number;
  active?: boolean;
  borderRadius?: number;
  brightness?: number;
  saturation?: number;
  hueRange?: number;
  strength?: number;
  onActivate?: () => void;
  onDeactivate?: () => void;
}

// stroke, inner, bloom opacity; inner shadow colour; saturation
const LOOKS: Record<BeamSize, Record<BeamTheme, [number, number, number, string, number]>> = {
  sm: { dark: [0.48, 0.7, 0.8, "rgba(255,255,255,0.3)", 1.2], light: [0.33, 0.46, 0.54, "rgba(0,0,0,0.14)", 0.96] },
  md: { dark: [0.48, 0.7, 0.8, "rgba(255,255,255,0.27)", 1.2], light: [0.33, 0.46, 0.54, "rgba(0,0,0,0.14)", 0.96] },
  line: { dark: [0.72, 0.7, 0.8, "rgba(255,255,255,0.1)", 1.2], light: [0.72, 0.7, 0.8, "rgba(0,0,0,0.14)", 1.2] },
};

// Blob positions and sizes along the border, shared by the palettes.
const BLOBS: Array<[string, string]> = [
  ["33% -7.4%", "70px 40px"],
  ["12% -5%", "60px 35px"],
  ["2.1% 68.3%", "40px 70px"],
  ["2.1% 68.3%", "20px 35px"],
  ["74.4% 100%", "180px 32px"],
  ["55% 100%", "85px 26px"],
  ["93.9% 0%", "74px 32px"],
  ["100% 27.1%", "26px 42px"],
  ["100% 27.1%", "52px 48px"],
];

const PALETTES: Record<BeamPalette, string[]> = {
  colorful: ["255,50,100", "40,140,255", "50,200,80", "30,185,170", "100,70,255", "40,140,255", "255,120,40", "240,50,180", "180,40,240"],
  mono: ["190,190,190", "160,160,160", "175,175,175", "130,130,130", "185,185,185", "150,150,150", "170,170,170", "140,140,140", "180,180,180"],
  ocean: ["40,120,255", "20,180,230", "60,90,240", "30,200,210", "110,80,255", "50,140,255", "90,110,250", "140,90,240", "70,170,255"],
  sunset: ["255,70,60", "255,140,40", "255,180,50", "250,100,70", "240,60,90", "255,160,60", "255,120,30", "230,80,120", "255,200,80"],
};

function blobs(palette: BeamPalette, size: BeamSize, alpha: number): string {
  const list = size === "sm" ? BLOBS.slice(0, 8) : BLOBS;
  const scale = size === "sm" ? 0.5 : 1;
  return list
    .map(([pos, ellipse], i) => {
      const [w, h] = ellipse.split(" ").map((v) => `${parseFloat(v) * scale}px`);
      return `radial-gradient(${w} ${h} at ${pos}, rgba(${PALETTES[palette][i]},${alpha}), transparent)`;
    })
    .join(", ");
}

function useDocumentTheme(enabled: boolean): BeamTheme {
  const read = (): BeamTheme => (document.documentElement.getAttribute("data-theme") === "dark" ? "dark" : "light");
  const [theme, setTheme] = useState<BeamTheme>(read);
  useEffect(() => {
    if (!enabled) return;
    setTheme(read());
    const obs = new MutationObserver(() => setTheme(read()));
    obs.observe(document.documentElement, { attributes: true, attributeFilter: ["data-theme"] });
    return () => obs.disconnect();
  }, [enabled]);
  return theme;
}

/** A light that runs round a rounded border. */
export function BorderBeam({
  ref,
  children,
  size = "md",
  colorVariant = "colorful",
  theme = "dark",
  staticColors = false,
  duration,
  active = true,
  borderRadius,
  brightness = 1.3,
  saturation,
  hueRange,
  strength = 1,
  onActivate,
  onDeactivate,
  onAnimationEnd,
  className,
  style,
  ...rest
}: BorderBeamProps) {
  const id = `beam${useId().replace(/[^a-zA-Z0-9]/g, "")}`;
  const reduced = useReducedMotion();
  const docTheme = useDocumentTheme(theme === "auto");
  const look = theme === "auto" ? docTheme : theme;
  const [strokeO, innerO, bloomO, innerShadow, defaultSat] = LOOKS[size][look];
  const sat = saturation ?? defaultSat;
  const turn = duration ?? (size === "line" ? 2.4 : 1.96);
  const hue = size === "line" ? Math.min(hueRange ?? 13, 13) : (hueRange ?? 30);
  const isStatic = staticColors || colorVariant === "mono";
  const monoFactor = colorVariant === "mono" ? 0.5 : 1;
  const beamStrength = Math.min(Math.max(strength, 0), 1);
  const fallbackRadius = size === "sm" ? 18 : 16;

  const blockRef = useRef<HTMLDivElement | null>(null);
  const [childRadius, setChildRadius] = useState<number | null>(null);
  useLayoutEffect(() => {
    if (borderRadius !== undefined) return;
    const child = blockRef.current?.firstElementChild;
    const r = child ? parseFloat(getComputedStyle(child).borderTopLeftRadius) : NaN;
    setChildRadius(Number.isFinite(r) && r > 0 ? r : null);
  }, [children, borderRadius]);
  const radius = borderRadius ?? childRadius ?? fallbackRadius;

  const [phase, setPhase] = useState<"active" | "fading" | "idle">(active ? "active" : "idle");
  useEffect(() => {
    setPhase((p) => (active ? "active" : p === "active" ? "fading" : p));
  }, [active]);

  const sel = `[data-beam="${id}"]`;
  const hueAnim = isStatic ? "" : `, ${id}-hue 12s ease-in-out infinite`;
  const running = reduced ? "paused" : "running";
  const windowMask = `conic-gradient(from var(--${id}-angle), transparent 40%, #000 66%, transparent 92%)`;
  const css = `
@property --${id}-angle { syntax: "<angle>"; inherits: true; initial-value: 0deg; }
@property --${id}-opacity { syntax: "<number>"; inherits: true; initial-value: 0; }
@keyframes ${id}-turn { to { --${id}-angle: 360deg; } }
@keyframes ${id}-in { from { --${id}-opacity: 0; } to { --${id}-opacity: 1; } }
@keyframes ${id}-out { from { --${id}-opacity: 1; } to { --${id}-opacity: 0; } }
@keyframes ${id}-hue { 0%, 100% { filter: hue-rotate(-${hue}deg) brightness(${brightness}) saturate(${sat}); } 50% { filter: hue-rotate(${hue}deg) brightness(${brightness}) saturate(${sat}); } }
${sel} { position: relative; border-radius: ${radius}px; overflow: hidden; isolation: isolate; }
${sel}[data-active] { animation: ${id}-turn ${turn}s linear infinite, ${id}-in 0.6s ease-out forwards; animation-play-state: ${running}; }
${sel}[data-fading] { animation: ${id}-turn ${turn}s linear infinite, ${id}-out 0.5s ease-in forwards; --${id}-opacity: 1; }
${sel}::before, ${sel}::after, ${sel} > [data-beam-bloom] { content: ""; position: absolute; inset: 0; border-radius: inherit; pointer-events: none; z-index: 1; }
${sel}::before {
  padding: 1px;
  background: conic-gradient(from var(--${id}-angle), transparent 54%, ${look === "dark" ? "#fff" : "#000"} 66%, transparent 78%), ${blobs(colorVariant, size, 1)};
  /* The 1 px ring (the box less its content box), cut down to a window that turns with the angle. */
  -webkit-mask: ${windowMask}, linear-gradient(#000 0 0) content-box, linear-gradient(#000 0 0);
  -webkit-mask-composite: source-in, xor;
  mask: ${windowMask} intersect, linear-gradient(#000 0 0) content-box exclude, linear-gradient(#000 0 0);
  opacity: calc(var(--${id}-opacity) * ${strokeO} * ${monoFactor} * var(--beam-strength));
  animation: none${hueAnim};
  filter: brightness(${brightness}) saturate(${sat});
}
${sel}::after {
  background: ${blobs(colorVariant, size, 0.35)};
  box-shadow: inset 0 0 ${size === "sm" ? 5 : 9}px ${innerShadow};
  -webkit-mask: radial-gradient(closest-side, transparent calc(100% - ${size === "sm" ? 10 : 28}px), #000);
  opacity: calc(var(--${id}-opacity) * ${innerO} * ${monoFactor} * var(--beam-strength));
  animation: none${hueAnim};
}
${sel} > [data-beam-bloom] {
  background: conic-gradient(from var(--${id}-angle), transparent 50%, rgba(255,255,255,0.6) 66%, transparent 82%);
  filter: blur(8px) brightness(${brightness}) saturate(${sat});
  opacity: calc(var(--${id}-opacity) * ${bloomO} * ${monoFactor} * var(--beam-strength));
}
`;

  const handleAnimationEnd = (e: AnimationEvent<HTMLDivElement>) => {
    if (e.target === e.currentTarget) {
      if (e.animationName === `${id}-in`) onActivate?.();
      if (e.animationName === `${id}-out`) {
        setPhase("idle");
        onDeactivate?.();
      }
    }
    onAnimationEnd?.(e);
  };

  return (
    <>
      <style>{css}</style>
      <div
        ref={(el) => {
          blockRef.current = el;
          if (typeof ref === "function") ref(el);
          else if (ref) ref.current = el;
        }}
        data-beam={id}
        data-active={phase === "active" ? "" : undefined}
        data-fading={phase === "fading" ? "" : undefined}
        className={clsx(className)}
        style={{ ...style, ["--beam-strength" as string]: beamStrength }}
        onAnimationEnd={handleAnimationEnd}
        {...rest}
      >
        {Children.only(children)}
        <span data-beam-bloom="" />
      </div>
    </>
  );
}
