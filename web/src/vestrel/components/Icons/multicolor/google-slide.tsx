import { svgDrawing } from "../drawing";

export const qvMuGoogleSlide = svgDrawing(
  "qvMuGoogleSlide",
  <>
    <path d="M6 2h8.5L20 7.5V20a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2Z" fill="#F4B400" /><path d="M14.5 2v4a1.5 1.5 0 0 0 1.5 1.5h4Z" fill="#F9D97F" /><rect x="7" y="11.5" width="10" height="6.5" rx="0.8" fill="none" stroke="#ffffff" strokeWidth={1.4} />
  </>,
  { kind: "glyph" },
);
