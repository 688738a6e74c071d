import { svgDrawing } from "../drawing";

export const qvEllipsis = svgDrawing(
  "qvEllipsis",
  <>
    <circle cx="5" cy="12" r="2" /><circle cx="12" cy="12" r="2" /><circle cx="19" cy="12" r="2" />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
