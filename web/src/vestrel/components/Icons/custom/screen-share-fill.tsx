import { svgDrawing } from "../drawing";

export const qvScreenShareFill = svgDrawing(
  "qvScreenShareFill",
  <>
    <rect x="2" y="3" width="20" height="14" rx="2.5" fill="#ffffff" /><path d="M8 21h8M12 17v4" fill="none" stroke="#ffffff" strokeWidth={2} strokeLinecap="round" />
  </>,
  { kind: "glyph", viewBox: "0 0 24 24" },
);
