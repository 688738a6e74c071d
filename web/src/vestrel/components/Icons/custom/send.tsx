import type { IconDrawingProps } from "../drawing";
import { svgAttributes } from "../drawing";

const PLANE = "M21.5 2.5 2.9 9.55c-.85.32-.86 1.52-.02 1.86l7.12 2.6 2.6 7.12c.33.85 1.54.83 1.86-.02L21.5 2.5Z";

/** Paper plane: solid by default, outline with `filled` false. */
export function qvSend(props: IconDrawingProps) {
  const filled = props.filled ?? true;
  const rest = svgAttributes(props);
  return (
    <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width={24} height={24} aria-hidden {...rest}>
      {filled ? (
        <>
          <path d={PLANE} fill="currentColor" />
          <path d="M2.5 21.5 7 17" fill="none" stroke="currentColor" strokeWidth={2} strokeLinecap="round" />
        </>
      ) : (
        <path
          d={`${PLANE}M10 14 21.5 2.5`}
          fill="none"
          stroke="currentColor"
          strokeWidth={2}
          strokeLinecap="round"
          strokeLinejoin="round"
        />
      )}
    </svg>
  );
}
qvSend.displayName = "qvSend";
