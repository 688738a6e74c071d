import { svgDrawing } from "../drawing";

export const qvPlus = svgDrawing(
  "qvPlus",
  <>
    <rect x="10.75" y="4" width="2.5" height="16" rx="1.25" /><rect x="4" y="10.75" width="16" height="2.5" rx="1.25" />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
