import { svgDrawing } from "../drawing";

export const qvMuGoogleDoc = svgDrawing(
  "qvMuGoogleDoc",
  <>
    <path d="M6 2h8.5L20 7.5V20a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2Z" fill="#4285F4" /><path d="M14.5 2v4a1.5 1.5 0 0 0 1.5 1.5h4Z" fill="#A1C2FA" /><path d="M7.5 11.5h9M7.5 14.5h9M7.5 17.5h6" stroke="#ffffff" strokeWidth={1.4} strokeLinecap="round" />
  </>,
  { kind: "glyph" },
);
