import { svgDrawing } from "../drawing";

export const qvExport = svgDrawing(
  "qvExport",
  <>
    <path d="M11 3H6.5A3.5 3.5 0 0 0 3 6.5v11A3.5 3.5 0 0 0 6.5 21h11a3.5 3.5 0 0 0 3.5-3.5V13h-2v4.5a1.5 1.5 0 0 1-1.5 1.5h-11A1.5 1.5 0 0 1 5 17.5v-11A1.5 1.5 0 0 1 6.5 5H11Z" /><path d="M14 3h7v7h-2V6.41l-7.29 7.3-1.42-1.42L17.59 5H14Z" />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
