import { svgDrawing } from "../drawing";

export const qvShare = svgDrawing(
  "qvShare",
  <>
    <circle cx="18" cy="5" r="3" /><circle cx="6" cy="12" r="3" /><circle cx="18" cy="19" r="3" /><path d="m8.6 13.5 6.8 4M15.4 6.5l-6.8 4" fill="none" stroke="currentColor" strokeWidth={2} />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
