import { svgAttributes, type IconDrawingProps } from "../drawing";
import { useSvgId } from "./glass";
import { MonoIconGradientDefs } from "./mono-gradient-defs";
import { monoState, secondaryPaint } from "./mono-icon-classes";

/** Width classes under 16 px leave no room for the day number. */
function showsDay(className: string | undefined): boolean {
  const m = /(?:^|\s)w-\[(\d+(?:\.\d+)?)px\](?=\s|$)/.exec(className ?? "");
  return !m || Number(m[1]) >= 16;
}

export function qvBiCalendarMono(props: IconDrawingProps) {
  const state = monoState(props);
  const rest = svgAttributes(props);
  const base = useSvgId();
  const ids = { mono: `${base}-mono`, brand: `${base}-brand` };
  const paint = secondaryPaint(state, ids);
  const day = showsDay(props.className) ? new Date().getDate() : null;
  return (
    <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width={24} height={24} fill="none" aria-hidden {...rest}>
      <defs>
        <MonoIconGradientDefs id={ids.mono} />
        <linearGradient id={ids.brand} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#0fc8ef" />
          <stop offset="1" stopColor="#0891b2" />
        </linearGradient>
      </defs>
      {state.accent && (
        <path d="M3.5 8.5v-1A2.5 2.5 0 0 1 6 5h12a2.5 2.5 0 0 1 2.5 2.5v1Z" fill={paint.fill} opacity={paint.opacity} />
      )}
      <rect x="3.5" y="5" width="17" height="15.5" rx="2.5" stroke={state.main} strokeWidth={1.5} />
      <path d="M8 3v3.5M16 3v3.5" stroke={state.main} strokeWidth={1.5} strokeLinecap="round" />
      {day === null ? (
        <path d="M3.5 9.5h17" stroke={state.main} strokeWidth={1.5} />
      ) : (
        <text
          x="12"
          y="17.6"
          textAnchor="middle"
          fontSize={8.5}
          fontWeight={800}
          fontFamily="system-ui, -apple-system, BlinkMacSystemFont, sans-serif"
          fill={state.main}
          data-day=""
        >
          {day}
        </text>
      )}
    </svg>
  );
}
qvBiCalendarMono.displayName = "qvBiCalendarMono";
