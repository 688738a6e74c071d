import { svgDrawing } from "../drawing";

export const qvArrowLeftSmall = svgDrawing(
  "qvArrowLeftSmall",
  <>
    <path d="M7.5 2.5 4 6l3.5 3.5" fill="none" stroke="#ffffff" strokeWidth={1.6} strokeLinecap="round" strokeLinejoin="round" />
  </>,
  { kind: "glyph", viewBox: "0 0 12 12" },
);
