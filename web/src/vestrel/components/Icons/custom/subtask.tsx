import { svgDrawing } from "../drawing";

export const qvSubtask = svgDrawing(
  "qvSubtask",
  <>
    <circle cx="6" cy="5" r="2" /><circle cx="18" cy="19" r="2" /><path d="M6 7v4a6 6 0 0 0 6 6h4" />
  </>,
  { kind: "outline", viewBox: "0 0 24 24" },
);
