import { svgDrawing } from "../drawing";

export const qvCircleCircle = svgDrawing(
  "qvCircleCircle",
  <>
    <circle cx="12" cy="12" r="10" /><circle cx="12" cy="12" r="5" />
  </>,
  { kind: "outline", viewBox: "0 0 24 24" },
);
