import { svgDrawing } from "../drawing";

export const qvAllSpaces = svgDrawing(
  "qvAllSpaces",
  <>
    <rect x="3" y="3" width="8" height="8" rx="2.5" /><rect x="13" y="3" width="8" height="8" rx="2.5" /><rect x="3" y="13" width="8" height="8" rx="2.5" /><rect x="13" y="13" width="8" height="8" rx="2.5" />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
