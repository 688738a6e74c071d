import { svgDrawing } from "../drawing";

export const qvCopyUrl = svgDrawing(
  "qvCopyUrl",
  <>
    <g fill="none" stroke="currentColor" strokeWidth={2.6} strokeLinecap="round"><path d="M10.2 13.8a4 4 0 0 0 5.66 0l3.3-3.3a4 4 0 0 0-5.66-5.66l-1.1 1.1" /><path d="M13.8 10.2a4 4 0 0 0-5.66 0l-3.3 3.3a4 4 0 0 0 5.66 5.66l1.1-1.1" /></g><path d="M10.6 13.4l2.8-2.8" stroke="#000000" strokeWidth={1.4} strokeLinecap="round" />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
