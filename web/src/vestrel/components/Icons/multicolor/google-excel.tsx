import { svgDrawing } from "../drawing";

export const qvMuGoogleExcel = svgDrawing(
  "qvMuGoogleExcel",
  <>
    <path d="M6 2h8.5L20 7.5V20a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2Z" fill="#0F9D58" /><path d="M14.5 2v4a1.5 1.5 0 0 0 1.5 1.5h4Z" fill="#87CEAB" /><rect x="7" y="11" width="10" height="7.5" rx="0.5" fill="none" stroke="#ffffff" strokeWidth={1.2} /><path d="M7 14.75h10M11 11v7.5" stroke="#ffffff" strokeWidth={1.2} />
  </>,
  { kind: "glyph" },
);
