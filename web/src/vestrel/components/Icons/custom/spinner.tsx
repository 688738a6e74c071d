import { svgDrawing } from "../drawing";

export const qvSpinner = svgDrawing(
  "qvSpinner",
  <>
    <circle cx="12" cy="12" r="10" fill="none" stroke="currentColor" strokeWidth={4} opacity={0.25} /><path opacity={0.75} d="M4 12a8 8 0 0 1 8-8V0C5.37 0 0 5.37 0 12h4Z" />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
