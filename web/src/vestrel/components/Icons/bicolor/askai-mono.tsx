import { svgAttributes, type IconDrawingProps } from "../drawing";
import { useSvgId } from "./glass";
import { MonoIconGradientDefs } from "./mono-gradient-defs";
import { monoState, secondaryPaint } from "./mono-icon-classes";

const CIRCLES: Array<[number, number]> = [
  [5.2, 18.8],
  [9.7, 14.3],
  [14.3, 9.7],
  [18.8, 5.2],
];
// amber, pink, green, cyan
const BRAND = ["#FCB504", "#FD3F67", "#05D6A2", "#0AC9EF"];

/** Four circles on a diagonal: two filled (main), two ringed (secondary). */
export function qvBiAskAiMono(props: IconDrawingProps) {
  const state = monoState(props);
  const rest = svgAttributes(props);
  const base = useSvgId();
  const ids = { mono: `${base}-mono`, brand: `${base}-brand` };
  const paint = secondaryPaint(state, ids);
  return (
    <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width={24} height={24} fill="none" aria-hidden {...rest}>
      <defs>
        <MonoIconGradientDefs id={ids.mono} />
      </defs>
      {CIRCLES.map(([cx, cy], i) => {
        const isMain = i % 2 === 0;
        if (state.accent && state.mainWhite && !state.gradient) {
          return <circle key={i} cx={cx} cy={cy} r={2.6} fill={BRAND[i]} />;
        }
        if (isMain) return <circle key={i} cx={cx} cy={cy} r={2.6} fill={state.main} />;
        return state.accent ? (
          <circle key={i} cx={cx} cy={cy} r={2.6} fill={paint.fill} opacity={paint.opacity} />
        ) : (
          <circle key={i} cx={cx} cy={cy} r={2.1} stroke={state.main} strokeWidth={1.2} />
        );
      })}
    </svg>
  );
}
qvBiAskAiMono.displayName = "qvBiAskAiMono";
