import { svgDrawing } from "../drawing";

export const qvSummarize = svgDrawing(
  "qvSummarize",
  <>
    <path d="M3 6h14M3 12h10M3 18h6M14 17.5l2.5 2.5L21 15" />
  </>,
  { kind: "outline", viewBox: "0 0 24 24" },
);
