import { svgDrawing } from "../drawing";

export const qvShort = svgDrawing(
  "qvShort",
  <>
    <path d="M3 6h18M3 12h12M3 18h6" />
  </>,
  { kind: "outline", viewBox: "0 0 24 24" },
);
